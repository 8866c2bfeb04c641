// Sorting: the order menu, the passes that write the scratch file, and the swap of files.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "lists/sort_order.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "ui/edit_ends.h"
#include "ui/key_wait.h"
#include "ui/pick_list.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr std::array<const char*, 6> kOrders = {
    "Name - Ascending Order",    "Name - Descending Order", "Number - Ascending Order",
    "Number - Descending Order", "Calls - Ascending Order", "Calls - Descending Order",
};

// The order menu; 0 when it was left with ESC.
int chooseOrder(ListScreen p) {
    p.state.dialMarks.clear();
    closeMenuWindow(p);
    p.kit.wind.replaceWindow(Windows::popup, {.title = "@ Sort telephone list ",
                                              .top = 15,
                                              .left = 49,
                                              .width = 29,
                                              .rows = 8,
                                              .colour = ui::colours::panel,
                                              .border = ui::borders::shadowed});
    std::vector<std::string> items(kOrders.begin(), kOrders.end());
    p.kit.wind.COLRWIND(ui::colours::field);
    p.state.currentEntry = 1;
    p.kit.pick.PICKKEYS(ui::menuKeys, "", 0, 0);
    std::string options;
    ui::PickPosition pos{p.state.currentEntry, p.state.menuBarRow, p.state.sharedOffset};
    ui::End end = p.kit.pick.PICKLIST({.items = items, .count = 6}, options, pos);
    p.state.currentEntry = pos.current;
    p.state.menuBarRow = pos.barRow;
    p.state.sharedOffset = pos.hOffset;
    return end == ui::End::esc ? 0 : p.state.currentEntry;
}

// The picks reach the scratch file a few kilobytes at a time rather than in a write a
// pass, which cost more than the scanning; whenever the passes stop, it holds every pick.
class PendingPicks {
public:
    explicit PendingPicks(Files::Scratch& scratch) : scratch_(scratch) {}
    void add(const std::string& lines) {
        pending_ += lines;
        if (pending_.size() >= kChunk) flush();
    }
    void flush() {
        if (!pending_.empty()) scratch_.append(pending_);
        pending_.clear();
    }

private:
    static constexpr size_t kChunk = 4096;
    Files::Scratch& scratch_;
    std::string pending_;
};

// The passes, each adding its pick to the scratch file; false when ESC stopped them.
bool writeSortedScratch(ListScreen p, SortOrder order, Files::Scratch& scratch) {
    SelectionPasses passes(p.list, order);
    ui::EscWatch esc(p.platform);  // any other key is thrown away
    PendingPicks picks(scratch);
    while (passes.remaining() > 0) {
        int pick = passes.nextPick([&esc] { return esc.pressed(); });
        if (pick == 0) {
            picks.flush();  // as far as the sort got
            return false;
        }
        // The count left once this pass is done: the last pass shows 0.
        p.kit.wind.PRNTWIND(countText(passes.remaining()) + " ", 7, 19);
        if (passes.remaining() == 0) p.console().present();  // the last figure always shows
        picks.add(entryFileLines(p.list.entry(pick)));
    }
    // The entries the list does not hold follow, unsorted and unchanged.
    if (!p.list.keptLines.empty()) picks.add(keptFileLines(p.list));
    picks.flush();
    return true;
}

// The list as the file holds it now, sorted the same way, for a file another program
// changed while this one sorted.
std::string sortedAgain(ListScreen p, SortOrder order) {
    std::unique_ptr<PhoneList> now = readListAgain(p.files(), p.listFileName());
    std::string bytes;
    SelectionPasses passes(*now, order);
    while (passes.remaining() > 0) bytes += entryFileLines(now->entry(passes.nextPick([] { return false; })));
    return bytes + keptFileLines(*now);
}

// The old list becomes the backup, the scratch file the list; each copy replaces its
// target whole, so a failure leaves every file either as it was or complete. Under the
// list's lock, and on the file as it stands then.
void swapInSortedList(ListScreen p, SortOrder order, Files::Scratch& scratch) {
    FileLock lock = p.files().lockForSaving(p.listFileName());
    if (p.files().stamp(p.listFileName()) != p.list.source) {
        scratch.rewrite(sortedAgain(p, order));
        p.state.saveNotice = saveNotice(SaveOutcome::merged);
    }
    if (p.files().exists(p.listFileName()))
        p.files().copy(p.listFileName(), p.state.currentListName + ".old", Links::never);
    // The order is new, not another program's: the restart reads it with no entry to follow.
    p.list.source = p.files().replace(p.listFileName(), scratch.contents());
    scratch.remove();
}

// A sort that failed leaves no scratch file behind; the list file is as it was.
// Locked while it lives, so a program starting meanwhile leaves it alone.
std::unique_ptr<Files::Scratch> createSortScratch(ListScreen p) {
    TrapScope creating(p.trap, Point::directoryProblem);
    return p.files().createScratch(kSortScratchFile);
}

void dropScratch(Files::Scratch& scratch) {
    try {
        scratch.remove();
    } catch (const Failure&) {
        // The failure being reported is the one that matters.
    }
}

}  // namespace

Point sortList(ListScreen p) {
    int item = chooseOrder(p);
    if (item == 0) return Point::returnToMainScreen;

    p.kit.wind.COLRWIND(ui::colours::panel);
    p.kit.wind.PRNTWIND(cp437("════ Please wait:     ════"), 7, 2);
    std::unique_ptr<Files::Scratch> scratch = createSortScratch(p);
    TrapScope sorting(p.trap, Point::diskFullProblem);
    p.state.mainBarRow = 1;
    p.state.listCursor = 1;
    const SortOrder order = SortOrder::forItem(item);
    try {
        if (!writeSortedScratch(p, order, *scratch)) return Point::restart;
        p.kit.wind.COLRWIND(ui::colours::panel);
        p.kit.wind.PRNTWIND(cp437("══════ Saving list ══════"), 7, 2);
        p.console().placeCursor(1, 1);
        p.console().hideCursor();
        swapInSortedList(p, order, *scratch);
    } catch (const Failure&) {
        dropScratch(*scratch);
        throw;
    }
    return Point::restart;
}

}  // namespace vp
