// Removing entries: a pick list of its own; F10 deletes at once, F5 searches.
#include <string>
#include <vector>

#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/list_window.h"
#include "lists/narrow_search.h"
#include "ui/kb.h"

namespace vp {
namespace {

void drawRemovalWindow(ListScreen p) {
    drawListWindow(p, {"@F10=delete         ESC=Quit", 79, 101, 13, " F5=narrow search ", 0x4F});
}

Point refuseEmptyList(ListScreen p) {
    p.console().beep();
    p.kit.wind.PRNTWIND("You must keep at least one", 3, 100);
    p.kit.wind.PRNTWIND("entry in the list at all times.", 5, 100);
    p.kit.wind.PRNTWIND("Press a key to continue.", 7, 100);
    ui::waitForKey(p.platform);
    return Point::returnToMainScreen;
}

int pickEntry(ListScreen p) {
    p.kit.pick.PICKKEYS("E05MC", "", 112, 0);
    p.console().flushKeys();
    p.kit.wind.COLRWIND(79);
    std::vector<std::string> names, help;
    for (int i = 1; i <= p.list.entryCount; ++i) {
        names.push_back(p.list.entry(i).name);
        help.push_back(p.list.entry(i).description);
    }
    std::string options;
    ui::PickPosition pos{p.state.currentEntry, p.state.menuBarRow, p.state.sharedOffset};
    int key = p.kit.pick.PICKLIST(names, help, "", p.list.entryCount, options, pos, 0, 1, 0);
    p.state.currentEntry = pos.current;
    p.state.menuBarRow = pos.barRow;
    p.state.sharedOffset = pos.hOffset;
    return key;
}

// Writes the list without the entry and reads the file back, so memory shows what is on disk.
void deleteEntry(ListScreen p, int which) {
    p.trap = Point::directoryProblem;
    writeMessageRow(p, 1, " Deleting " + p.list.entry(which).name);
    PhoneList rest;
    for (int i = 1; i <= p.list.entryCount; ++i)
        if (i != which) rest.entry(++rest.entryCount) = p.list.entry(i);
    rest.keptLines = p.list.keptLines;
    writeList(p.files(), p.listFileName(), rest);
    auto file = p.files().openLines(p.listFileName());
    ListRead read = readList(*file, p.list);
    if (read.failed()) throwReadFailure(read);  // to this activity's own trap
    if (p.state.currentEntry > p.list.entryCount) p.state.currentEntry = p.list.entryCount;
}

}  // namespace

Point removeEntries(ListScreen p) {
    p.state.dialMarks.clear();
    coverRowsWithBackdrop(p, 9, 25);
    p.console().hideCursor();
    p.state.currentEntry = 1;
    for (;;) {
        drawRemovalWindow(p);
        if (p.list.entryCount < 1) return refuseEmptyList(p);
        p.state.currentEntry = 1;
        int key;
        for (;;) {
            key = pickEntry(p);
            p.state.savedEntry = p.state.currentEntry;
            if (key != 5) break;
            // A search that finds nothing leaves the highlight on the entry the user sees,
            // so F10 deletes that one and not the main screen's.
            if (narrowSearch(p)) p.state.currentEntry = p.state.listCursor;
        }
        if (key == 27) return Point::returnToMainScreen;
        deleteEntry(p, p.state.currentEntry);
    }
}

}  // namespace vp
