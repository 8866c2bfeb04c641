/*
 * Draws the window that the list screens share, with the caller's style supplying what differs,
 * and passes a notice waiting in the shared state on to the info line.
 */
#include "lists/list_window.h"

#include <utility>

#include "flow/screen_layout.h"
#include "ui/window_description.h"

namespace vp {

void drawListWindow(ListScreen p, const ListWindowStyle& style) {
    ui::WindowManager& w = p.kit.wind;
    w.replaceWindow(Windows::list, {.title = style.title,
                                    .top = 9,
                                    .left = 2,
                                    .width = 40,
                                    .rows = 14,
                                    .colour = style.colour,
                                    .border = style.border});
    w.SETINFO(25, 1, 80, ui::colours::window);
    w.PRNTWIND(" Total entries: " + std::to_string(p.list.entryCount) + " ", 11, ui::centred);
    p.console().putText(11, style.helpColumn, style.helpText, style.helpAttr);
    p.console().hideCursor();
}

bool tellSaveNotice(ListScreen p) {
    if (p.state.saveNotice.empty()) return false;
    // The exchange empties the stored notice as it is handed over, so a second call returns false
    // until a new one is stored.
    p.kit.wind.noticeOnInfo(std::exchange(p.state.saveNotice, {}));
    return true;
}

}  // namespace vp
