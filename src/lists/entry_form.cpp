// Adding and editing an entry: one form of three fields, saved with writeList.
#include <string>
#include <utility>
#include <vector>

#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "ui/edit_ends.h"
#include "ui/field_description.h"
#include "ui/key_wait.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr int kFormScreen = 2;
constexpr int kTextCode = ui::fieldcode::text;
constexpr int kCapitalsCode = ui::fieldcode::upperText;

struct FormField {
    int code, row, width;
    const char* allowed;
};

// Field n of the form is values[n - 1]: name, note, number. runForm and fillEntry index by
// position, so a new order here must be followed there. The rows 15, 18 and 21 keep the step of
// three that drawForm gives the captions at 2, 5 and 8.
constexpr FormField kFields[] = {
    {kTextCode, 15, 36, ""},
    {kTextCode, 18, 60, ""},
    {kCapitalsCode, 21, 60, kNumberCharacters},
};

void drawForm(ListScreen p, const char* title, bool adding) {
    ui::WindowManager& w = p.kit.wind;
    if (adding) w.DROPWIND(Windows::popup);
    ui::shadeArea(p.console(), areas::belowBanner);
    p.console().hideCursor();
    w.replaceWindow(Windows::list, {.title = title,
                                    .top = 10,
                                    .left = 9,
                                    .width = 64,
                                    .rows = 14,
                                    .colour = ui::colours::window,
                                    .border = ui::borders::titled});
    w.PRNTWIND("Name:", 2, 2);
    w.PRNTWIND("Note:", 5, 2);
    w.PRNTWIND("Number:", 8, 2);
    w.PRNTWIND(" F1=Save    ESC=Abort ", 11, ui::centred);
}

void defineFields(ListScreen p) {
    p.kit.input.INPTSCRN(kFormScreen, 25, "E1", ui::colours::highlight);
    // Field numbers count from 1, which is why runForm starts at 1 for the name and at 3 for the
    // number.
    int field = 1;
    for (const FormField& f : kFields)
        p.kit.input.MAKEFLD(kFormScreen, field++,
                            {.code = f.code,
                             .row = f.row,
                             .column = 11,
                             .width = f.width,
                             .normal = ui::colours::field,
                             .current = ui::colours::field,
                             .pressed = ui::colours::warning,
                             .allowed = f.allowed});
}

// Runs the form until it is saved with a name and a number (true) or left with ESC.
// Saved without either, it stays open with what was typed, at the field that is missing.
bool runForm(ListScreen p, std::vector<std::string>& values) {
    int start = 1;
    for (;;) {
        ui::End end = p.kit.input.EDITFLDS(kFormScreen, values, {.field = start}).end;
        // A field typed full of blanks and left comes back as typed; blanks alone are no name.
        for (std::string& v : values) v = ui::fieldtext::trim(v);
        if (end == ui::End::esc) return false;
        if (!values[0].empty() && !values[2].empty()) return true;
        p.console().beep();
        writeMessageRow(p, 2, "An entry needs a name and a number.");
        // With both missing the name comes first; the note may stay empty and is not asked for.
        start = values[0].empty() ? 1 : 3;
    }
}

// Keeps e.calls and writes it into the display line beside the note, so e must already carry its
// count: editEntry passes a copy of the listed entry.
void fillEntry(PhoneEntry& e, const std::vector<std::string>& values) {
    e.name = values[0];
    e.description = displayLine(values[1], countText(e.calls));
    e.number = values[2];
}

// Names directoryProblem as the trap point for the save alone; the scope its callers hold names
// memoryProblem.
void saveChange(ListScreen p, const ListChange& change) {
    TrapScope saving(p.trap, Point::directoryProblem);
    saveListChange(p.files(), p.list, p.state, change);
}

// Waits for a key so that the message can be read before the main screen is drawn again.
Point refuseFullList(ListScreen p) {
    p.console().beep();
    writeMessageRow(
        p, 2, "There is only enough room for " + std::to_string(MAX_ENTRIES) + " entries.   Press a key to continue.");
    ui::waitForKey(p.platform);
    closeMenuWindow(p);
    return Point::redrawMainScreen;
}

}  // namespace

Point addEntry(ListScreen p) {
    // Checked before the form is drawn, so nobody types an entry that cannot be held.
    if (p.list.full()) return refuseFullList(p);
    drawForm(p, "@ Add to Vantaphone's list ", true);
    TrapScope editing(p.trap, Point::memoryProblem);
    defineFields(p);
    std::vector<std::string> values(3);
    if (!runForm(p, values)) {
        p.state.currentEntry = 1;
        return Point::restart;
    }
    PhoneEntry e;
    fillEntry(e, values);
    saveChange(p, ListChange::added(std::move(e)));
    return Point::restart;
}

Point editEntry(ListScreen p) {
    int which = p.state.editEntry;
    // The number is 1-based; one outside the list, 0 included, leaves without drawing the form.
    if (which < 1 || which > p.list.entryCount) return Point::restart;
    // A copy: the list keeps the old entry until saveListChange has done its work, so ESC has
    // nothing to undo.
    PhoneEntry e = p.list.entry(which);
    drawForm(p, "@ Edit an entry ", false);
    TrapScope editing(p.trap, Point::memoryProblem);
    defineFields(p);
    std::vector<std::string> values{e.name, e.descriptionText(), e.number};
    p.kit.input.INITINPT({.cursorAtStart = true, .beepOnRefusal = true});
    if (!runForm(p, values)) return Point::restart;
    fillEntry(e, values);
    // p.list still holds the old name and number here, and edited() records them to find the entry
    // again, even if both were changed in the form.
    saveChange(p, ListChange::edited(p.list, which, std::move(e)));
    return Point::restart;
}

}  // namespace vp
