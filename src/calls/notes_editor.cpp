/*
 * Lets the user type the notes of a call over the whole screen, in 21 one-line fields numbered
 * from 1. The editor works on a copy of the lines in CallState and writes them back trimmed when
 * the editing ends. notesReady ties the visits together: 0 asks for empty notes, and after an edit
 * it holds the field to start on next time. The screen from before waits on the second page
 * meanwhile.
 */
#include "calls/notes_editor.h"

#include <cstdint>
#include <string>
#include <vector>

#include "flow/screen_layout.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr int kNotesScreen = 1;
constexpr int kLines = 21;
constexpr ui::Attr kFieldColour = ui::colours::field;
constexpr ui::Attr kPressedColour = ui::colours::warning;
constexpr ui::Attr kWindowColour = ui::colours::window;
constexpr ui::Attr kNoHighlight{ui::Colour::black, ui::Colour::black};  // no choice fields here

void makeNoteFields(ui::InputKit& input) {
    input.INPTSCRN(kNotesScreen, 25, "E1", kNoHighlight);
    for (int i = 1; i <= kLines; ++i) {
        // Typing past the end of a line goes on in the next; the last line stops there.
        int code = i < kLines ? ui::fieldcode::text + ui::fieldcode::autoAdvance : ui::fieldcode::text;
        // Fields 1 to 21 take screen rows 4 to 24, inside the window that spans rows 1 to 25.
        input.MAKEFLD(kNotesScreen, i,
                      {.code = code,
                       .row = i + 3,
                       .column = 3,
                       .width = 76,
                       .normal = kFieldColour,
                       .current = kFieldColour,
                       .pressed = kPressedColour});
    }
}

}  // namespace

void notesEditor(CallScreen p, std::string_view title) {
    Console& con = p.console();
    con.copyToSecondPage();
    con.clear(kWindowColour);
    p.kit.input.INITINPT({.beepOnRefusal = true});
    p.kit.wind.replaceWindow(Windows::full, {.title = title,
                                             .top = 1,
                                             .left = 2,
                                             .width = 78,
                                             .rows = 25,
                                             .colour = kWindowColour,
                                             .border = ui::borders::titledFlat});
    makeNoteFields(p.kit.input);

    CallState& call = p.call;
    call.notesCount = kLines;
    // talkScreen sets this to 0 as it begins, so that the notes of an earlier call do not show up
    // in the next.
    if (call.notesReady == 0) {
        for (std::string& line : call.notesLines) line.clear();
        call.notesReady = 1;
    }
    std::vector<std::string> values(call.notesLines.begin(), call.notesLines.end());
    // A number outside 1 to 21 falls back to the first line.
    int start = call.notesReady < 1 || call.notesReady > kLines ? 1 : call.notesReady;
    // How the editing ended is not looked at: the text is kept whichever key closed it.
    start = p.kit.input.EDITFLDS(kNotesScreen, values, {.field = start}).field;
    for (int i = 0; i < kLines; ++i)
        call.notesLines[static_cast<size_t>(i)] = ui::fieldtext::trim(values[static_cast<size_t>(i)]);
    call.notesReady = start;

    con.copyFromSecondPage();
    con.placeCursor(1, 1);
    con.hideCursor();
}

}  // namespace vp
