#include "lists/sort_order.h"

#include <algorithm>

#include "platform/text.h"

namespace vp {

SortOrder SortOrder::forItem(int item) {
    static constexpr Key keys[] = {name, number, calls};
    int index = std::clamp(item, 1, 6) - 1;
    return SortOrder{keys[index / 2], index % 2 == 1};
}

std::string nameKey(std::string_view name) { return lowerAscii(name); }

// The string's own comparison is memcmp's, byte codes as unsigned, and a key that begins
// the other is the smaller: the order wanted, at the speed of the library.
int compareKeys(const std::string& a, const std::string& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

SelectionPasses::SelectionPasses(const PhoneList& list, SortOrder order)
    : order_(order),
      count_(list.entryCount),
      remaining_(list.entryCount),
      placed_(static_cast<size_t>(list.entryCount), false) {
    for (int i = 1; i <= count_; ++i) {
        const PhoneEntry& e = list.entry(i);
        if (order.key == SortOrder::name) keys_.push_back(nameKey(e.name));
        if (order.key == SortOrder::number) keys_.push_back(e.number);
        calls_.push_back(e.calls);
    }
}

bool SelectionPasses::before(int a, int b) const {
    int cmp;
    if (order_.key == SortOrder::calls) {
        int x = calls_[static_cast<size_t>(a - 1)], y = calls_[static_cast<size_t>(b - 1)];
        cmp = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        cmp = compareKeys(keys_[static_cast<size_t>(a - 1)], keys_[static_cast<size_t>(b - 1)]);
    }
    return order_.descending ? cmp > 0 : cmp < 0;
}

}  // namespace vp
