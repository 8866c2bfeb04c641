// Removing entries: a pick list of its own; F10 deletes at once, F5 searches.
#include <string>
#include <utility>
#include <vector>

#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "lists/list_window.h"
#include "lists/narrow_search.h"
#include "ui/backdrop.h"
#include "ui/border.h"
#include "ui/edit_ends.h"
#include "ui/key_wait.h"
#include "ui/pick_list.h"
#include "ui/window_description.h"

namespace vp {
namespace {

// ESC leaves, F10 deletes, F5 narrows the list; ENTER only clicks.
constexpr ui::PickKeys kRemovalKeys{
    .esc = true, .mouseRelease = true, .doubleClick = true, .function = ui::functionKeys({5, 10})};

void drawRemovalWindow(ListScreen p) {
    drawListWindow(p, {.title = "@F10=delete         ESC=Quit",
                       .colour = ui::colours::warning,
                       .border = ui::borders::titledSingleFlat,
                       .helpColumn = 13,
                       .helpText = " F5=narrow search ",
                       .helpAttr = ui::colours::warning});
}

Point refuseEmptyList(ListScreen p) {
    p.console().beep();
    p.kit.wind.PRNTWIND("You must keep at least one", 3, ui::centred);
    p.kit.wind.PRNTWIND("entry in the list at all times.", 5, ui::centred);
    p.kit.wind.PRNTWIND("Press a key to continue.", 7, ui::centred);
    ui::waitForKey(p.platform);
    return Point::returnToMainScreen;
}

ui::End pickEntry(ListScreen p) {
    p.kit.pick.PICKKEYS(kRemovalKeys, "", ui::colours::field, 0);
    p.console().flushKeys();
    p.kit.wind.COLRWIND(ui::colours::warning);
    std::vector<std::string> names, help;
    for (int i = 1; i <= p.list.entryCount; ++i) {
        names.push_back(p.list.entry(i).name);
        help.push_back(p.list.entry(i).description);
    }
    std::string options;
    tellSaveNotice(p);
    ui::PickPosition pos{p.state.currentEntry, p.state.menuBarRow, p.state.sharedOffset};
    ui::End end = p.kit.pick.PICKLIST({.items = names, .help = help, .count = p.list.entryCount, .scrollBars = true},
                                      options, pos);
    p.state.currentEntry = pos.current;
    p.state.menuBarRow = pos.barRow;
    p.state.sharedOffset = pos.hOffset;
    return end;
}

// Writes the list without the entry and reads the file back, so memory shows what is on disk.
void deleteEntry(ListScreen p, int which) {
    TrapScope deleting(p.trap, Point::directoryProblem);  // the save and the reading back
    writeMessageRow(p, 1, " Deleting " + p.list.entry(which).name);
    saveListChange(p.files(), p.list, p.state, ListChange::removed(p.list, which));
    p.list = std::move(*readListAgain(p.files(), p.listFileName()));
    if (p.state.currentEntry > p.list.entryCount) p.state.currentEntry = p.list.entryCount;
}

}  // namespace

Point removeEntries(ListScreen p) {
    p.state.dialMarks.clear();
    ui::shadeArea(p.console(), areas::belowBanner);
    p.console().hideCursor();
    p.state.currentEntry = 1;
    for (;;) {
        drawRemovalWindow(p);
        if (p.list.entryCount < 1) return refuseEmptyList(p);
        p.state.currentEntry = 1;
        ui::End end;
        for (;;) {
            end = pickEntry(p);
            p.state.savedEntry = p.state.currentEntry;
            if (end != ui::End::f5) break;
            // A search that finds nothing leaves the highlight on the entry the user sees,
            // so F10 deletes that one and not the main screen's.
            if (narrowSearch(p)) p.state.currentEntry = p.state.listCursor;
        }
        if (end == ui::End::esc) return Point::returnToMainScreen;
        deleteEntry(p, p.state.currentEntry);
    }
}

}  // namespace vp
