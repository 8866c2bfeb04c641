// Adding and editing an entry: one form of three fields, saved with writeList.
#include <string>
#include <vector>

#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "ui/kb.h"

namespace vp {
namespace {

constexpr int kFormScreen = 2;
constexpr int kTextCode = 7;     // text as typed
constexpr int kCapitalsCode = 17;  // letters turned to capitals
constexpr const char* kNumberCharacters = "|~#*()-0123456789ABCDEFGHIJT";

struct FormField {
    int code, row, width;
    const char* allowed;
};

constexpr FormField kFields[] = {
    {kTextCode, 15, 36, ""},
    {kTextCode, 18, 60, ""},
    {kCapitalsCode, 21, 60, kNumberCharacters},
};

void prepareForm(ListScreen p, const char* title, bool adding) {
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(2);
    if (adding) w.DROPWIND(3);
    coverRowsWithBackdrop(p, 9, 25);
    p.console().hideCursor();
    w.MAKEWIND(2, title, 10, 9, 64, 14, 31, 112);
    w.PRNTWIND("Name:", 2, 2);
    w.PRNTWIND("Note:", 5, 2);
    w.PRNTWIND("Number:", 8, 2);
    w.PRNTWIND(" F1=Save    ESC=Abort ", 11, 100);
    p.trap = Point::memoryProblem;
    p.kit.input.INPTSCRN(kFormScreen, 25, "E1", 14);
    int field = 1;
    for (const FormField& f : kFields)
        p.kit.input.MAKEFLD(kFormScreen, field++, f.code, f.row, 11, f.width, 112, 112, 79, f.allowed, "", 0, 0, 0);
}

// Runs the form; false when it was left with ESC or a required field is empty.
bool runForm(ListScreen p, std::vector<std::string>& values) {
    int start = 1, only = 0, exitKey = 0, chosen = 0;
    p.kit.input.EDITFLDS(kFormScreen, start, "", only, exitKey, values, chosen);
    // A field typed full of blanks and left comes back as typed; blanks alone are no name.
    for (std::string& v : values) v = ui::fieldtext::trim(v);
    return exitKey != 27 && !values[0].empty() && !values[2].empty();
}

void fillEntry(PhoneEntry& e, const std::vector<std::string>& values) {
    e.name = values[0];
    e.description = displayLine(values[1], countText(e.calls));
    e.number = values[2];
}

void saveList(ListScreen p) {
    p.trap = Point::directoryProblem;
    writeList(p.files(), p.listFileName(), p.list);
}

Point refuseFullList(ListScreen p) {
    p.console().beep();
    writeMessageRow(p, 2, "There is only enough room for " + std::to_string(MAX_ENTRIES) +
                              " entries.   Press a key to continue.");
    ui::waitForKey(p.platform);
    closeMenuWindow(p);
    return Point::redrawMainScreen;
}

}  // namespace

Point addEntry(ListScreen p) {
    if (p.list.full()) return refuseFullList(p);
    prepareForm(p, "@ Add to Vantaphone's list ", true);
    std::vector<std::string> values(3);
    if (!runForm(p, values)) {
        p.state.currentEntry = 1;
        return Point::restart;
    }
    PhoneEntry& e = p.list.entry(p.list.entryCount + 1);
    e.calls = 0;
    fillEntry(e, values);
    ++p.list.entryCount;
    saveList(p);
    return Point::restart;
}

Point editEntry(ListScreen p) {
    int which = p.state.editEntry;
    if (which < 1 || which > p.list.entryCount) return Point::restart;
    PhoneEntry& e = p.list.entry(which);
    prepareForm(p, "@ Edit an entry ", false);
    std::vector<std::string> values{e.name, e.description.substr(0, 60), e.number};
    p.kit.input.INITINPT(1, 1, 1, 0, 1);
    if (!runForm(p, values)) return Point::restart;
    fillEntry(e, values);
    saveList(p);
    return Point::restart;
}

}  // namespace vp
