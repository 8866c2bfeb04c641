#include "lists/backdrop_areas.h"
#include "ui/attributes.h"
#include "ui/backdrop.h"

#include <string>
#include <string_view>

namespace vp {
namespace {

struct Windows {
    static constexpr int menu = 3;  // the options menu, or the window that took its place
};

}  // namespace

void coverRowsWithBackdrop(ListScreen p, int fromRow, int toRow) {
    ui::shadeArea(p.console(), fromRow, toRow);
}

void closeMenuWindow(ListScreen p) {
    p.kit.wind.DROPWIND(Windows::menu);
    ui::shadeArea(p.console(), 9, 24, 44, 80);
}

void writeMessageRow(ListScreen p, int column, std::string_view text) {
    p.console().putText(25, 1, std::string(Console::columns, ' '), ui::colours::window);
    p.console().putText(25, column, text, ui::colours::window);
}

}  // namespace vp
