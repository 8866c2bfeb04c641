/*
 * Runs PICKLIST against a console that plays a script: keys, wheel turns and mouse events are
 * queued with their times first, then the pick is called and works through them until one ends it.
 * A window has to be made before the pick, and PICKKEYS called again for each pick that needs keys
 * of its own, since its settings serve one pick. The string options and the position pos carry
 * state in and out, so a second pick goes on from what the first left there unless the test sets
 * them again. Results are checked as a code, a click count and screen cells.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "case_names.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "test_platform.h"
#include "ui/pick_session.h"

namespace vp::ui {
namespace {

// A window of 7 rows by 30 columns at row 5, column 10, single lines, no shadow, colour 31:
// the items stand on screen rows 6 to 10 (5 visible rows), marks in column 11, text from
// column 12, the right border in column 39 and the bottom border on row 11.
constexpr int kTop = 5, kLeft = 10, kWidth = 30, kRows = 7, kVisible = 5;
// Attribute bytes hold the background in the high hex digit and the foreground in the low one: 31
// is 0x1F, 15 on 1. The bar is 0x71, and the hot letter keeps foreground 14 on either background,
// 0x1E and 0x7E.
constexpr std::uint8_t kNormal = 31, kBar = 113, kHot = 30, kHotBar = 126;
// Code 16 stands in the mark column of a marked item and in the marks string handed in and out;
// typed as a key, it marks all items.
constexpr char kMarked = 16;

// Line-drawing characters take several bytes in UTF-8, so std::string(n, c) cannot repeat them.
// This appends the whole string n times and gives an empty one when n is 0 or less.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Counts from 1, so the number in an item's text equals pos.current when the bar is on it.
std::vector<std::string> numbered(int n, const std::string& stem = "Item ") {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i) v.push_back(stem + std::to_string(i));
    return v;
}

// Fixture with one scripted console, a window manager on it and a pick list on that. A test sets
// items, options, marks and pos, queues its input and calls pick; what the pick leaves in options
// and pos is there for the checks and for the next pick.
class PickTest : public ::testing::Test {
protected:
    void SetUp() override {
        p.patience = 5.0;
        wind.INITWIND(1, 1, 7, 0, 15);
        wind.INITMOUS(1);
    }
    // The colour stays fixed at 31 because kBar, kHot and kHotBar are worked out from it.
    void window(int rows = kRows, int width = kWidth, int border = 1) {
        wind.MAKEWIND(1, "", kTop, kLeft, width, rows, 31, border);
    }
    test::TestConsole& screen() { return p.screen(); }

    // Keys one after the other, 50 ms apart, from now on.
    void press(const std::vector<int>& keys) {
        // Times count from the console's present time, which has moved on after an earlier pick.
        // The whole script is queued before the pick begins, so unless something else ends the
        // pick, the last key has to be one that does.
        double t = p.now();
        for (int k : keys) screen().pressAt(t += 0.05, k);
    }
    // Calls PICKKEYS straight before PICKLIST because its settings are gone after one pick. The
    // items double as their own help texts, the mark colour is 0, and the result comes back as a
    // plain number, for example 13 for Enter and 27 for ESC.
    int pick(const std::string& keys, int count, int hotColour = 0, int scrollBars = 1) {
        this->keys = keys;
        kit.PICKKEYS(PickKeys::fromLetters(keys), marks, 0, 0);
        return code(kit.PICKLIST(items, items, "", count, options, pos, hotColour, scrollBars, 0));
    }
    int pick(const std::string& keys) { return pick(keys, static_cast<int>(items.size())); }
    // A running total for the console, not a count for the last pick; beeps and tones both count
    // as clicks.
    int clicks() { return p.screen().beeps + static_cast<int>(p.screen().tones.size()); }

    // Screen rows (window-relative) that show the bar.
    std::vector<int> barRows() {
        // Looks at the second text column, since the first may hold a hot letter, which has
        // kHotBar instead of kBar on the bar.
        std::vector<int> rows;
        for (int r = 1; r <= kVisible; ++r)
            if (p.screen().attr(kTop + r, kLeft + 3) == kBar) rows.push_back(r);
        return rows;
    }
    // Reads 26 columns by default: the width of 30 less two borders, the mark column and the
    // column before the right border.
    std::string rowText(int r, int length = kWidth - 4) { return p.screen().text(kTop + r, kLeft + 2, length); }
    // Gives one UTF-8 character for each visible row, top to bottom, so the result compares
    // directly with a picture of the scroll bar.
    std::string vBarColumn() {
        std::string s;
        for (int r = 1; r <= kVisible; ++r) s += p.screen().text(kTop + r, kLeft + kWidth - 1, 1);
        return s;
    }

    // The order matters: wind is built on p and kit on wind, and members are constructed in the
    // order of their declaration.
    test::TestPlatform p;
    WindowManager wind{p};
    PickList kit{wind};
    std::vector<std::string> items = numbered(20);
    std::string options, marks, keys;
    PickPosition pos;
};

// The list begins with item current on window row barRow; the want fields describe the state after
// the keys and a closing ESC.
struct MoveCase {
    const char* name;
    int count, current, barRow;
    std::vector<int> keys;
    int wantCurrent, wantBar, wantClicks;
};
// Google Test calls PrintTo to show a parameter in its messages; without it the struct would
// appear as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class PickMoves : public PickTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PickMoves, BarEndsWhereTheKeysTakeIt) {
    const MoveCase& c = GetParam();
    items = numbered(c.count);
    window();
    // The third value is the sideways offset, which counts from 1.
    pos = {c.current, c.barRow, 1};
    std::vector<int> k = c.keys;
    k.push_back(key::esc);
    press(k);
    EXPECT_EQ(pick("E"), 27);
    EXPECT_EQ(pos.current, c.wantCurrent);
    EXPECT_EQ(pos.barRow, c.wantBar);
    EXPECT_EQ(clicks(), c.wantClicks);
    // Exactly one row may have the bar, so a move that leaves the old row coloured fails here.
    EXPECT_EQ(barRows(), std::vector<int>{c.wantBar}) << screen().dump();
    // The number is padded to three characters, which tells item 1 from item 10: the first must be
    // followed by two blanks.
    EXPECT_EQ(rowText(c.wantBar, 8),
              "Item " + std::to_string(c.wantCurrent) + std::string(3 - std::to_string(c.wantCurrent).size(), ' '))
        << screen().dump();
}

using key::down, key::up, key::pgDn, key::pgUp, key::home;
// The top item of the page is current - barRow + 1. Six times Down from item 1 reaches row 5 at
// item 5 and then scrolls twice, which leaves items 3 to 7 on the page. PgUp from item 12 on row 2
// leaves the page 11 to 15 for 6 to 10 and stops on its first row.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickMoves,
    ::testing::Values(MoveCase{"DownWithinPage", 20, 1, 1, {down, down}, 3, 3, 0},
                      MoveCase{"DownPastPageScrollsOne", 20, 1, 1, {down, down, down, down, down, down}, 7, 5, 0},
                      MoveCase{"UpAboveRowOneScrolls", 20, 10, 1, {up}, 9, 1, 0},
                      MoveCase{"FittingListWrapsUp", 3, 1, 1, {up}, 3, 3, 0},
                      MoveCase{"FittingListWrapsDown", 3, 3, 3, {down}, 1, 1, 0},
                      MoveCase{"LongListUpOnFirstClicks", 20, 1, 1, {up}, 1, 1, 1},
                      MoveCase{"LongListDownOnLastClicks", 20, 20, 5, {down}, 20, 5, 1},
                      MoveCase{"PgDnGoesToNextPageLastRow", 20, 1, 1, {pgDn}, 10, 5, 0},
                      MoveCase{"PgDnOnLastPage", 20, 18, 3, {pgDn}, 20, 5, 0},
                      MoveCase{"PgDnInFittingList", 4, 2, 2, {pgDn}, 4, 4, 0},
                      MoveCase{"PgUpToPreviousPageFirstRow", 20, 12, 2, {pgUp}, 6, 1, 0},
                      MoveCase{"PgUpOnFirstPage", 20, 3, 3, {pgUp}, 1, 1, 0},
                      MoveCase{"PgUpOnFirstItemClicks", 20, 1, 1, {pgUp}, 1, 1, 1},
                      MoveCase{"EndGoesToLastItem", 20, 1, 1, {key::end}, 20, 5, 0},
                      MoveCase{"HomeGoesToFirstItem", 20, 17, 4, {home}, 1, 1, 0},
                      MoveCase{"OneItemEveryMoveClicks", 1, 1, 1, {down, up, pgDn, pgUp, home, key::end}, 1, 1, 6},
                      MoveCase{"UnknownExtendedKeyClicks", 20, 1, 1, {key::ctrlEnd}, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The wheel: three items a notch through a list longer than its window, one through a
// list that fits; held within the list, never wrapping, never a click.
struct WheelCase {
    const char* name;
    int count, current, barRow;
    std::vector<int> notches;  // one wheel event each, 50 ms apart
    int wantCurrent, wantBar;
};
void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.name; }

class PickWheel : public PickTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(PickWheel, TheWheelMovesTheBar) {
    const WheelCase& c = GetParam();
    items = numbered(c.count);
    window();
    pos = {c.current, c.barRow, 1};
    double t = p.now();
    for (int n : c.notches) screen().wheelAt(t += 0.05, n);
    screen().pressAt(t + 0.05, key::esc);
    EXPECT_EQ(pick("E"), 27);
    EXPECT_EQ(pos.current, c.wantCurrent);
    EXPECT_EQ(pos.barRow, c.wantBar);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(barRows(), std::vector<int>{c.wantBar}) << screen().dump();
}

// Two notches from item 1 give 4 and then 7; the bar is held on row 5 while the page scrolls to
// items 3 to 7. The turn of -2 takes item 10 to 4, above the old page top 8, so item 4 becomes row
// 1. From 19 a notch would reach 22 and is held at 20.
INSTANTIATE_TEST_SUITE_P(Notches, PickWheel,
                         ::testing::Values(WheelCase{"DownThreeInALongList", 20, 1, 1, {1}, 4, 4},
                                           WheelCase{"TwoNotchesScrollThePage", 20, 1, 1, {1, 1}, 7, 5},
                                           WheelCase{"ATurnOfTwoAtOnce", 20, 10, 3, {-2}, 4, 1},
                                           WheelCase{"UpOnTheFirstStays", 20, 1, 1, {-1}, 1, 1},
                                           WheelCase{"DownNearTheEndStopsAtTheLast", 20, 19, 4, {1}, 20, 5},
                                           WheelCase{"OneANotchInAFittingList", 4, 1, 1, {1}, 2, 2},
                                           WheelCase{"NoWrapInAFittingList", 4, 4, 4, {1}, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    int count, current, barRow;
    int wantCurrent, wantBar;
};
std::string describe(const StartCase& c) {
    return "count " + std::to_string(c.count) + ", current " + std::to_string(c.current) + ", bar row " +
           std::to_string(c.barRow);
}
void PrintTo(const StartCase& c, std::ostream* os) { *os << describe(c); }

class PickStart : public PickTest, public ::testing::WithParamInterface<StartCase> {};

// Option V draws the list and returns 0 at once, so pos shows the placement itself, with no key
// having moved the bar. Without M no marks are handed back, and options has to return as it was
// given.
TEST_P(PickStart, PlacesTheBarSoThePageIsFull) {
    const StartCase& c = GetParam();
    items = numbered(c.count);
    window();
    pos = {c.current, c.barRow, 1};
    options = "V";
    EXPECT_EQ(pick("E"), 0);
    EXPECT_EQ(pos.current, c.wantCurrent);
    EXPECT_EQ(pos.barRow, c.wantBar);
    EXPECT_EQ(options, "V");
}

// The page top would be current - barRow + 1. For item 19 on row 1 that is 19 and leaves three
// rows empty, so the top goes back to 16, the last full page, and 19 falls on row 4. For item 4 on
// row 5 it is 0, so the top becomes 1 and the bar goes to row 4.
INSTANTIATE_TEST_SUITE_P(Positions, PickStart,
                         ::testing::Values(StartCase{20, 0, 3, 1, 1},    // current 0: item 1 on row 1
                                           StartCase{20, 21, 3, 1, 1},   // above count: the same
                                           StartCase{4, 3, 1, 3, 3},     // all fit: bar on the item's row
                                           StartCase{20, 19, 1, 19, 4},  // page ends with the last item
                                           StartCase{20, 10, 9, 10, 1},  // bar row out of range
                                           StartCase{20, 4, 5, 4, 4},    // never above item 1
                                           StartCase{6, 2, 5, 2, 2}),    // short page and a high bar row
                         vp::test::CaseName());

// An ESC waits in the queue, yet the result is 0 and not 27: with V the pick returns before it
// takes any input.
TEST_F(PickTest, ViewDrawsTheListWithItsBarAndReturnsAtOnce) {
    window();
    options = "V";
    pos = {2, 2, 1};
    press({key::esc});
    EXPECT_EQ(pick("E"), 0);
    EXPECT_EQ(barRows(), std::vector<int>{2}) << screen().dump();
    EXPECT_EQ(rowText(5, 6), "Item 5");
    EXPECT_EQ(p.idles, 0) << "the pick waited for input";
}

TEST_F(PickTest, ViewWithNoBarOptionDrawsNoBar) {
    window();
    options = "VL";
    EXPECT_EQ(pick("E"), 0);
    EXPECT_TRUE(barRows().empty()) << screen().dump();
}

// Hot letters A, B, D (from "Abcd@efg"), A, C; each row types its letters from item 1.
struct SearchCase {
    std::string typed;
    int wantCurrent, wantClicks;
};
std::string describe(const SearchCase& c) { return "typed " + c.typed; }
void PrintTo(const SearchCase& c, std::ostream* os) { *os << describe(c); }

class PickSearch : public PickTest, public ::testing::WithParamInterface<SearchCase> {};

// The hot colour 14 makes the letter before the @ count, so Abcd@efg answers to d and not to a.
// The search begins behind the current item and goes round: from item 1 an a leads to 4, a second
// one back to 1, a third to 4 again. A letter without a match clicks and leaves the bar.
TEST_P(PickSearch, TypedLetterMovesToTheNextItemWithThatHotLetter) {
    items = {"Alpha", "Bravo", "Abcd@efg", "alpine", "Charlie"};
    window();
    std::vector<int> k(GetParam().typed.begin(), GetParam().typed.end());
    k.push_back(key::esc);
    press(k);
    EXPECT_EQ(pick("E", 5, 14), 27);
    EXPECT_EQ(pos.current, GetParam().wantCurrent);
    EXPECT_EQ(clicks(), GetParam().wantClicks);
}

INSTANTIATE_TEST_SUITE_P(Letters, PickSearch,
                         ::testing::Values(SearchCase{"a", 4, 0}, SearchCase{"aa", 1, 0}, SearchCase{"aaa", 4, 0},
                                           SearchCase{"A", 4, 0}, SearchCase{"d", 3, 0}, SearchCase{"c", 5, 0},
                                           SearchCase{"z", 1, 1}, SearchCase{"e", 1, 1}),
                         vp::test::CaseName());

// Reads eight cells where the shown text has seven characters, so the blank at the end proves that
// the row closed up over the @. The d is the fourth character, hence the column kLeft + 2 + 3.
TEST_F(PickTest, AtSignMakesThePreviousCharacterHotAndIsNotShown) {
    items = {"Alpha", "Abcd@efg", "Charlie"};
    window();
    options = "V";
    pick("E", 3, 14);
    EXPECT_EQ(rowText(2, 8), "Abcdefg ") << screen().dump();
    EXPECT_EQ(screen().attr(kTop + 2, kLeft + 2 + 3), kHot) << "d is the hot letter";
    EXPECT_EQ(screen().attr(kTop + 2, kLeft + 2), kNormal);
    EXPECT_EQ(screen().attr(kTop + 1, kLeft + 2), kHotBar) << "A of the current item";
    EXPECT_EQ(screen().attr(kTop + 1, kLeft + 3), kBar);
    EXPECT_EQ(screen().attr(kTop + 3, kLeft + 2), kHot);
}

// With hot colour 0 the @ is ordinary text and stays on the screen, and c finds Charlie by its
// first character.
TEST_F(PickTest, WithoutHotColourNothingIsColouredAndTheFirstLetterSearches) {
    items = {"Alpha", "Abcd@efg", "Charlie"};
    window();
    press({'c', key::esc});
    pick("E", 3, 0);
    EXPECT_EQ(pos.current, 3);
    EXPECT_EQ(rowText(2, 8), "Abcd@efg");
    EXPECT_EQ(screen().attr(kTop + 2, kLeft + 2), kNormal);
}

// The search takes in the current item itself, so a typed on Alpha finds item 1. The match ends
// the pick with 13, which is why no ESC follows in the script.
TEST_F(PickTest, OptionASearchesFromTheCurrentItemAndEndsThePick) {
    items = {"Alpha", "Bravo", "Charlie"};
    window();
    options = "A";
    press({'a'});
    EXPECT_EQ(pick("E", 3, 14), 13);
    EXPECT_EQ(pos.current, 1);
}

// The item has 17 + 10 = 27 characters with the @ and 26 without it, as many as there are text
// columns. Nothing is left to scroll to: Right only clicks, hOffset stays 1 and the bottom border
// keeps its plain line instead of a scroll bar.
TEST_F(PickTest, HotListWithAFullLengthAtItemDoesNotScrollSideways) {
    items = numbered(3);
    items[1] = std::string(17, 'k') + "Lon@g name";  // width - 3 with the "@"
    window();
    press({key::right, key::esc});
    pick("E", 3, 14);
    EXPECT_EQ(pos.hOffset, 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(screen().text(kTop + kRows - 1, kLeft, 3), "└──") << screen().dump();
    EXPECT_EQ(rowText(2), std::string(17, 'k') + "Long name") << screen().dump();
}

TEST_F(PickTest, SeparatorsAreDrawnAsDividersAndSkipped) {
    items = {"Open", "-", "Close", "-", "Quit"};
    wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 9, 31, 1);  // 7 visible rows
    press({down, down, up, key::esc});
    pick("E", 5, 14, 0);
    // The divider runs over both borders, 30 cells with its two joints, so it is read from kLeft
    // and not from the text column.
    EXPECT_EQ(screen().text(kTop + 2, kLeft, kWidth), "├" + repeat("─", kWidth - 2) + "┤") << screen().dump();
    EXPECT_EQ(pos.current, 3);  // 1 -> 3 -> 5 -> 3
}

// Marking with "M": each row is the keys pressed on a 4-item list from item 1, then ESC.
struct MarkCase {
    const char* name;
    std::string pickKeys;
    std::vector<int> keys;
    std::string wantMarks;  // handed back in options
    int wantCurrent, wantClicks;
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class PickMarks : public PickTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(PickMarks, MarksAreSetDrawnAndHandedBack) {
    const MarkCase& c = GetParam();
    items = numbered(4);
    window();
    // This string is M going in and the marks coming out: one character for each item, or nothing
    // when no item is marked.
    options = "M";
    std::vector<int> k = c.keys;
    k.push_back(key::esc);
    press(k);
    pick(c.pickKeys);
    EXPECT_EQ(options, c.wantMarks);
    EXPECT_EQ(pos.current, c.wantCurrent);
    EXPECT_EQ(clicks(), c.wantClicks);
    // An empty result still means four blank cells in the mark column, so they are spelled out
    // before the cells are compared.
    std::string shown = c.wantMarks.empty() ? std::string(4, ' ') : c.wantMarks;
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(screen().at(kTop + i, kLeft + 1).ch, static_cast<std::uint8_t>(shown[static_cast<size_t>(i - 1)]))
            << "item " << i << "\n"
            << screen().dump();
}

const std::string M(1, kMarked);
// Plus and Ins mark and then move down; minus moves down after unmarking too, so plus, Up, minus
// ends on item 2. On the last item the mark is set, but the move fails with a click. Space marks
// all items while one is unmarked, otherwise it clears them all, and it clicks each time.
INSTANTIATE_TEST_SUITE_P(
    Keys, PickMarks,
    ::testing::Values(MarkCase{"PlusMarksAndMovesDown", "E", {'+'}, M + "   ", 2, 0},
                      MarkCase{"InsMarksLikePlus", "E", {key::ins, key::ins}, M + M + "  ", 3, 0},
                      MarkCase{"PlusOnLastItemStaysAndClicks", "E", {key::end, '+'}, "   " + M, 4, 1},
                      MarkCase{"PlusOnMarkedItemStillMoves", "E", {'+', up, '+'}, M + "   ", 2, 0},
                      MarkCase{"MinusUnmarks", "E", {'+', up, '-'}, "", 2, 0},
                      MarkCase{"DelUnmarks", "E", {key::ins, up, key::del}, "", 2, 0},
                      MarkCase{"SpaceMarksAllWhenAnyIsUnmarked", "E", {'+', ' '}, M + M + M + M, 2, 1},
                      MarkCase{"SpaceTwiceUnmarksAll", "E", {' ', ' '}, "", 1, 2},
                      MarkCase{"Code16MarksAll", "E", {kMarked}, M + M + M + M, 1, 1},
                      MarkCase{"WithDKeyInsNeitherMarksNorEnds", "ED", {key::ins}, "", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickTest, InsWithIKeyEndsWithoutMarking) {
    items = numbered(4);
    window();
    options = "M";
    press({key::ins});
    EXPECT_EQ(pick("EI"), 40);
    EXPECT_EQ(options, "");
}

TEST_F(PickTest, MarksOfTheWrongLengthStartBlank) {
    items = numbered(4);
    window();
    options = "M";
    // Two marks for four items do not match the count, so they are dropped as a whole and not
    // applied to the first two items.
    marks = M + M;
    press({key::esc});
    pick("E");
    EXPECT_EQ(options, "");
    marks = M + " " + M + " ";
    // Has to be set again: the pick before wrote its marks over options, and without M in it none
    // would be handed back.
    options = "M";
    press({key::esc});
    pick("E");
    EXPECT_EQ(options, marks);
}

TEST_F(PickTest, PickKeysLastOnlyForOnePick) {
    items = numbered(4);
    window();
    // The character 0 names F10, so the first pick ends with 10. In the second one F10 only
    // clicks, and Enter has to end it.
    kit.PICKKEYS(PickKeys::fromLetters("0"), "", 0, 0);
    press({key::f10});
    EXPECT_EQ(code(kit.PICKLIST(items, items, "", 4, options, pos, 0, 1, 0)), 10);
    press({key::f10, key::enter});  // the next pick without PICKKEYS has "ER"
    EXPECT_EQ(code(kit.PICKLIST(items, items, "", 4, options, pos, 0, 1, 0)), 13);
    EXPECT_EQ(clicks(), 1);
}

// The letter codes and the named keys say the same, whatever the case or order; the button
// row reads the letters back.
TEST(PickKeyLetters, NamedKeysAndLettersAgree) {
    EXPECT_EQ(PickKeys::fromLetters("ERMC"), menuKeys);
    // Lower case reads like upper case, and the digits are function keys, with 0 for F10. There is
    // no e among the letters, so ESC is not in the set.
    EXPECT_EQ(PickKeys::fromLetters("r13567890mct"), (PickKeys{.enter = true,
                                                               .tab = true,
                                                               .mouseRelease = true,
                                                               .doubleClick = true,
                                                               .function = functionKeys({1, 3, 5, 6, 7, 8, 9, 10})}));
    EXPECT_TRUE(PickKeys::fromLetters("zq").none()) << "unknown letters name no key";
    for (const char* letters : {"", "E05MC", "XEM", "EOA", "EDI", "R13567890MCT", "1234567890"}) {
        PickKeys keys = PickKeys::fromLetters(letters);
        EXPECT_EQ(PickKeys::fromLetters(keys.letters()), keys) << letters;
        // The round trip shows that the set survives, and the equal length that letters() neither
        // drops nor repeats a key.
        EXPECT_EQ(keys.letters().size(), std::string(letters).size()) << letters;
    }
}

// What the callers' key sets do with each key: result, or 0 when the key only clicks
// and the terminator ends the pick.
struct KeySetCase {
    std::string keys;
    int key;
    int wantResult;
};
std::string describe(const KeySetCase& c) {
    return "keys " + (c.keys.empty() ? "none" : c.keys) + " " + vp::test::keyWord(c.key);
}
void PrintTo(const KeySetCase& c, std::ostream* os) { *os << describe(c); }

class PickKeySets : public PickTest, public ::testing::WithParamInterface<KeySetCase> {};

TEST_P(PickKeySets, KeysEndThePickOrClick) {
    const KeySetCase& c = GetParam();
    window();
    // The set with a 3 in it has no ESC and is closed with F3, the others with ESC. The key under
    // test goes first: if it only clicks, the terminator gives the result; if it ends the pick,
    // the terminator stays unread.
    int terminator = c.keys.find('3') != std::string::npos ? key::f(3) : key::esc;
    int terminated = terminator == key::esc ? 27 : 3;
    press({c.key, terminator});
    int result = pick(c.keys, 20, 14);
    if (c.wantResult == 0) {
        EXPECT_EQ(result, terminated);
        EXPECT_EQ(clicks(), 1);
    } else {
        EXPECT_EQ(result, c.wantResult);
        EXPECT_EQ(clicks(), 0);
    }
}

// A set that names no key falls back to Enter and ESC, as the empty one and zq show. With the
// letter A, Left and Right end the pick with 14 and 15, the same codes that Shift-Tab and Tab give
// with T.
INSTANTIATE_TEST_SUITE_P(
    Callers, PickKeySets,
    ::testing::Values(KeySetCase{"E05MC", key::enter, 0}, KeySetCase{"E05MC", key::f(5), 5},
                      KeySetCase{"E05MC", key::f10, 10}, KeySetCase{"E05MC", key::esc, 27},
                      KeySetCase{"E05MC", key::f1, 0}, KeySetCase{"R13567890MCT", key::tab, 15},
                      KeySetCase{"R13567890MCT", key::shiftTab, 14}, KeySetCase{"R13567890MCT", key::f(2), 0},
                      KeySetCase{"R13567890MCT", key::f(4), 0}, KeySetCase{"R13567890MCT", key::enter, 13},
                      KeySetCase{"R13567890MCT", key::f1, 1}, KeySetCase{"R13567890MCT", key::f(6), 6},
                      KeySetCase{"R13567890MCT", key::esc, 0}, KeySetCase{"ERMC", key::enter, 13},
                      KeySetCase{"ERMC", key::tab, 0}, KeySetCase{"ERMC", key::f1, 0}, KeySetCase{"", key::enter, 13},
                      KeySetCase{"zq", key::esc, 27}, KeySetCase{"ea", key::left, 14},
                      KeySetCase{"ea", key::right, 15}),
    vp::test::CaseName());

struct FormCase {
    int current;
    int key;
    int wantResult;
};
std::string describe(const FormCase& c) { return "item " + std::to_string(c.current) + " " + vp::test::keyWord(c.key); }
void PrintTo(const FormCase& c, std::ostream* os) { *os << describe(c); }

class PickForm : public PickTest, public ::testing::WithParamInterface<FormCase> {};

// With X among the keys, leaving the list ends the pick with a code for the way out, so no ESC is
// queued. Up and Down are tried on the first and the last item, the page keys, Home and End from
// item 2 in the middle.
TEST_P(PickForm, MovingPastAnEdgeEndsThePick) {
    const FormCase& c = GetParam();
    items = numbered(4);
    window();
    options = "M";
    pos = {c.current, c.current, 1};
    press({c.key});
    EXPECT_EQ(pick("X", 4), c.wantResult);
}

INSTANTIATE_TEST_SUITE_P(Edges, PickForm,
                         ::testing::Values(FormCase{1, up, 16}, FormCase{4, down, 19}, FormCase{2, pgUp, 11},
                                           FormCase{2, pgDn, 12}, FormCase{2, home, 30}, FormCase{2, key::end, 35},
                                           FormCase{2, '+', 50}, FormCase{2, key::ins, 50}),
                         vp::test::CaseName());

// Item 1 is marked at first, so minus changes something and ends the pick with 55. For the second
// pick all marks are blank: wherever the bar stands, minus only clicks and ESC has to end it.
TEST_F(PickTest, FormModeUnmarkEndsOnlyWhenTheMarkChanged) {
    items = numbered(4);
    window();
    options = "M";
    marks = M + "   ";
    press({'-'});
    EXPECT_EQ(pick("X"), 55);
    marks = "    ";
    options = "M";
    press({'-', key::esc});
    EXPECT_EQ(pick("XE"), 27);
    EXPECT_EQ(clicks(), 1);
}

// Thumb row: floor((current - 1) * (visible - 3) / (count - 1) + 2.5).
struct ThumbCase {
    int current;
    std::string column;  // rows 1..5 of the right border
};
std::string describe(const ThumbCase& c) { return "current " + std::to_string(c.current); }
void PrintTo(const ThumbCase& c, std::ostream* os) { *os << describe(c); }

class PickThumbs : public PickTest, public ::testing::WithParamInterface<ThumbCase> {};

TEST_P(PickThumbs, VerticalThumbFollowsTheCurrentItem) {
    window();
    pos = {GetParam().current, 1, 1};
    options = "V";
    pick("E");
    EXPECT_EQ(vBarColumn(), GetParam().column) << screen().dump();
}

// With 20 items and 5 rows the thumb row is floor((current - 1) * 2 / 19 + 2.5): item 15 gives
// 1.47 + 2.5 = 3.97, row 3, and item 16 gives 1.58 + 2.5 = 4.08, row 4. Rows 1 and 5 hold the
// arrows, so the thumb keeps to rows 2 to 4.
INSTANTIATE_TEST_SUITE_P(Rows, PickThumbs,
                         ::testing::Values(ThumbCase{1, "↑▓░░↓"}, ThumbCase{10, "↑░▓░↓"}, ThumbCase{11, "↑░▓░↓"},
                                           ThumbCase{15, "↑░▓░↓"}, ThumbCase{16, "↑░░▓↓"}, ThumbCase{20, "↑░░▓↓"}),
                         vp::test::CaseName());

// End takes the thumb from row 2 to row 4; one left behind would show as a second thumb in the
// column.
TEST_F(PickTest, ThumbMovesAndTheOldCellIsTrackAgain) {
    window();
    press({key::end, key::esc});
    pick("E");
    EXPECT_EQ(vBarColumn(), "↑░░▓↓");
}

// For a single item count - 1 is 0 and the thumb formula has no value, so the border has to stay
// plain.
TEST_F(PickTest, OneItemShowsNoVerticalBar) {
    items = numbered(1);
    window();
    options = "V";
    pick("E");
    EXPECT_EQ(vBarColumn(), "│││││") << screen().dump();
}

TEST_F(PickTest, WideItemsScrollSidewaysWithAHorizontalThumb) {
    items = numbered(3, std::string(30, 'x') + "-wide-text-");  // 42 characters
    // The bar stands on this short item throughout, so the sideways limit must come from the
    // widest item and not from the current one.
    items[0] = "Short";
    window();
    int bottom = kTop + kRows - 1;
    press({key::right, key::right, key::esc});
    pick("E");
    EXPECT_EQ(pos.hOffset, 3);
    EXPECT_EQ(rowText(2, 26), std::string(28, 'x').substr(0, 26));
    // largest offset 42 - 30 + 5 = 17: thumb at floor(2 * 25 / 16 + 2.5) = 5
    EXPECT_EQ(screen().text(bottom, kLeft + 1, 28), "←░░░▓" + repeat("░", 22) + "→") << screen().dump();
}

TEST_F(PickTest, TabScrollsFourteenColumnsWhenNotAPickKey) {
    items = numbered(3, std::string(50, 'x'));
    window();
    press({key::tab, key::tab, key::shiftTab, key::esc});
    pick("E");
    EXPECT_EQ(pos.hOffset, 12);  // 15, then held at the largest offset 51 - 30 + 5 = 26, then 12
}

// Mouse: presses and releases at given times, on screen cells.
class PickMouse : public PickTest {
protected:
    // The length of a PC timer tick, about 55 ms or 18.2 ticks a second. Double clicks and held
    // buttons are counted in these ticks.
    static constexpr double kTickSeconds = 65536.0 / 1193182.0;
    // The middle of the tick that comes `ticks` after the current one.
    double midTick(int ticks) const {
        // Ticks are counted on a scale that is 36000 seconds ahead of p.now(), so the offset is
        // added before rounding down and taken away again at the end. The middle of a tick is half
        // a tick from either border, so rounding cannot move an event into the next one.
        double since = 36000.0 + p.now();
        double tick = std::floor(since / kTickSeconds) + ticks;
        return (tick + 0.5) * kTickSeconds - 36000.0;
    }
    // The time given is that of the release, which is what ends a pick or counts towards a double
    // click. The press comes 20 ms earlier, still within the same tick when the release is in the
    // middle of one.
    void click(double at, int row, int col) {
        screen().mouseAt(at - 0.02, row, col, true);
        screen().mouseAt(at, row, col, false);
    }
};

// The keys have M but no C, so one release is enough, and it ends the pick with the same 13 as
// Enter.
TEST_F(PickMouse, ReleaseOverAnItemEndsWithoutDoubleClick) {
    window();
    click(p.now() + 0.1, kTop + 3, kLeft + 5);
    EXPECT_EQ(pick("EM"), 13);
    EXPECT_EQ(pos.current, 3);
}

struct DoubleClickCase {
    int ticksApart;
    int secondRow;
    int wantResult;
};
std::string describe(const DoubleClickCase& c) {
    return std::to_string(c.ticksApart) + " ticks apart, second on row " + std::to_string(c.secondRow);
}
void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << describe(c); }

class PickDoubleClick : public PickMouse, public ::testing::WithParamInterface<DoubleClickCase> {};

// With C among the keys a single release does not end the pick. Nine ticks between two releases
// still make a double click, ten do not, nor does a second release on another item; then the ESC
// at tick 40, later than both, gives 27.
TEST_P(PickDoubleClick, TwoReleasesOnOneItemWithinNineTicksEnd) {
    const DoubleClickCase& c = GetParam();
    window();
    click(midTick(4), kTop + 2, kLeft + 5);
    click(midTick(4 + c.ticksApart), kTop + c.secondRow, kLeft + 5);
    screen().pressAt(midTick(40), key::esc);
    EXPECT_EQ(pick("ERMC"), c.wantResult);
    EXPECT_EQ(clicks(), 0) << "mouse actions never click";
}

INSTANTIATE_TEST_SUITE_P(Ticks, PickDoubleClick,
                         ::testing::Values(DoubleClickCase{9, 2, 13}, DoubleClickCase{10, 2, 27},
                                           DoubleClickCase{3, 3, 27}, DoubleClickCase{1, 2, 13}),
                         vp::test::CaseName());

// The two releases on item 2 are 4 ticks apart, well within nine, so only the click between them
// can keep them from ending the pick.
TEST_F(PickMouse, ClickOnAnEmptyRowForgetsTheLastClick) {
    items = numbered(3);
    window();
    click(midTick(2), kTop + 2, kLeft + 5);
    click(midTick(4), kTop + 5, kLeft + 5);  // below the last item
    click(midTick(6), kTop + 2, kLeft + 5);
    screen().pressAt(midTick(30), key::esc);
    EXPECT_EQ(pick("ERMC"), 27);
}

// The button stays down while the pointer goes from item 1 to item 4, so the release ends the pick
// where the pointer is then, not where the button was pressed.
TEST_F(PickMouse, DraggingMovesTheBarWithThePointer) {
    window();
    double t = p.now();
    screen().mouseAt(t + 0.1, kTop + 1, kLeft + 5, true);
    screen().mouseAt(t + 0.2, kTop + 4, kLeft + 5, true);
    screen().mouseAt(t + 0.3, kTop + 4, kLeft + 5, false);
    EXPECT_EQ(pick("EM"), 13);
    EXPECT_EQ(pos.current, 4);
}

// Held from tick 1 to tick 21, the arrow makes about 20 steps from item 1 to item 21; the checks
// allow one step more or less.
TEST_F(PickMouse, HoldingTheDownArrowStepsOncePerTick) {
    items = numbered(100);
    window();
    screen().mouseAt(midTick(1), kTop + kVisible, kLeft + kWidth - 1, true);
    screen().mouseAt(midTick(21), kTop + kVisible, kLeft + kWidth - 1, false);
    screen().pressAt(midTick(25), key::esc);
    EXPECT_EQ(pick("E"), 27);
    EXPECT_GE(pos.current, 20);
    EXPECT_LE(pos.current, 22);
}

TEST_F(PickMouse, TrackPagesUntilTheThumbReachesThePointer) {
    items = numbered(100);
    wind.MAKEWIND(1, "", 5, 10, 30, 14, 31, 1);  // 12 visible rows, thumb rows 2..11
    screen().mouseAt(midTick(1), 5 + 8, 10 + 29, true);
    // The release comes long after the paging has to have stopped, so it is the thumb that ends
    // it. One more page would go to item 84 and thumb row floor(83 * 9 / 99 + 2.5) = 10, past the
    // pointer on row 8.
    screen().mouseAt(midTick(80), 5 + 8, 10 + 29, false);
    screen().pressAt(midTick(82), key::esc);
    EXPECT_EQ(pick("E"), 27);
    // Pages of 23, then 12 each: the thumb goes 4, 5, 6, 7, 8 and the next page would pass row 8.
    EXPECT_EQ(pos.current, 72) << screen().dump();
    EXPECT_EQ(screen().text(5 + 8, 39, 1), "▓");
}

// The list fits its window, where the Up key on item 1 would go round to item 3. The frame has to
// stay on item 1, and without a click.
TEST_F(PickMouse, FrameActsAsArrowKeysWithoutWrapping) {
    items = numbered(3);
    window();
    screen().mouseAt(midTick(1), kTop, kLeft + 5, true);  // top frame: Up on item 1
    screen().mouseAt(midTick(3), kTop, kLeft + 5, false);
    screen().pressAt(midTick(5), key::esc);
    EXPECT_EQ(pick("E"), 27);
    EXPECT_EQ(pos.current, 1);
    EXPECT_EQ(clicks(), 0);
}

// Where the button went down decides what the pointer does: pressed in the list, it treats the
// horizontal bar as plain frame. The press is on item 2, and six ticks on the bottom row must
// bring the bar at least to item 6, past the five items of the first page.
TEST_F(PickMouse, DragFromTheListOntoTheBarActsAsTheFrame) {
    items = numbered(40, std::string(40, 'v'));
    window();
    int bottom = kTop + kRows - 1;
    screen().mouseAt(midTick(1), kTop + 2, kLeft + 5, true);
    screen().mouseAt(midTick(2), bottom, kLeft + 20, true);  // onto the horizontal track
    screen().mouseAt(midTick(8), bottom, kLeft + 20, false);
    screen().pressAt(midTick(10), key::esc);
    EXPECT_EQ(pick("E"), 27);
    EXPECT_EQ(pos.hOffset, 1) << "the track did not scroll";
    EXPECT_GE(pos.current, 6) << "the bottom frame moved down";
}

TEST_F(PickMouse, HorizontalTrackScrollsUntilTheThumbNearsThePointer) {
    items = numbered(3, std::string(100, 'h'));  // largest offset 101 - 30 + 5 = 76
    window();
    int bottom = kTop + kRows - 1;
    screen().mouseAt(midTick(1), bottom, kLeft + 15, true);
    // Held for 59 ticks, far longer than two steps of 14 columns need, so the thumb rule and not
    // the release settles the offset.
    screen().mouseAt(midTick(60), bottom, kLeft + 15, false);
    screen().pressAt(midTick(62), key::esc);
    EXPECT_EQ(pick("E"), 27);
    // Thumb column floor((offset - 1) * 25 / 75 + 2.5): offsets 15, 29, 43 give 7, 11, 16;
    // the step to 43 would put it past column 15, so it stops at 29.
    EXPECT_EQ(pos.hOffset, 29);
}

// Cell 2, 2 lies above and to the left of the window. The release there gives 200 and leaves the
// bar on its row.
TEST_F(PickMouse, ClickOutsideEndsWithOKey) {
    window();
    click(p.now() + 0.1, 2, 2);
    EXPECT_EQ(pick("EO"), 200);
    EXPECT_EQ(barRows(), std::vector<int>{1});
}

TEST_F(PickTest, MisuseStopsWithTheKitErrors) {
    // Gives the code of the KitError that the call throws, or 0 when it throws nothing, so that a
    // valid call can be checked in the same way. Another kind of exception passes through and
    // fails the test.
    auto errorOf = [&](auto&& run) {
        try {
            run();
        } catch (const KitError& e) {
            return e.code;
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { pick("E"); }), 1) << "no active window";
    window();
    // The array holds 20 items, so a count of 21 asks for one that is not there.
    EXPECT_EQ(errorOf([&] { pick("E", 21); }), 13);
    std::vector<std::string> fromTwo = numbered(5);
    EXPECT_EQ(errorOf([&] { kit.PICKLIST(TextArray(fromTwo, 2), {}, "", 3, options, pos, 0, 1, 0); }), 13);
    EXPECT_EQ(errorOf([&] { pick("E", 0); }), 14);
    EXPECT_EQ(errorOf([&] { pick("X", 6); }), 14) << "form mode needs every item on the page";
    // With a hot colour the shown text may have 26 characters at most: these 27 give error 16,
    // while 26 and an @ are accepted below.
    items[3] = std::string(27, 'y');
    EXPECT_EQ(errorOf([&] { pick("E", 20, 14); }), 16);
    items[3] = std::string(26, 'y') + "@";  // the caller's to keep short
    // No keys are queued in this test, so the call that raises no error needs V to return by
    // itself.
    options = "V";
    EXPECT_EQ(errorOf([&] { pick("E", 20, 14); }), 0);
    wind.DROPWIND(1);
    wind.MAKEWIND(1, "", 5, 10, 30, 6, 31, 1);
    EXPECT_EQ(errorOf([&] { kit.PICKLIST(items, items, "", 20, options, pos, 0, 1, 1); }), 15) << "box of 2 rows";
    wind.DROPWIND(1);
    wind.MAKEWIND(1, "", 5, 10, 4, 7, 31, 1);
    EXPECT_EQ(errorOf([&] { pick("E"); }), 15);
}

TEST_F(PickTest, HelpOfTheCurrentItemGoesOnTheInfoLine) {
    window();
    wind.SETINFO(25, 1, 80, 31);
    // Two texts serve twenty items, so the help may be shorter than the list. On the way to item 3
    // the bar passes item 2, whose text has to be blanked and not left standing.
    std::vector<std::string> help = {"first help", "second help"};
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 0, 0);
    press({down, down, key::esc});
    kit.PICKLIST(items, help, "", 20, options, pos, 0, 1, 0);
    EXPECT_EQ(screen().text(25, 1, 12), std::string(12, ' ')) << "no help for item 3";
    pos = {2, 2, 1};
    options = "V";
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 0, 0);
    kit.PICKLIST(items, help, "", 20, options, pos, 0, 1, 0);
    EXPECT_EQ(screen().text(25, 1, 12), "second help ");
}

TEST_F(PickTest, MovingTheBarOneRowRewritesOnlyTwoRowsAndTheThumb) {
    window();
    options = "V";
    pick("E");
    // Takes the 25 by 80 cells row by row, so the cell at r, c is found again at index (r - 1) *
    // 80 + c - 1.
    std::vector<Cell> snapshot;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) snapshot.push_back(screen().at(r, c));
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 0, 1);
    options.clear();
    press({down, key::esc});
    kit.PICKLIST(items, items, "", 20, options, pos, 0, 1, 0);
    // Collects the rows with a changed cell; a change in the scroll bar column goes in as a
    // negative number. None of those is expected: item 2 gives thumb row floor(1 * 2 / 19 + 2.5) =
    // 2, the same as item 1.
    std::set<int> rows;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!(screen().at(r, c) == snapshot[static_cast<size_t>((r - 1) * 80 + c - 1)]))
                rows.insert(c == kLeft + kWidth - 1 ? -r : r);
    EXPECT_EQ(rows, (std::set<int>{kTop + 1, kTop + 2})) << screen().dump();
}

TEST(PickColours, BarAndHotLettersComeFromTheWindowColour) {
    struct Case {
        int window, hot;
        bool mono;
        int bar, hotNormal, hotBar;
    };
    const Case cases[] = {
        {31, 14, false, 113, 30, 126},        // white on blue: blue on white, yellow on either
        {31 + 128, 14, false, 113, 30, 126},  // blinking: the bar never blinks
        {112, 15, false, 7, 127, 15},         // black on grey
        {31, 14, true, 113, 113, 31},         // monochrome: the hot letter swaps with the bar
    };
    for (const Case& c : cases) {
        // For 31, 0x1F, the bar swaps the two digits and drops the bright bit: 0x71. The hot
        // colour goes on the background it stands on, 0x10 + 14 = 30 and 0x70 + 14 = 126. In
        // monochrome the hot letter takes the bar's attribute on a normal row and the window's on
        // the bar.
        pick::Colours k = pick::pickColours(c.window, c.hot, 0, c.mono);
        EXPECT_EQ(k.bar, c.bar) << c.window;
        EXPECT_EQ(k.hotNormal, c.hotNormal) << c.window;
        EXPECT_EQ(k.hotBar, c.hotBar) << c.window;
    }
    EXPECT_EQ(pick::pickColours(31, 0, 112, false).mark, 0) << "112 masks to 0";
    // In monochrome the mark colour loses its bright bit: 12 - 8 = 4.
    EXPECT_EQ(pick::pickColours(31, 0, 12, true).mark, 4);
}

TEST_F(PickTest, MarkColourPaintsTheMarkColumnOnTheRowsBackground) {
    items = numbered(4);
    window();
    options = "V";
    // PICKKEYS and PICKLIST are called directly because pick() passes a mark colour of 0. No item
    // is marked here; the column is coloured all the same.
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 14, 0);
    kit.PICKLIST(items, items, "", 4, options, pos, 0, 1, 0);
    EXPECT_EQ(screen().attr(kTop + 1, kLeft + 1), 0x70 | 14) << "on the bar";
    EXPECT_EQ(screen().attr(kTop + 2, kLeft + 1), 0x10 | 14);
}

// Keys that arrive together, as a burst of arrows does, each count.
TEST_F(PickTest, KeysTypedAheadEachMoveTheBar) {
    window();
    // Three presses share one time, so they are waiting together when the pick looks. Taking one
    // and dropping the rest would leave the bar on item 2.
    screen().pressAt(0.05, down);
    screen().pressAt(0.05, down);
    screen().pressAt(0.05, down);
    screen().pressAt(0.2, key::esc);
    pick("E");
    EXPECT_EQ(pos.current, 4);
}

// A watcher wants the screen: the pick ends as watched where the keys left the bar, and
// the next pick, given none, is no longer watched.
TEST_F(PickTest, AWatcherEndsOnlyThePickItWasGivenFor) {
    window();
    // The Downs come after 50 and 100 ms, before the watcher's 200 ms, so both are handled and the
    // bar is on item 3. No ending key is queued: only the watcher can end this pick.
    const double wanted = p.now() + 0.2;
    int asked = 0;
    // The function holds references to locals of this test, which is sound because they outlive
    // both picks.
    kit.PICKWATCH([&] {
        ++asked;
        return p.now() >= wanted;
    });
    press({down, down});
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 0, 0);
    EXPECT_EQ(kit.PICKLIST(items, items, "", 20, options, pos, 0, 1, 0), End::watched);
    EXPECT_EQ(pos.current, 3);
    const int askedInThePick = asked;
    EXPECT_GT(askedInThePick, 2) << "asked on every pass";
    press({down, key::esc});
    EXPECT_EQ(pick("E"), 27);
    EXPECT_EQ(pos.current, 4);
    // The unchanged count shows that the second pick did not ask the watcher at all.
    EXPECT_EQ(asked, askedInThePick);
}

// Options S, N and L: what the bar and the mark column show after a pick.
struct BarOptionCase {
    std::string options;
    std::vector<int> keys;
    int wantCurrent;
    bool barLeft;           // the bar stays drawn after the pick
    std::string wantMarks;  // mark column of rows 1..5
};
std::string describe(const BarOptionCase& c) {
    return "options " + (c.options.empty() ? "none" : c.options) + " " + vp::test::keysWord(c.keys);
}
void PrintTo(const BarOptionCase& c, std::ostream* os) { *os << describe(c); }

class PickBarOptions : public PickTest, public ::testing::WithParamInterface<BarOptionCase> {};

TEST_P(PickBarOptions, BarAndPointerAfterThePick) {
    const BarOptionCase& c = GetParam();
    window();
    options = c.options;
    std::vector<int> k = c.keys;
    k.push_back(key::esc);
    press(k);
    pick("E");
    EXPECT_EQ(pos.current, c.wantCurrent);
    EXPECT_EQ(barRows().size(), c.barLeft ? 1u : 0u) << screen().dump();
    std::string marksShown;
    for (int r = 1; r <= kVisible; ++r) marksShown += screen().text(kTop + r, kLeft + 1, 1);
    EXPECT_EQ(marksShown, c.wantMarks) << screen().dump();
}

// With L there is no bar and Down scrolls the page: from items 1 to 5 the first Down brings up
// item 6 and makes it current, the second item 7. With S the pointer takes the mark column of the
// current row, so plus neither marks nor moves and the item stays 1.
INSTANTIATE_TEST_SUITE_P(Options, PickBarOptions,
                         ::testing::Values(BarOptionCase{"", {down}, 2, true, "     "},
                                           BarOptionCase{"N", {down}, 2, false, "     "},
                                           BarOptionCase{"S", {down, down}, 3, false, "  »  "},
                                           BarOptionCase{"SM", {'+'}, 1, false, "»    "},  // no marking with S
                                           BarOptionCase{"L", {down}, 6, false, "     "},
                                           BarOptionCase{"L", {down, down}, 7, false, "     "}),
                         vp::test::CaseName());

TEST_F(PickTest, HeadingScrollsSidewaysWithTheItems) {
    items = numbered(3, std::string(40, 'w'));
    wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 9, 31, 101);  // title bar: heading on row kTop + 1
    kit.PICKKEYS(PickKeys::fromLetters("E"), "", 0, 0);
    // Two steps from offset 1 give 3, so the heading must begin with its third character, in step
    // with the items below it.
    press({key::right, key::right, key::esc});
    kit.PICKLIST(items, items, "Name of the entry and more text", 3, options, pos, 0, 1, 0);
    EXPECT_EQ(screen().text(kTop + 1, kLeft + 2, 26), "me of the entry and more t") << screen().dump();
    EXPECT_EQ(screen().attr(kTop + 1, kLeft + 2), kNormal);
}

TEST_F(PickTest, ButtonsPutTheListInABoxOfItsOwn) {
    items = numbered(3);
    wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 12, 31, 1);
    press({down, key::enter});
    kit.PICKKEYS(PickKeys::fromLetters("M"), "", 0, 0);  // buttons add ENTER
    EXPECT_EQ(code(kit.PICKLIST(items, items, "", 3, options, pos, 0, 1, 1)), 13);
    // The box border is in column kLeft + 3, the marks in the next one and the text from kLeft +
    // 5. The box top takes row kTop + 1 and item 1 the row below, which puts item 2 on kTop + 3.
    EXPECT_EQ(screen().text(kTop + 1, kLeft + 3, 3), "┌──") << screen().dump();
    EXPECT_EQ(screen().text(kTop + 3, kLeft + 5, 6), "Item 2") << screen().dump();
    EXPECT_EQ(screen().attr(kTop + 3, kLeft + 6), kBar);
    EXPECT_EQ(wind.area().width, kWidth) << "the window has its own area back";
}

TEST_F(PickTest, SeparatorInTheButtonBoxMeetsTheBoxLines) {
    items = {"One", "-", "Two"};
    wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 12, 31, 2);
    options = "V";
    kit.PICKKEYS(PickKeys::fromLetters(""), "", 0, 0);
    kit.PICKLIST(items, items, "", 3, options, pos, 0, 0, 1);
    // The box is 24 cells wide, the window's 30 less 3 on each side, so the divider has 22 line
    // cells between its two joints and stops short of the window border.
    EXPECT_EQ(screen().text(kTop + 3, kLeft + 3, kWidth - 6), "├" + repeat("─", kWidth - 8) + "┤") << screen().dump();
}

// A 12-row window: the list box on rows 1-8 (6 visible items), the button row on row 10,
// OK at columns 5-10 and CANCEL at 15-24 of the window.
class PickButtons : public PickTest {
protected:
    // The window manager belongs to the base class and so exists before input is built on it;
    // withButtons needs both and is declared last.
    PickButtons() { input.INITINPT(1, 1, 1, 1, 1); }
    // Uses withButtons and not kit, because only that list was given the InputKit. With keys left
    // empty, Enter and ESC end the pick. The window is made on each call, so the tests that call
    // this in a loop drop window 1 first.
    int pickWithButtons(int buttons, const std::string& keys = "") {
        wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 12, 31, 1);
        items = numbered(3);
        withButtons.PICKKEYS(PickKeys::fromLetters(keys), "", 0, 0);
        return code(withButtons.PICKLIST(items, items, "", 3, options, pos, 0, 1, buttons));
    }
    static constexpr int kButtonRow = kTop + 10;
    InputKit input{wind};
    PickList withButtons{wind, input};
};

TEST_F(PickButtons, TheRowStandsTwoBelowTheBox) {
    options = "V";
    pickWithButtons(2);
    EXPECT_EQ(screen().text(kButtonRow, kLeft + 5, 20), "< OK >    < CANCEL >") << screen().dump();
    EXPECT_EQ(screen().attr(kButtonRow, kLeft + 5), kNormal);
}

TEST_F(PickButtons, TabGivesTheButtonsTheFocusAndTheyEndThePick) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result, current;
    };
    // Tab goes from the list to the buttons, and a second Tab goes back to the list, not on to
    // CANCEL. ESC on the buttons only hands the focus back, so the third case needs another ESC to
    // end the pick.
    const Case cases[] = {
        {"Enter on OK", {key::tab, key::enter}, 13, 1},
        {"Tab hands the focus back to the list", {key::tab, key::tab, down, key::enter}, 13, 2},
        {"ESC on the buttons hands it back too", {key::tab, key::esc, down, down, key::esc}, 27, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wind.DROPWIND(1);
        // The pick writes its position back, so without this the next case would begin on the item
        // where the last one ended.
        pos = PickPosition{};
        press(c.keys);
        EXPECT_EQ(pickWithButtons(2), c.result) << screen().dump();
        EXPECT_EQ(pos.current, c.current);
        EXPECT_EQ(screen().text(kTop + 1, kLeft + 4, 3), "▀▀▀") << "the box top after the buttons had the focus";
    }
}

TEST_F(PickButtons, AClickOnAButtonActsAsThatButton) {
    struct Case {
        const char* name;
        int col, result;
    };
    // OK gives the 13 of Enter and CANCEL the 27 of ESC although the keys hold no M, so the
    // buttons do not depend on the mouse letters.
    const Case cases[] = {{"OK", kLeft + 7, 13}, {"CANCEL", kLeft + 18, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wind.DROPWIND(1);
        screen().mouseAt(p.now() + 0.1, kButtonRow, c.col, true);
        screen().mouseAt(p.now() + 0.2, kButtonRow, c.col, false);
        EXPECT_EQ(pickWithButtons(2), c.result) << screen().dump();
    }
}

// Tab puts the focus on OK, so a result of 27 shows that the button under the pointer counts and
// not the one with the focus.
TEST_F(PickButtons, WithFocusOnTheButtonsAClickOnCancelCancels) {
    press({key::tab});
    screen().mouseAt(p.now() + 0.3, kButtonRow, kLeft + 18, true);
    screen().mouseAt(p.now() + 0.4, kButtonRow, kLeft + 18, false);
    EXPECT_EQ(pickWithButtons(2), 27) << screen().dump();
}

// Random keys and mouse actions never raise a kit error nor write outside the window.
TEST_F(PickTest, RandomInputKeepsThePickSound) {
    // These items have 35 or 36 characters, so they scroll sideways, and they are given no hot
    // colour, which would limit them to 26. The menu adds separators and an @ at the start and in
    // the middle of an item; its 8 items fit the 10 visible rows.
    std::vector<std::string> wide = numbered(60, "Wide item with a long name number ");
    std::vector<std::string> menu = {"Dial", "-", "Edit", "@x", "Find@ it", "-", "Quit", "zz"};
    wind.MAKEWIND(1, "", kTop, kLeft, kWidth, 12, 31, 1);
    wind.SETINFO(25, 1, 80, 31);
    // Row 25 is left out because the help of the current item is written there.
    std::vector<Cell> outside;
    auto inWindow = [](int r, int c) { return r >= kTop && r < kTop + 12 && c >= kLeft && c < kLeft + kWidth; };
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!inWindow(r, c)) outside.push_back(screen().at(r, c));

    // The fixed seed makes the engine give the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937 rng(20260701);
    const int pool[] = {key::up,    key::down, key::pgUp, key::pgDn,     key::home,  key::end, key::left,
                        key::right, key::tab,  key::ins,  key::del,      key::enter, key::esc, key::shiftTab,
                        key::f1,    key::f(5), key::f10,  key::ctrlHome, '+',        '-',      ' ',
                        16,         'a',       'D',       'q',           200,        1};
    double t = 0.1;
    for (int n = 0; n < 6000; ++n) {
        t += std::uniform_real_distribution<double>(0.005, 0.12)(rng);
        if (rng() % 3 == 0) {
            // Rows 0 to 26 and columns 0 to 81 take in positions just off the 25 by 80 screen.
            int row = static_cast<int>(rng() % 27);
            int col = static_cast<int>(rng() % 82);
            screen().mouseAt(t, row, col, rng() % 2 == 0);
        } else if (rng() % 10 == 0) {
            // Covers the whole signed 16-bit range, -32768 to 32767, and so codes that the pool
            // does not have.
            screen().pressAt(t, static_cast<int>(rng() % 65536) - 32768);
        } else {
            screen().pressAt(t, pool[rng() % std::size(pool)]);
        }
    }
    const char* keySets[] = {"E", "ERMC", "R13567890MCT", "E05MC", "XEM", "EOA", "EDI", ""};
    const char* optionSets[] = {"M", "", "S", "L", "N", "AM", "MS"};
    std::string kept;
    int picks = 0;
    try {
        // The loop has no end condition: it runs until the script is used up and OutOfScript is
        // thrown. The pick cut off in this way is not counted.
        for (;; ++picks) {
            bool small = picks % 3 == 2;
            const auto& list = small ? menu : wide;
            int count = static_cast<int>(list.size());
            int hot = small ? 14 : 0;
            options = optionSets[picks % std::size(optionSets)];
            std::string keysNow = keySets[picks % std::size(keySets)];
            // Form mode needs the whole list on one page, so the 60 wide items would give error
            // 14.
            if (!small && keysNow.find('X') != std::string::npos) keysNow = "E";
            kit.PICKKEYS(PickKeys::fromLetters(keysNow), kept, picks % 5 == 0 ? 14 : 0, 0);
            // Has to be read before the call, as the pick writes the marks over options.
            bool marksOut = options.find('M') != std::string::npos;
            int result = code(kit.PICKLIST(list, list, "", count, options, pos, hot, picks % 4 != 3, 0));
            ASSERT_GE(result, 0);
            ASSERT_GE(pos.current, 1);
            ASSERT_LE(pos.current, count);
            ASSERT_GE(pos.barRow, 1);
            // A window of 12 rows shows 10 items, and a bar row greater than current would put an
            // item before the first on row 1.
            ASSERT_LE(pos.barRow, std::min(10, pos.current));
            ASSERT_GE(pos.hOffset, 1);
            if (marksOut) {
                ASSERT_TRUE(options.empty() || static_cast<int>(options.size()) == count) << options;
            }
            // The marks go into the next pick, which may have the other list: 60 marks for 8 items
            // have to start blank there and raise no error.
            kept = marksOut ? options : std::string();
        }
    } catch (const test::OutOfScript&) {}
    // Fails a run that used up its script in a few picks and so tried too little.
    EXPECT_GT(picks, 100);
    std::vector<Cell> after;
    for (int r = 1; r <= 24; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!inWindow(r, c)) after.push_back(screen().at(r, c));
    EXPECT_TRUE(after == outside) << screen().dump();
}

}  // namespace
}  // namespace vp::ui
