// The list activities at a real terminal: add, edit, sort by name, remove, with the
// list file read back after each step.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;
using test::listEntry;

class ListActivitiesE2e : public ::testing::Test {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", bob + cy);
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
        ASSERT_TRUE(shows(12, 4, "Bob Baker")) << term.dump();
        settle();
    }
    void settle() { term.waitQuiet(150ms, kPatience); }
    // F1, the item's letter, ENTER: the menu picks by hot letter.
    void menu(char letter) {
        term.sendKey(Key::f1);
        ASSERT_TRUE(shows(12, 51, "Add to Vantaphone's list")) << term.dump();
        term.sendText(std::string(1, letter));
        settle();
        term.sendKey(Key::enter);
        settle();
    }
    // Each field empties the keys typed ahead when it becomes current: type as a person does.
    void typeFields(std::initializer_list<const char*> fields) {
        for (const char* field : fields) {
            term.sendText(field);
            settle();
            term.sendKey(Key::enter);
            settle();
        }
    }
    bool listFileIs(const std::string& expected) {
        return term.waitUntil([&] { return dir.read("vp.lst") == expected; }, kPatience);
    }
    bool backOnMainScreen(int entries) { return shows(22, 13, " Total entries: " + std::to_string(entries) + " "); }

    const std::string bob = listEntry("Bob Baker", "Bakery", "555-0102", 2);
    const std::string cy = listEntry("Cy Cole", "Coal", "555-0103", 5);
    test::TempDir dir;
    PtyTerminal term;
    ScreenWait shows{term, kPatience};
};

TEST_F(ListActivitiesE2e, AddEditSortAndRemove) {
    menu('a');
    ASSERT_TRUE(shows(11, 28, " Add to Vantaphone's list ")) << term.dump();
    typeFields({"Ann Archer", "Accountant", "555-0101"});
    term.sendKey(Key::f1);
    const std::string ann = listEntry("Ann Archer", "Accountant", "555-0101");
    ASSERT_TRUE(listFileIs(bob + cy + ann)) << dir.read("vp.lst") << term.dump();
    ASSERT_TRUE(backOnMainScreen(3)) << term.dump();
    settle();

    term.sendKey(Key::end);  // Ann, the last entry
    settle();
    menu('e');
    ASSERT_TRUE(shows(11, 33, " Edit an entry ")) << term.dump();
    term.sendKey(Key::down);
    settle();
    term.sendKey(Key::end);
    settle();
    term.sendText(" and Co");
    settle();
    term.sendKey(Key::f1);
    const std::string annEdited = listEntry("Ann Archer", "Accountant and Co", "555-0101");
    ASSERT_TRUE(listFileIs(bob + cy + annEdited)) << dir.read("vp.lst");
    ASSERT_TRUE(backOnMainScreen(3)) << term.dump();
    settle();

    menu('s');
    ASSERT_TRUE(shows(16, 51, "Name - Ascending Order")) << term.dump();
    term.sendKey(Key::enter);
    ASSERT_TRUE(listFileIs(annEdited + bob + cy)) << dir.read("vp.lst");
    EXPECT_EQ(dir.read("vp.old"), bob + cy + annEdited) << "the list before the sort is kept";
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    settle();

    menu('r');
    ASSERT_TRUE(shows(12, 4, "Ann Archer")) << term.dump();
    term.sendKey(Key::down);
    settle();
    term.sendKey(Key::f10);
    ASSERT_TRUE(listFileIs(annEdited + cy)) << dir.read("vp.lst");
    term.sendKey(Key::escape);
    ASSERT_TRUE(backOnMainScreen(2)) << term.dump();
}

// Characters code page 437 lacks are typed as their nearest letters, at a real terminal too.
TEST_F(ListActivitiesE2e, TypedCharactersWithoutACodePageFormBecomeTheirNearestLetters) {
    menu('a');
    ASSERT_TRUE(shows(11, 28, " Add to Vantaphone's list ")) << term.dump();
    typeFields({"Caf\u00e9 \u20ac", "9\u201312", "555-0104"});
    term.sendKey(Key::f1);
    const std::string added = listEntry(cp437("Caf\u00e9 EUR"), "9-12", "555-0104");
    ASSERT_TRUE(listFileIs(bob + cy + added)) << dir.read("vp.lst") << term.dump();
}

// Sorting 300 entries: the countdown reaches the terminal at most ten times a second
// (a few figures, not 300), its last figure and "Saving list" show before the list is
// written, and the whole sort costs a slow line little.
TEST(SortE2e, CountdownIsThrottledAndSavingListShows) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    std::string list;
    for (int i = 300; i >= 1; --i) list += listEntry("Entry " + std::to_string(1000 + i), "Description", "555");
    dir.write("vp.lst", list);
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
    ScreenWait shows{term, kPatience};
    ASSERT_TRUE(shows(12, 4, "Entry 1300")) << term.dump();
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::f1);
    ASSERT_TRUE(shows(12, 51, "Add to Vantaphone's list")) << term.dump();
    term.sendText("s");
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::enter);
    ASSERT_TRUE(shows(16, 51, "Name - Ascending Order")) << term.dump();
    term.waitQuiet(150ms, kPatience);
    std::size_t mark = term.received().size();
    term.sendKey(Key::enter);
    ASSERT_TRUE(shows(12, 4, "Entry 1001")) << term.dump();
    term.waitQuiet(300ms, kPatience);
    std::string sent = term.receivedSince(mark);
    std::size_t saving = sent.find("Saving list");
    EXPECT_NE(saving, std::string::npos) << "\"Saving list\" never reached the terminal";
    std::size_t waitAt = sent.find("Please wait:");
    ASSERT_NE(waitAt, std::string::npos);
    std::string countdown = sent.substr(waitAt, saving - waitAt);
    EXPECT_NE(countdown.find("0 "), std::string::npos) << "the last figure shows";
    EXPECT_LT(sent.size(), 6000u) << "bytes for the sort and the main screen after it";
}

}  // namespace
}  // namespace vp::e2e
