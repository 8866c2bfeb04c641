#include "lists/list_window.h"

namespace vp {

void drawListWindow(ListScreen p, const ListWindowStyle& style) {
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(2);
    w.MAKEWIND(2, style.title, 9, 2, 40, 14, style.colour, style.borderCode);
    w.SETINFO(25, 1, 80, 31);
    w.PRNTWIND(" Total entries: " + std::to_string(p.list.entryCount) + " ", 11, 100);
    p.console().putText(11, style.helpColumn, style.helpText, style.helpAttr);
    p.console().hideCursor();
}

}  // namespace vp
