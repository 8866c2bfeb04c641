// The kit's numbered error box, shown when a screen misuses the kit.
#include "ui/kit_error.h"

#include <string_view>

#include "platform/cp437.h"
#include "ui/attributes.h"
#include "ui/key_wait.h"
#include "ui/window_manager.h"

namespace vp::ui {
namespace {

// Indexed by code - 1, so the order is fixed by the KitFault numbers; the empty entries hold the
// places of numbers KitFault does not use, such as 7 and 10.
constexpr std::string_view errorMessages[30] = {
    "NO ACTIVE WINDOW",
    "WINDOW MEMORY NOT SET",
    "WINDOW OUT OF RANGE",
    "WINDOW SIZE/LOCATION",
    "BAD BORDER",
    "NOT PRE-MADE BY MAKEWIND",
    "",
    "WINDOW PRE-EXISTS",
    "INPUT NOT INITIALIZED",
    "",
    "BAD ROW/COLUMN/WIDTH",
    "INFOLINE/PULLDOWN MENUBAR LOCATION",
    "ARRAY DIMENSION",
    "NUMBER OF ENTRIES",
    "WINDOW WIDTH/ROWS",
    "STRING WON'T FIT",
    "",
    "",
    "",
    "",
    "SCREEN NUMBER",
    "FIELD NUMBER",
    "FIELD COLOR",
    "FIELD CODE",
    "FIELD WIDTH",
    "FIELD POSITION",
    "FIELD RESTRICT CHARS.",
    "TOTAL RESTRICT CHARS.",
    "SCREEN LENGTH",
    "ALL FIELDS PROTECTED",
};

}  // namespace

// Code 5 reads entry 4; a code outside 1 to 30 gets an empty message, so the box still shows its
// number.
std::string kitErrorText(int code) {
    std::string_view message = code >= 1 && code <= 30 ? errorMessages[code - 1] : std::string_view{};
    return "ERROR " + std::to_string(code) + ": " + std::string(message);
}

void drawKitErrorBox(Console& console, int code) {
    console.beep();
    std::string text = kitErrorText(code);
    // Two cells on either side of the text: the border and a blank.
    int width = static_cast<int>(text.size()) + 4;
    int twice = Console::columns - width;  // the column is twice / 2, halves to the even neighbour
    int column = twice / 2;
    // With 55 columns to spare the half is 27.5: 27 is odd, so the box moves to 28. With 57 it is
    // 28.5, and 28 stays.
    if (twice % 2 != 0 && column % 2 != 0) ++column;
    std::string rule;
    for (int i = 0; i < width; ++i) rule += cp437("─");
    constexpr std::uint8_t blackOnGrey = colours::field;
    MousePointerHidden hidden(console);
    console.putText(12, column, rule, blackOnGrey);
    console.putText(13, column, cp437("│ ") + text + cp437(" │"), blackOnGrey);
    console.putText(14, column, rule, blackOnGrey);
}

void showKitError(Platform& platform, int code) {
    Console& console = platform.console();
    drawKitErrorBox(console, code);
    // Flushed after the drawing, so a key typed before the box was up cannot dismiss it unread.
    console.flushKeys();
    waitForKey(platform);
}

}  // namespace vp::ui
