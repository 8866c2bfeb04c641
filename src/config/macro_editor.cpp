#include "config/macro_editor.h"

#include <string>
#include <vector>

#include "config/config_file.h"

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

constexpr int kMacros = 10;

// A macro may name the other macros but never itself, or dialing it would never end.
std::string allowedFor(char letter) {
    std::string allowed = "|~#*()-0123456789";
    for (char c = 'A'; c <= 'J'; ++c)
        if (c != letter) allowed += c;
    return allowed + "T";
}

void defineFields(ui::InputKit& input) {
    input.INPTSCRN(1, 25, "E1", 14);
    for (int i = 0; i < kMacros; ++i)
        input.MAKEFLD(1, i + 1, 17, 14 + i, 7, 70, 112, 112, 79, allowedFor(static_cast<char>('A' + i)), "", 0, 0,
                      0);
}

void drawEditor(ConfigScreen p) {
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(1);
    w.MAKEWIND(1, "@ Make and Edit Macro(s) ", 2, 3, 76, 23, 31, 2);
    int row = 2;
    for (const char* line : kDirections) w.PRNTWIND(line, row++, 3);
    for (int i = 0; i < kMacros; ++i) w.PRNTWIND(std::string(1, static_cast<char>('A' + i)), 12 + i, 2);
    w.PRNTWIND(" F1=save      ESC=abort ", 22, 100);
    p.console().placeMouse(14, 78);
    w.DROPWIND(1);  // the drawing stays; the fields are painted over it
}

}  // namespace

Point macroEditor(ConfigScreen p) {
    p.console().clear(0x0F);
    p.trap = Point::memoryProblem;
    defineFields(p.kit.input);
    drawEditor(p);
    p.kit.input.INITINPT(1, 1, 1, 0, 1);

    MacroTable& macros = p.config.macros;
    std::vector<std::string> values(macros.text.begin(), macros.text.end());
    int start = 1, only = 0, exitKey = 0, chosen = 0;
    p.kit.input.EDITFLDS(1, start, "", only, exitKey, values, chosen);
    for (int i = 0; i < kMacros; ++i) macros.text[static_cast<size_t>(i)] = values[static_cast<size_t>(i)];
    if (exitKey == 27) return Point::restart;

    p.trap = Point::directoryProblem;
    writeConfiguration(p.files(), p.config);
    return Point::restart;
}

}  // namespace vp
