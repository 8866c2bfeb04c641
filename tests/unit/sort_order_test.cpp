// The six orders of the sort: keys, directions and the order of equal keys.
#include "lists/sort_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vp {
namespace {

// Checks the sort by the picks it makes rather than by a rearranged list. Rows become a PhoneList
// through listOf, and picks runs selection passes over it for a menu item until none remain,
// collecting 1-based positions. Odd items sort ascending by name, number or calls, and the even
// item after each sorts the same key descending.
struct Row {
    std::string name, number;
    int calls;
};

PhoneList listOf(const std::vector<Row>& rows) {
    PhoneList list;
    for (const Row& r : rows) {
        // Entries count from 1, so the count is raised before it is used as the index.
        PhoneEntry& e = list.entry(++list.entryCount);
        e.name = r.name;
        e.number = r.number;
        e.calls = static_cast<std::int16_t>(r.calls);
    }
    return list;
}

// The 1-based picks in order, as the passes make them.
std::vector<int> picks(const PhoneList& list, int item) {
    SelectionPasses passes(list, SortOrder::forItem(item));
    // The poll given here never asks to stop, so no pass is cut short.
    std::vector<int> out;
    while (passes.remaining() > 0) out.push_back(passes.nextPick([] { return false; }));
    return out;
}

TEST(SortOrder, EqualKeysKeepTheirListOrderInBothDirections) {
    PhoneList list = listOf({{"smith", "2", 5}, {"Adams", "1", 7}, {"SMITH", "2", 5}, {"Smith", "3", 7}});
    struct Case {
        int item;
        std::vector<int> expected;
    };
    // Descending is not ascending read backwards: item 5 gives 1, 3, 2, 4, and item 6 gives 2, 4,
    // 1, 3, with equal counts still in list order.
    const Case cases[] = {
        {1, {2, 1, 3, 4}},                     // names folded: adams, then the three smiths as listed
        {2, {1, 3, 4, 2}}, {3, {2, 1, 3, 4}},  // "2" twice, in list order
        {4, {4, 1, 3, 2}}, {5, {1, 3, 2, 4}},  // 5, 5, 7, 7
        {6, {2, 4, 1, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(picks(list, c.item), c.expected) << "item " << c.item;
}

TEST(SortOrder, NumbersSortByCharactersNotByValue) {
    PhoneList list = listOf({{"a", "9", 0}, {"b", "10", 0}, {"c", "(212) 555", 0}, {"d", "1", 0}, {"e", "1-800", 0}});
    EXPECT_EQ(picks(list, 3), (std::vector<int>{3, 4, 5, 2, 1}));  // "(" < "1" < "1-" < "10" < "9"
}

TEST(SortOrder, NumberKeysAreNotFolded) {
    PhoneList list = listOf({{"a", "b", 0}, {"b", "B", 0}});
    // Folding would make these keys equal and give 1, 2.
    EXPECT_EQ(picks(list, 3), (std::vector<int>{2, 1}));
}

TEST(SortOrder, CallCountsAtTheLimitsSortAsSignedNumbers) {
    PhoneList list = listOf({{"a", "", 32767}, {"b", "", 0}, {"c", "", -5}, {"d", "", 32766}});
    // Read as unsigned, -5 would be 65531 and come last.
    EXPECT_EQ(picks(list, 5), (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(picks(list, 6), (std::vector<int>{1, 4, 2, 3}));
}

TEST(SortOrder, EmptyNamesAndNumbersComeBeforeEveryOtherKey) {
    PhoneList list = listOf({{"b", "5", 0}, {"", "", 0}, {" ", " ", 0}, {"a", "!", 0}});
    EXPECT_EQ(picks(list, 1), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(picks(list, 3), (std::vector<int>{2, 3, 4, 1}));
    EXPECT_EQ(picks(list, 2), (std::vector<int>{1, 4, 3, 2}));
}

TEST(SortOrder, CharactersAboveAsciiSortAfterLettersAndOnlyAToZFold) {
    // The literal is split because the b would otherwise be read as another hex digit of the
    // escape.
    std::string accented =
        "\x8E"
        "ble";  // CP437 capital A with diaeresis
    PhoneList list = listOf({{accented, "", 0}, {"zed", "", 0}, {"ZAP", "", 0}});
    // 0x8E must compare as an unsigned byte; as a negative char it would come first.
    EXPECT_EQ(picks(list, 1), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(nameKey(accented + "XY"), accented + "xy");
}

TEST(SortOrder, ThePollStopsThePassAfterTheEntryItWasCalledFor) {
    PhoneList list = listOf({{"c", "", 0}, {"b", "", 0}, {"a", "", 0}});
    SelectionPasses passes(list, SortOrder::forItem(1));
    int polls = 0;
    // A stopped pass returns 0, which is no valid position, even though entries were already
    // compared.
    EXPECT_EQ(passes.nextPick([&] { return ++polls == 2; }), 0);
    EXPECT_EQ(polls, 2);
}

}  // namespace
}  // namespace vp
