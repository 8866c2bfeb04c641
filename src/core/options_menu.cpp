/*
 * Shows the options menu over the main screen and returns the Point of the activity picked, or
 * returnToMainScreen on ESC. The texts and their Points sit side by side in one table, so the
 * position of the bar is all that is needed to find the activity. The bar's row is kept in p.core
 * between visits.
 */
#include "core/options_menu.h"

#include <array>
#include <string>
#include <vector>

#include "flow/screen_layout.h"
#include "ui/backdrop.h"
#include "ui/edit_ends.h"
#include "ui/pick_list.h"
#include "ui/window_description.h"

namespace vp {
namespace {

struct MenuItem {
    const char* text;
    Point activity;
};

// The order here is the order on the screen. The array's size and the count given to PICKLIST are
// both 11 and must change together.
constexpr std::array<MenuItem, 11> kItems = {{
    {"Add to Vantaphone's list", Point::addEntry},
    {"Edit an entry", Point::editEntry},
    {"View Vantaphone's log", Point::viewLog},
    {"Sort the telephone list", Point::sortList},
    {"Load a telephone list", Point::loadListFile},
    {"Begin call timer", Point::incomingCall},
    {"Dial a number manually", Point::manualDialing},
    {"Remove an entry", Point::removeEntries},
    {"Configure Vantaphone", Point::configurationDialog},
    {"Make a telephone list", Point::makeListFile},
    {"Write and edit macro(s)", Point::macroEditor},
}};

}  // namespace

Point optionsMenu(Program& p) {
    ui::shadeArea(p.console(), 25, 25);
    p.kit.wind.RESTINFO(1);
    p.kit.wind.replaceWindow(Windows::popup, {.title = "@ENTER=pick     ESC=back",
                                              .top = 9,
                                              .left = 49,
                                              .width = 29,
                                              .rows = 15,
                                              .colour = ui::colours::window,
                                              .border = ui::borders::titled});

    std::vector<std::string> items;
    for (const MenuItem& item : kItems) items.emplace_back(item.text);
    // Borrowed for the menu, which starts at its first item on each visit; the list's own entry is
    // meanwhile held in savedEntry.
    p.core.currentEntry = 1;
    p.kit.pick.PICKKEYS(ui::menuKeys, "", 0, 0);
    std::string options;
    ui::PickPosition pos{p.core.currentEntry, p.core.menuBarRow, p.core.sharedOffset};
    ui::End end = p.kit.pick.PICKLIST(
        {.items = items, .help = items, .count = 11, .hotColour = ui::colours::highlight, .scrollBars = true}, options,
        pos);
    p.core.currentEntry = pos.current;
    p.core.menuBarRow = pos.barRow;
    p.core.sharedOffset = pos.hOffset;

    if (end == ui::End::esc) return Point::returnToMainScreen;
    // Picks count from 1 and the array from 0: the third item gives kItems[2], viewLog.
    return kItems[static_cast<size_t>(p.core.currentEntry - 1)].activity;
}

}  // namespace vp
