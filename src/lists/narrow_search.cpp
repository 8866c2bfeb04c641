/*
 * Asks for the first letters of a name and scans the list from entry 1 for a match. The result
 * travels through listCursor, which changes only on a match, so a caller reads it only after true.
 */
#include "lists/narrow_search.h"

#include <string>
#include <string_view>

#include "lists/sort_order.h"
#include "ui/attributes.h"
#include "ui/field_description.h"

namespace vp {

// Folded as the name order folds them: A-Z only.
int findByFirstLetters(const PhoneList& list, std::string_view text) {
    std::string wanted = nameKey(text);
    // A name is cut to the length of the wanted text before folding: for "bo", "Bob" gives "bo"
    // and matches. A shorter name is compared whole and cannot match.
    for (int i = 1; i <= list.entryCount; ++i)
        if (nameKey(std::string_view(list.entry(i).name).substr(0, wanted.size())) == wanted) return i;
    return 0;
}

bool narrowSearch(ListScreen p) {
    p.kit.input.BOXKEYS("", "");
    p.kit.wind.COLRWIND(ui::colours::warning);
    p.kit.input.INITINPT({.beepOnRefusal = true});
    p.kit.wind.PRNTWIND("  Type the letters to search for:   ", 9, 2);
    p.kit.input.INPTBOX({.type = "A",
                         .row = 21,
                         .column = 4,
                         .width = 36,
                         .colour = ui::colours::warning,
                         .fieldColour = ui::colours::warning},
                        p.state.searchText);
    p.kit.input.SHUTBOX(0);
    // Empty text would match entry 1 of any list that has one, so it ends here.
    if (p.state.searchText.empty()) return false;
    p.kit.wind.COLRWIND(ui::colours::window);
    int found = findByFirstLetters(p.list, p.state.searchText);
    if (found == 0) {
        p.console().beep();
        return false;
    }
    p.state.listCursor = found;
    return true;
}

}  // namespace vp
