#pragma once
#include <string>
#include <string_view>

#include "lists/list_screen.h"
#include "ui/attributes.h"
#include "ui/border.h"

namespace vp {

// How a list's window 2 looks: the main screen's and the removal screen's differ only here.
struct ListWindowStyle {
    std::string_view title;
    ui::Attr colour;
    ui::Border border;
    int helpColumn;        // screen column of the F5 help written over the divider (row 11)
    std::string helpText;  // CP437
    ui::Attr helpAttr;
};

// Window 2 at row 9, column 2, 40 by 14, with the info line, the total of entries in the
// bottom border and the F5 help; the cursor hidden.
void drawListWindow(ListScreen p, const ListWindowStyle& style);

// What the last save has to tell (a list changed on disk) goes on the next pick's info line,
// once; true when there was something.
bool tellSaveNotice(ListScreen p);

}  // namespace vp
