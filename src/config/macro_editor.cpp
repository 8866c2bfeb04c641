/*
 * Runs one pass of a form over the ten macro texts. The fields are defined and the window drawn
 * first; then EDITFLDS works on a copy of the texts, which goes back into the shared configuration
 * whichever key ended the edit. ESC skips the file write, and both ways out return the restart
 * point.
 */
#include "config/macro_editor.h"

#include <string>
#include <vector>

#include "config/config_screen.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "ui/edit_ends.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr const char* kDirections[] = {
    "DIRECTIONS:   You make a macro on the lines below by typing any of the",
    "following characters: ~#*()-0123456789ABCDEFGHIJ or T.   You determine",
    "the values of the letters A through J on the lines below.",
    "",
    "Briefly,  you fill in special codes, credit card numbers, etc.  on the",
    "lines below.  Use the letters on the side  (A through J)  in any phone",
    "number and the actual numbers and characters  that you enter here will",
    "be inserted in place of those letters (A through J).   Please refer to",
    "the owner's manual, or documentation,  for  more complete  directions.",
};

constexpr int kFormScreen = 1;
// Must equal the size of MacroTable::text, which macroEditor indexes up to this count.
constexpr int kMacros = 10;

// A macro may name the other macros but never itself, or dialing it would never end.
std::string allowedFor(char letter) {
    std::string allowed = "|~#*()-0123456789";
    // For 'C' the letters added are ABDEFGHIJ.
    for (char c = 'A'; c <= 'J'; ++c)
        if (c != letter) allowed += c;
    return allowed + "T";
}

void defineFields(ui::InputKit& input) {
    input.INPTSCRN(kFormScreen, 25, "E1", ui::colours::highlight);
    for (int i = 0; i < kMacros; ++i) {
        const std::string allowed = allowedFor(static_cast<char>('A' + i));
        input.MAKEFLD(kFormScreen, i + 1,
                      {.code = ui::fieldcode::upperText,
                       .row = 14 + i,
                       .column = 7,
                       .width = 70,
                       .normal = ui::colours::field,
                       .current = ui::colours::field,
                       .pressed = ui::colours::warning,
                       .allowed = allowed});
    }
}

void drawEditor(ConfigScreen p) {
    ui::WindowManager& w = p.kit.wind;
    w.replaceWindow(Windows::full, {.title = "@ Make and Edit Macro(s) ",
                                    .top = 2,
                                    .left = 3,
                                    .width = 76,
                                    .rows = 23,
                                    .colour = ui::colours::window,
                                    .border = ui::borders::doubled});
    int row = 2;
    for (const char* line : kDirections) w.PRNTWIND(line, row++, 3);
    // The window's top is 2 and the fields start at row 14, so the letters go at 12 + i; move one
    // without the other and a letter no longer stands beside its field. The nine directions fill
    // rows 2 to 10 above.
    for (int i = 0; i < kMacros; ++i) w.PRNTWIND(std::string(1, static_cast<char>('A' + i)), 12 + i, 2);
    w.PRNTWIND(" F1=save      ESC=abort ", 22, ui::centred);
    p.console().placeMouse(14, 78);
    w.DROPWIND(Windows::full);  // the drawing stays; the fields are painted over it
}

}  // namespace

Point macroEditor(ConfigScreen p) {
    p.console().clear(ui::colours::screen);
    // Covers the form itself; saveConfiguration sets its own trap for the write.
    TrapScope editing(p.trap, Point::memoryProblem);
    defineFields(p.kit.input);
    drawEditor(p);
    p.kit.input.INITINPT({.cursorAtStart = true, .beepOnRefusal = true});

    MacroTable& macros = p.config.macros;
    // Element i holds the text of letter 'A' + i, edited in field i + 1.
    std::vector<std::string> values(macros.text.begin(), macros.text.end());
    ui::End end = p.kit.input.EDITFLDS(kFormScreen, values).end;
    // Copied back before the key is looked at, so after ESC the edited texts stay in memory until
    // the restart reads the file again.
    for (int i = 0; i < kMacros; ++i) macros.text[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    // Every end but ESC goes on to the save.
    if (end == ui::End::esc) return Point::restart;
    saveConfiguration(p);
    return Point::restart;
}

}  // namespace vp
