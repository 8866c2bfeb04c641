/*
 * Draws the list window, runs the pick in it and turns whatever ended the pick into the next
 * Point. redrawMainScreen sets up the window and a usable cursor; showList then answers a dial
 * request or runs PICKLIST and passes its end to dispatch. Tab, searches and call notices lead
 * back to showList, so what must outlast a pass is kept in p.core: the cursor, the bar's row, the
 * offset, dialMarks and notices still to be shown.
 */
#include "core/main_screen.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calls/incoming_calls.h"
#include "config/call_options_panel.h"
#include "config/config_screen.h"
#include "core/dial_request.h"
#include "core/restart.h"
#include "flow/screen_layout.h"
#include "lists/backdrop_areas.h"
#include "lists/list_file.h"
#include "lists/list_window.h"
#include "lists/narrow_search.h"
#include "platform/cp437.h"
#include "ui/attributes.h"
#include "ui/border.h"
#include "ui/edit_ends.h"
#include "ui/pick_list.h"

namespace vp {
namespace {

// ENTER dials, Tab shows names or numbers, the F-keys are the main screen's commands;
// ESC only clicks.
constexpr ui::PickKeys kListKeys{.enter = true,
                                 .tab = true,
                                 .mouseRelease = true,
                                 .doubleClick = true,
                                 .function = ui::functionKeys({1, 3, 5, 6, 7, 8, 9, 10})};

bool isSampleList(const PhoneList& list) {
    return list.entryCount == 1 && list.entry(1).name.substr(0, 12) == "Tamrel Works";
}

// A file with more entries than the list holds is said once on the info line, until the
// file or its size changes.
void noticeLongFile(Program& p) {
    if (p.list.keptLines.empty()) return;
    std::string total = std::to_string(p.list.fileEntries());
    // Name and total together are the key, so either one changing brings the notice back. A list
    // that fits returns above without touching the key, so going from a long file to a short one
    // and back says nothing new.
    std::string said = p.listFileName() + " " + total;
    if (p.core.longFileNoticed == said) return;
    p.core.longFileNoticed = said;
    p.kit.wind.noticeOnInfo(" This list file holds " + total + " entries; the first " + std::to_string(MAX_ENTRIES) +
                            " are shown.");
}

Point afterSearch(Program& p) {
    narrowSearch(p);
    // The colour is set first because PRNTWIND takes none: the 36 blanks on rows 9 and 10 are
    // written in the window's own.
    p.kit.wind.COLRWIND(ui::colours::window);
    p.kit.wind.PRNTWIND(std::string(36, ' '), 9, 2);
    p.kit.wind.PRNTWIND(std::string(36, ' '), 10, 2);
    return Point::showList;
}

// F6..F10: a failed rewrite of the configuration ends on the directory screen.
Point afterToggle(Program& p, ui::End end) {
    toggleCallOption(p.config.options, ui::functionKeyNumber(end));
    saveConfiguration(p);
    return Point::showList;
}

// Asked on every pass of the list while listening: ends the pick when the screen must
// show something (the window of a call ringing in, a line on the info line).
bool watchForCalls(Program& p) {
    ListenTurn turn = listenTurn(p);
    // An empty line must not wipe a notice still waiting. Both the notice and the window flag stay
    // set until afterWatch takes them, so a pick that a key ends first does not lose them.
    if (std::string notice = turn.infoLine(); !notice.empty()) p.core.listenNotice = notice;
    if (turn.openWindow) p.core.ringingWindowDue = true;
    return !p.core.listenNotice.empty() || p.core.ringingWindowDue;
}

Point afterWatch(Program& p) {
    // Both are cleared as they are taken; left set, they would make watchForCalls end the next
    // pick at once. The notice goes first because a due window leaves the function.
    if (!p.core.listenNotice.empty()) p.kit.wind.noticeOnInfo(std::exchange(p.core.listenNotice, {}));
    if (std::exchange(p.core.ringingWindowDue, false)) return Point::ringingWindow;
    return Point::showList;
}

Point dispatch(Program& p, ui::End end) {
    p.core.currentEntry = p.core.listCursor;
    p.core.editEntry = p.core.listCursor;
    // A "V" still in dialMarks overrides the key that ended the pick, so even ENTER leads to the
    // options menu here.
    if (p.core.dialMarks == "V") {
        end = ui::End::f1;  // the sample list opens the options menu
        p.core.dialMarks.clear();
    }
    // The options menu uses currentEntry for its own bar; returnToMainScreen restores the list's
    // entry from this copy.
    p.core.savedEntry = p.core.currentEntry;
    switch (end) {
        case ui::End::enter: return Point::dialSelected;
        case ui::End::tab: p.core.showNumbers = !p.core.showNumbers; return Point::showList;
        case ui::End::f3: return Point::exitProgram;
        case ui::End::f5: return afterSearch(p);
        case ui::End::f6:
        case ui::End::f7:
        case ui::End::f8:
        case ui::End::f9:
        case ui::End::f10: return afterToggle(p, end);
        case ui::End::watched: return afterWatch(p);
        default: return Point::optionsMenu;
    }
}

}  // namespace

Point redrawMainScreen(Program& p) {
    drawListWindow(p, {.title = "@ENTER=dial  F1=options  F3=done",
                       .colour = ui::colours::window,
                       .border = ui::borders::titled,
                       .helpColumn = 4,
                       .helpText = cp437("╡ F5=narrow search      TAB=toggle ╞"),
                       .helpAttr = ui::colours::window});
    // Entries count from 1. A cursor past the end, such as 12 after loading a list of 8, goes back
    // to the first.
    if (p.core.listCursor < 1 || p.core.listCursor > p.list.entryCount) p.core.listCursor = 1;
    return Point::showList;
}

Point showList(Program& p) {
    drawCallOptions(p.kit.wind, p.config.options);
    p.kit.wind.USEWIND(Windows::list);
    p.kit.pick.PICKKEYS(kListKeys, p.core.dialMarks, 0, 0);
    // PICKKEYS above is given the marks left by the step before; only then are they reset for this
    // pick.
    p.core.dialMarks.assign(1, 'M');
    p.console().hideCursor();
    if (p.list.entryCount < 1) {
        p.trap = useDefaultList(p.list, p.core.dialMarks);
        return Point::enterMainScreen;
    }
    if (p.core.sampleMenuPending && isSampleList(p.list)) {
        p.core.dialMarks.assign(1, 'V');
        p.core.sampleMenuPending = false;
    }
    // Built anew on each pass, which is how Tab's change of showNumbers reaches the screen.
    std::vector<std::string> names, help;
    for (int i = 1; i <= p.list.entryCount; ++i) {
        names.push_back(p.list.entry(i).name);
        help.push_back(p.core.showNumbers ? p.list.entry(i).number : p.list.entry(i).description);
    }
    // When a save notice is told, the long-file notice is not marked as said and gets its turn on
    // a later pass.
    if (!tellSaveNotice(p)) noticeLongFile(p);
    // Must come before pos is built: a request that matches several entries moves listCursor, and
    // the pick has to start there.
    if (std::optional<Point> dial = dialRequested(p)) return *dial;
    if (p.core.listening.wanted) p.kit.pick.PICKWATCH([&p] { return watchForCalls(p); });
    ui::PickPosition pos{p.core.listCursor, p.core.mainBarRow, p.core.sharedOffset};
    ui::End end = p.kit.pick.PICKLIST({.items = names,
                                       .help = help,
                                       .count = p.list.entryCount,
                                       .hotColour = ui::colours::highlight,
                                       .scrollBars = true},
                                      p.core.dialMarks, pos);
    p.core.listCursor = pos.current;
    p.core.mainBarRow = pos.barRow;
    p.core.sharedOffset = pos.hOffset;
    return dispatch(p, end);
}

Point returnToMainScreen(Program& p) {
    closeMenuWindow(p);  // dropping window 3 leaves its drawing: shade where it stood
    p.core.currentEntry = p.core.savedEntry;
    return Point::redrawMainScreen;
}

}  // namespace vp
