// Removing entries: a pick list of its own; F10 deletes at once, F5 searches.
#include <string>
#include <vector>

#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/list_window.h"
#include "lists/narrow_search.h"
#include "ui/border.h"
#include "ui/edit_ends.h"
#include "ui/kb.h"
#include "ui/scroll.h"
#include "ui/window_description.h"

namespace vp {
namespace {

void drawRemovalWindow(Program& p) {
    drawListWindow(p, {"@F10=delete         ESC=Quit", ui::colours::warning, ui::borders::titledSingleFlat, 13,
                       " F5=narrow search ", ui::colours::warning});
}

Point refuseEmptyList(Program& p) {
    p.console().beep();
    p.kit.wind.PRNTWIND("You must keep at least one", 3, ui::centred);
    p.kit.wind.PRNTWIND("entry in the list at all times.", 5, ui::centred);
    p.kit.wind.PRNTWIND("Press a key to continue.", 7, ui::centred);
    ui::waitForKey(p.platform);
    return Point::returnToMainScreen;
}

int pickEntry(Program& p) {
    p.kit.pick.PICKKEYS("E05MC", "", ui::colours::field, 0);
    p.console().flushKeys();
    p.kit.wind.COLRWIND(ui::colours::warning);
    std::vector<std::string> names, help;
    for (int i = 1; i <= p.list.entryCount; ++i) {
        names.push_back(p.list.entry(i).name);
        help.push_back(p.list.entry(i).description);
    }
    std::string options;
    ui::PickPosition pos{p.core.currentEntry, p.core.menuBarRow, p.core.sharedOffset};
    int key = p.kit.pick.PICKLIST({.items = names, .help = help, .count = p.list.entryCount, .scrollBars = true},
                                  options, pos);
    p.core.currentEntry = pos.current;
    p.core.menuBarRow = pos.barRow;
    p.core.sharedOffset = pos.hOffset;
    return key;
}

// Writes the list without the entry and reads the file back, so memory shows what is on disk.
void deleteEntry(Program& p, int which) {
    p.trap = Point::directoryProblem;
    writeMessageRow(p, 1, " Deleting " + p.list.entry(which).name);
    PhoneList rest;
    for (int i = 1; i <= p.list.entryCount; ++i)
        if (i != which) rest.entry(++rest.entryCount) = p.list.entry(i);
    rest.keptLines = p.list.keptLines;
    writeList(p.files(), p.listFileName(), rest);
    auto file = p.files().openLines(p.listFileName());
    Point readTrap = p.trap;  // the reader's own traps do not apply here
    readList(*file, p.list, readTrap);
    if (p.core.currentEntry > p.list.entryCount) p.core.currentEntry = p.list.entryCount;
}

}  // namespace

Point removeEntries(Program& p) {
    p.core.dialMarks.clear();
    coverRowsWithBackdrop(p, 9, 25);
    p.console().hideCursor();
    p.core.currentEntry = 1;
    for (;;) {
        drawRemovalWindow(p);
        if (p.list.entryCount < 1) return refuseEmptyList(p);
        p.core.currentEntry = 1;
        int key;
        for (;;) {
            key = pickEntry(p);
            p.core.savedEntry = p.core.currentEntry;
            if (key != ui::ends::fKey(5)) break;
            narrowSearch(p);
            // A search that finds nothing leaves the highlight on the entry the user sees,
            // so F10 deletes that one and not the main screen's.
            if (!p.core.cancelled) p.core.currentEntry = p.core.listCursor;
            p.core.cancelled = false;
        }
        if (key == ui::ends::esc) return Point::returnToMainScreen;
        deleteEntry(p, p.core.currentEntry);
    }
}

}  // namespace vp
