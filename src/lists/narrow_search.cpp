#include "lists/narrow_search.h"

#include <string>
#include <string_view>

#include "lists/sort_order.h"

namespace vp {

// Folded as the name order folds them: A-Z only.
int findByFirstLetters(const PhoneList& list, std::string_view text) {
    std::string wanted = nameKey(text);
    for (int i = 1; i <= list.entryCount; ++i)
        if (nameKey(std::string_view(list.entry(i).name).substr(0, wanted.size())) == wanted) return i;
    return 0;
}

bool narrowSearch(ListScreen p) {
    p.kit.input.BOXKEYS("", "");
    p.kit.wind.COLRWIND(79);
    p.kit.input.INITINPT(1, 1, 0, 0, 1);
    p.kit.wind.PRNTWIND("  Type the letters to search for:   ", 9, 2);
    int exitKey = 0;
    p.kit.input.INPTBOX("", "A", 21, 4, 36, 79, 79, p.state.searchText, exitKey, 0, 0);
    p.kit.input.SHUTBOX(0);
    if (p.state.searchText.empty()) return false;
    p.kit.wind.COLRWIND(31);
    int found = findByFirstLetters(p.list, p.state.searchText);
    if (found == 0) {
        p.console().beep();
        return false;
    }
    p.state.listCursor = found;
    return true;
}

}  // namespace vp
