/*
 * Asks for the modem and dialing settings in one form and saves them once they pass the checks.
 * Tables drive it: kFields ties each question and input field to a Settings member, kDefaults
 * fills empty members and kChecks tests the result. The values go from Settings into a vector of
 * texts, are edited there and go back before the checks, so a refused form has already changed
 * Settings. The rounds go on until the checks pass or ESC puts back the copy taken at opening.
 */
#include "config/config_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "platform/failure.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "ui/edit_ends.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

using Text = std::string Settings::*;

constexpr int kFormScreen = 1;
constexpr int kAsTyped = ui::fieldcode::text;
constexpr int kCapitals = ui::fieldcode::upperText;

// questionRow counts from the window's top border as 0, row counts from 1 on the screen. So 2 and
// 3 put the COM port question and its field on the same line, while 9 and 11 put the card number
// one line below its question.
struct FormField {
    Text value;
    const char* question;
    int questionRow;  // window row
    int row, column, width;
    int code;
    const char* allowed;  // "" = any
};

// An entry's place, counted from 1, is its field number; kSpeedField and the start fields in
// kChecks rely on this order.
constexpr std::array<FormField, 12> kFields = {{
    {&Settings::comPort, "What COM port does your modem use?", 2, 3, 59, 1, kAsTyped, "12"},
    {&Settings::baudRate, "What baud rate do you want to use?", 3, 4, 59, 6, kAsTyped, "0123456789"},
    {&Settings::dialMode, "Do you prefer Pulse or Tone dialing?", 4, 5, 59, 1, kCapitals, "TP"},
    {&Settings::fileViewer, "What file viewer do you use?", 5, 6, 59, 8, kAsTyped, ""},
    {&Settings::pauseSeconds, "How many seconds to delay for the ~ sign?", 6, 7, 59, 1, kAsTyped, "123456789"},
    {&Settings::redialPause, "How many seconds to pause before redialing?", 7, 8, 59, 1, kAsTyped, "0123456789"},
    {&Settings::creditCardNumber, "What is your telephone credit card number?", 9, 11, 15, 50, kCapitals,
     "0123456789-()T"},
    {&Settings::creditCardPrefix, "What prefix do you use for a credit card call?", 11, 13, 15, 50, kAsTyped,
     "0123456789-()"},
    {&Settings::dialPrefix, "What is your normal dialing prefix?", 13, 15, 15, 50, kAsTyped, "0123456789-()W,~"},
    {&Settings::modemInit, "What is your modem's initialization string?", 16, 18, 15, 50, kAsTyped, ""},
    {&Settings::hangupCommand, "What is your modem's hang up command?", 18, 20, 15, 50, kAsTyped, ""},
    {&Settings::ignoreDigits, "What numbers to ignore when dialing a number?", 20, 22, 15, 50, kAsTyped,
     "0123456789-()"},
}};

struct Default {
    Text value;
    const char* text;
};

// The card number, the normal dialing prefix and the digits to ignore have no default and may stay
// empty. "TYPE" makes viewLog use its built-in pager.
constexpr Default kDefaults[] = {
    {&Settings::comPort, "1"},           {&Settings::baudRate, "2400"},
    {&Settings::dialMode, "T"},          {&Settings::fileViewer, "TYPE"},
    {&Settings::pauseSeconds, "2"},      {&Settings::modemInit, "AT S7=45 M1 X4 V1 Q0 L3"},
    {&Settings::hangupCommand, "ATH0"},  {&Settings::redialPause, "5"},
    {&Settings::creditCardPrefix, "0-"},
};

constexpr ui::Attr kColour = ui::colours::field;
constexpr int kSpeedField = 2;

// A value too large for a number is as wrong as no number: the check refuses it
// rather than ending the program.
std::int16_t numberOrZero(std::string_view text) {
    try {
        return numericValue(text);
    } catch (const Failure&) {
        return 0;
    }
}

