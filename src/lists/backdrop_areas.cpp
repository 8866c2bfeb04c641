/*
 * Restores the backdrop where the options menu stood, and writes row 25 by blanking it first, so
 * that a shorter text leaves nothing of a longer one.
 */
#include "lists/backdrop_areas.h"

#include <string>
#include <string_view>

#include "flow/screen_layout.h"
#include "ui/attributes.h"
#include "ui/backdrop.h"

namespace vp {

void closeMenuWindow(ListScreen p) {
    p.kit.wind.DROPWIND(Windows::popup);
    ui::shadeArea(p.console(), areas::menu);
}

void writeMessageRow(ListScreen p, int column, std::string_view text) {
    p.console().putText(25, 1, std::string(Console::columns, ' '), ui::colours::window);
    p.console().putText(25, column, text, ui::colours::window);
}

}  // namespace vp
