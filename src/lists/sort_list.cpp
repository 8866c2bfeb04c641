// Sorting: the order menu, the passes that write the scratch file, and the swap of files.
#include <array>
#include <string>
#include <vector>

#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "lists/sort_order.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "ui/edit_ends.h"
#include "ui/kb.h"
#include "ui/scroll.h"
#include "ui/window_description.h"

namespace vp {
namespace {

struct Windows {
    static constexpr int sortMenu = 3;  // in the options menu's place
};

constexpr const char* kScratchFile = "vpsort.tmp";
constexpr std::array<const char*, 6> kOrders = {
    "Name - Ascending Order",  "Name - Descending Order", "Number - Ascending Order",
    "Number - Descending Order", "Calls - Ascending Order", "Calls - Descending Order",
};

// The order menu; 0 when it was left with ESC.
int chooseOrder(ListScreen p) {
    p.state.dialMarks.clear();
    closeMenuWindow(p);
    p.kit.wind.DROPWIND(Windows::sortMenu);
    p.kit.wind.MAKEWIND(Windows::sortMenu, {.title = "@ Sort telephone list ",
                                            .top = 15,
                                            .left = 49,
                                            .width = 29,
                                            .rows = 8,
                                            .colour = ui::colours::panel,
                                            .border = ui::borders::shadowed});
    p.console().flushKeys();
    std::vector<std::string> items(kOrders.begin(), kOrders.end());
    p.kit.wind.COLRWIND(ui::colours::field);
    p.state.currentEntry = 1;
    p.kit.pick.PICKKEYS("ERMC", "", 0, 0);
    std::string options;
    ui::PickPosition pos{p.state.currentEntry, p.state.menuBarRow, p.state.sharedOffset};
    int key = p.kit.pick.PICKLIST({.items = items, .count = 6}, options, pos);
    p.state.currentEntry = pos.current;
    p.state.menuBarRow = pos.barRow;
    p.state.sharedOffset = pos.hOffset;
    return key == ui::ends::esc ? 0 : p.state.currentEntry;
}

// The picks go to the scratch file a few kilobytes at a time rather than in a write a pass,
// which cost more than the scanning; whenever the passes stop, the file holds every pick.
class ScratchFile {
public:
    explicit ScratchFile(ListScreen p) : p_(p) {}
    void add(const std::string& lines) {
        pending_ += lines;
        if (pending_.size() >= kChunk) flush();
    }
    void flush() {
        if (!pending_.empty()) p_.files().append(kScratchFile, pending_);
        pending_.clear();
    }

private:
    static constexpr size_t kChunk = 4096;
    ListScreen p_;
    std::string pending_;
};

// The passes, each adding its pick to the scratch file; false when ESC stopped them.
bool writeSortedScratch(ListScreen p, SortOrder order) {
    SelectionPasses passes(p.list, order);
    ui::EscWatch esc(p.platform);  // any other key is thrown away
    ScratchFile scratch(p);
    while (passes.remaining() > 0) {
        int pick = passes.nextPick([&esc] { return esc.pressed(); });
        if (pick == 0) {
            scratch.flush();  // as far as the sort got
            return false;
        }
        // The count left once this pass is done: the last pass shows 0.
        p.kit.wind.PRNTWIND(countText(passes.remaining()) + " ", 7, 19);
        if (passes.remaining() == 0) p.console().present();  // the last figure always shows
        scratch.add(entryFileLines(p.list.entry(pick)));
    }
    // The entries the list does not hold follow, unsorted and unchanged.
    if (!p.list.keptLines.empty()) scratch.add(keptFileLines(p.list));
    scratch.flush();
    return true;
}

// The old list becomes the backup, the scratch file the list; each copy replaces its
// target whole, so a failure leaves every file either as it was or complete.
void swapInSortedList(ListScreen p) {
    if (p.files().exists(p.listFileName())) p.files().copy(p.listFileName(), p.state.currentListName + ".old");
    p.files().copy(kScratchFile, p.listFileName());
    p.files().remove(kScratchFile);
}

// A sort that failed leaves no scratch file behind; the list file is as it was.
void dropScratch(ListScreen p) {
    try {
        if (p.files().exists(kScratchFile)) p.files().remove(kScratchFile);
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
    p.trap = Point::directoryProblem;
    p.files().replace(kScratchFile, "");
    p.trap = Point::diskFullProblem;
    p.state.mainBarRow = 1;
    p.state.listCursor = 1;
    try {
        if (!writeSortedScratch(p, SortOrder::forItem(item))) return Point::restart;
        p.kit.wind.COLRWIND(ui::colours::panel);
        p.kit.wind.PRNTWIND(cp437("══════ Saving list ══════"), 7, 2);
        p.console().placeCursor(1, 1);
        p.console().hideCursor();
        swapInSortedList(p);
    } catch (const Failure&) {
        dropScratch(p);
        throw;
    }
    p.trap = Point::directoryProblem;
    return Point::restart;
}

}  // namespace vp