// One of the speeds the serial line is offered at, in digits with blanks around at most.
bool validBaud(const Settings& s) {
    std::string_view text = trimmedView(s.baudRate);
    if (text.empty()) return false;
    // At most six digits keep std::stoi within range, and the digit test keeps other text away
    // from it. "02400" passes both and is compared as 2400.
    if (text.size() > 6 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const int baud = std::stoi(std::string(text));
    return std::find(std::begin(kLineSpeeds), std::end(kLineSpeeds), baud) != std::end(kLineSpeeds);
}

// Row 25, below the dialog: the speeds there are to choose from.
void sayTheSpeeds(ConfigScreen p, bool refused) {
    std::string line;
    if (refused) {
        line = " The speed must be one of";
        for (int speed : kLineSpeeds) line += " " + std::to_string(speed);
        line += ". ";
    }
    // Filling the whole row wipes what an earlier round wrote; when the speed was not refused the
    // row just goes blank.
    line.resize(Console::columns, ' ');
    p.console().putText(25, 1, line, refused ? ui::colours::warning : ui::colours::screen);
}

struct Check {
    bool (*passes)(Settings&);
    int startField;
};

// Run in this order, the first failure deciding where the editing resumes. The COM port and pause
// checks also store the number they read, which is why a check may write to the settings. Fields 6
// to 9 and 12 have no check.
const Check kChecks[] = {
    {[](Settings& s) { return (s.comPortNumber = numberOrZero(s.comPort)) != 0; }, 1},
    {[](Settings& s) { return validBaud(s); }, kSpeedField},
    {[](Settings& s) { return !s.dialMode.empty(); }, 3},
    {[](Settings& s) { return !s.fileViewer.empty(); }, 4},
    {[](Settings& s) { return s.fileViewer.find('.') == std::string::npos; }, 4},
    {[](Settings& s) { return (s.pauseSecondsNumber = numberOrZero(s.pauseSeconds)) != 0; }, 5},
    {[](Settings& s) { return !s.modemInit.empty(); }, 10},
    {[](Settings& s) { return !s.hangupCommand.empty(); }, 11},
};

void drawDialog(ConfigScreen p) {
    ui::WindowManager& w = p.kit.wind;
    p.console().mouseHide();
    p.console().clear(ui::colours::screen);
    w.replaceWindow(Windows::full, {.title = "@ Configure Vantaphone ",
                                    .top = 1,
                                    .left = 13,
                                    .width = 56,
                                    .rows = 24,
                                    .colour = ui::colours::window,
                                    .border = ui::borders::doubled});
    for (const FormField& f : kFields) w.PRNTWIND(f.question, f.questionRow, 2);
    w.LINEWIND(8, ui::Line::single);
    w.LINEWIND(15, ui::Line::single);
    w.PRNTWIND(" F1=Save      ESC=Abort ", 23, ui::centred);
    p.console().placeMouse(12, 67);
    p.console().mouseShow();
}

void defineFields(ui::InputKit& input) {
    input.INPTSCRN(kFormScreen, 25, "E1", ui::colours::highlight);
    int number = 1;
    for (const FormField& f : kFields)
        input.MAKEFLD(kFormScreen, number++,
                      {.code = f.code,
                       .row = f.row,
                       .column = f.column,
                       .width = f.width,
                       .normal = kColour,
                       .current = kColour,
                       .pressed = kColour,
                       .allowed = f.allowed});
}

std::vector<std::string> fieldTexts(const Settings& s) {
    std::vector<std::string> values;
    for (const FormField& f : kFields) values.push_back(s.*f.value);
    return values;
}

void takeFieldTexts(const std::vector<std::string>& values, Settings& s) {
    for (size_t i = 0; i < kFields.size(); ++i) s.*kFields[i].value = values[i];
    // Both fields take letters as typed, so the capitals are made here: "ath0" is stored as
    // "ATH0". The vector keeps the typed form for another round.
    s.modemInit = upperAscii(s.modemInit);
    s.hangupCommand = upperAscii(s.hangupCommand);
}

}  // namespace

namespace configform {

void fillDefaults(Settings& s) {
    // Only an empty text counts as unset; a text of blanks is left alone.
    for (const Default& d : kDefaults)
        if ((s.*d.value).empty()) s.*d.value = d.text;
}

// Gives the field to go back to, or 0 when all checks pass. Checks after the failed one do not
// run, so a number they would store keeps its old value.
int firstFailedCheck(Settings& s) {
    for (const Check& c : kChecks)
        if (!c.passes(s)) return c.startField;
    return 0;
}

// Cuts only when the first ^M is also the end of the text: "ATZ^M" becomes "ATZ", while "AT^MZ"
// stays as it is.
void dropTrailingCaretM(std::string& modemInit) {
    size_t at = modemInit.find("^M");
    if (at != std::string::npos && at + 2 == modemInit.size()) modemInit.erase(at);
}

}  // namespace configform

namespace {

// The dialog drawn and the defaults filled in; a failure meanwhile opens the dialog afresh.
// The settings as opened come back, for ESC to put back.
Settings openDialog(ConfigScreen p) {
    TrapScope drawing(p.trap, Point::configurationDialog);
    drawDialog(p);
    configform::fillDefaults(p.config.settings);
    // Copied after the defaults went in, so ESC takes back what was typed but leaves the defaults
    // in the settings, without saving them.
    return p.config.settings;
}

}  // namespace

Point configurationDialog(ConfigScreen p) {
    Settings& settings = p.config.settings;
    // ESC abandons the dialog: texts a failed check left in the settings must not reach
    // the file with the next F6-F10.
    const Settings opened = openDialog(p);

    TrapScope editing(p.trap, Point::memoryProblem);
    defineFields(p.kit.input);
    int start = 1;
    std::vector<std::string> values = fieldTexts(settings);
    for (;;) {
        p.kit.input.INITINPT({.cursorAtStart = true, .firstKeyClears = true, .beepOnRefusal = true});
        ui::EditResult edited = p.kit.input.EDITFLDS(kFormScreen, values, {.field = start});
        // Every other end of the editing goes on to the checks and, if they pass, to the saving.
        if (edited.end == ui::End::esc) {
            settings = opened;
            return Point::reloadList;
        }
        takeFieldTexts(values, settings);
        int failed = configform::firstFailedCheck(settings);
        sayTheSpeeds(p, failed == kSpeedField);
        if (failed == 0) break;
        p.console().beep();
        // The next round opens on the refused field, with the texts as typed still in values.
        start = failed;
    }
    // Comes after takeFieldTexts has made capitals, so a typed "^m" at the end is dropped too, and
    // before the saving, so the file gets the shortened text.
    configform::dropTrailingCaretM(settings.modemInit);
    saveConfiguration(p);
    return Point::restart;
}

}  // namespace vp
