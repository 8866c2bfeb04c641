#include "calls/notes_editor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vp {
namespace {

constexpr int kNotesScreen = 1;
constexpr int kLines = 21;
constexpr int kFieldColour = 112;
constexpr int kPressedColour = 79;
constexpr int kWindowColour = 31;
constexpr std::uint8_t kWhiteOnBlue = 0x1F;

void makeNoteFields(ui::InputKit& input) {
    input.INPTSCRN(kNotesScreen, 25, "E1", 0);
    for (int i = 1; i <= kLines; ++i) {
        // Typing past the end of a line goes on in the next; the last line stops there.
        int code = i < kLines ? 1007 : 7;
        input.MAKEFLD(kNotesScreen, i, code, i + 3, 3, 76, kFieldColour, kFieldColour, kPressedColour, "", "", 0,
                      0, 0);
    }
}

}  // namespace

void notesEditor(CallScreen p, std::string_view title) {
    Console& con = p.console();
    con.copyToSecondPage();
    con.clear(kWhiteOnBlue);
    p.kit.wind.DROPWIND(1);
    p.kit.input.INITINPT(1, 1, 0, 0, 1);
    p.kit.wind.MAKEWIND(1, title, 1, 2, 78, 25, kWindowColour, 102);
    makeNoteFields(p.kit.input);

    CallState& call = p.call;
    call.notesCount = kLines;
    if (call.notesReady == 0) {
        for (std::string& line : call.notesLines) line.clear();
        call.notesReady = 1;
    }
    std::vector<std::string> values(call.notesLines.begin(), call.notesLines.end());
    int start = call.notesReady < 1 || call.notesReady > kLines ? 1 : call.notesReady;
    int only = 0, exitKey = 0, chosen = 0;
    p.kit.input.EDITFLDS(kNotesScreen, start, "", only, exitKey, values, chosen);
    for (int i = 0; i < kLines; ++i)
        call.notesLines[static_cast<size_t>(i)] = ui::fieldtext::trim(values[static_cast<size_t>(i)]);
    call.notesReady = start;

    con.copyFromSecondPage();
    con.placeCursor(1, 1);
    con.hideCursor();
}

}  // namespace vp
