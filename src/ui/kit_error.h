#pragma once
#include <string>

#include "platform/platform.h"

namespace vp::ui {

// What a screen did wrong with the window kit, by the number its error box shows.
enum class KitFault : int {
    noActiveWindow = 1,
    notInitialised = 2,  // no INITWIND yet
    windowOutOfRange = 3,
    windowSizeOrPlace = 4,
    badBorder = 5,
    notMade = 6,  // used before MAKEWIND made it
    windowExists = 8,
    inputNotInitialised = 9,
    badRowColumnWidth = 11,
    infoLinePlace = 12,  // the info line, or a button row, off the screen
    arrayDimension = 13,
    numberOfEntries = 14,
    windowWidthRows = 15,
    textTooLong = 16,
    screenNumber = 21,
    fieldNumber = 22,
    fieldColour = 23,
    fieldCode = 24,
    fieldWidth = 25,
    fieldPosition = 26,
    fieldAllowedCharacters = 27,
    allAllowedCharacters = 28,  // the screen's allowed characters together
    screenLength = 29,
    allFieldsProtected = 30,
};

// Misuse of the window kit by a screen. The top level shows the numbered error box,
// waits for a key and ends the program (exit status 2).
struct KitError {
    int code;
};

// WINDDUMP's listing was read and dismissed: the program stops.
struct WindDumpDone {};

std::string kitErrorText(int code);  // "ERROR 5: BAD BORDER"
// The numbered error box (black on grey, rows 12-14), drawn by the top level for a KitError;
// it sounds the beep too.
void drawKitErrorBox(Console& console, int code);
// The whole report for the top level: the box, keys typed ahead discarded, then a wait for a key.
void showKitError(Platform& platform, int code);

}  // namespace vp::ui
