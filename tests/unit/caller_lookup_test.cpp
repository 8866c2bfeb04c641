// Who is calling: a caller's number found in the list in use, then in the other lists.
#include "lists/caller_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "lists/list_file.h"
#include "platform/files.h"
#include "platform/text.h"
#include "scenario.h"
#include "test_platform.h"

namespace vp {
namespace {

TEST(CallerLookup, NumbersAreTheSameWhenTheirDigitsEndAlike) {
    struct Case {
        const char* caller;
        const char* entry;
        bool same;
    };
    const Case cases[] = {
        {"5550143", "555-0143", true},
        {"2125550143", "1 (212) 555-0143", true},  // the entry dials more
        {"12125550143", "555-0143", true},         // the network sends more
        {"5550143", "9,555-0143", true},           // a dial prefix in the entry
        {"5550143", "555-0144", false},
        {"4445550143", "212-555-0143", false},  // the same last seven, another area
        {"550143", "550143", false},            // six digits are too few to tell
        {"5550143", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameNumber(c.caller, c.entry), c.same) << c.caller << " / " << c.entry;
}

struct CallerInLists : ::testing::Test {
    test::TempDir dir;
    Files files{dir.path()};
    std::unique_ptr<PhoneList> current = std::make_unique<PhoneList>();

    void readCurrent(const std::string& bytes) {
        dir.write("current.bytes", bytes);
        readList(*files.openLines("current.bytes"), *current);
    }
    std::optional<ListedCaller> find(const std::string& number, const NumberExpansion& expand = {}) {
        return findCaller(number, *current, "vp", files, expand);
    }
};

TEST_F(CallerInLists, TheListInUseComesFirstThenTheOthersByName) {
    readCurrent(test::listEntry("Ann Archer", "Accountant", "555-0101"));
    dir.write("VP.LST", test::listEntry("Stale Copy", "", "555-0143"));  // the list in use is read from memory
    dir.write("work.lst", test::listEntry("Tamrel Works", "Works", "555-0143"));
    dir.write("ALPHA.LST", test::listEntry("Alpha Sales", "", "1-212-555-0143"));
    dir.write("notes.txt", test::listEntry("Not A List", "", "555-0143"));

    std::optional<ListedCaller> found = find("2125550143");
    ASSERT_TRUE(found);
    EXPECT_EQ(withoutTrailingBlanks(found->entry.name), "Alpha Sales");
    EXPECT_EQ(found->listName, "ALPHA");

    dir.write("ALPHA.LST", test::listEntry("Alpha Sales", "", "555-0199"));
    found = find("5550143");
    ASSERT_TRUE(found);
    EXPECT_EQ(withoutTrailingBlanks(found->entry.name), "Tamrel Works");
    EXPECT_EQ(found->listName, "WORK");

    readCurrent(test::listEntry("Ann Archer", "", "555-0101") + test::listEntry("Tamrel Here", "", "5550143"));
    found = find("5550143");
    ASSERT_TRUE(found);
    EXPECT_EQ(withoutTrailingBlanks(found->entry.name), "Tamrel Here");
    EXPECT_EQ(found->listName, "");
}

// An entry that dials a macro is matched by what the macro stands for.
TEST_F(CallerInLists, MacroLettersAreExpandedFirst) {
    readCurrent(test::listEntry("Ann Archer", "", "555-0101") + test::listEntry("Head Office", "", "B"));
    auto expand = [](std::string_view number) {
        return number == "B" ? std::string("9,1-212-555-0143") : std::string(number);
    };
    EXPECT_FALSE(find("2125550143"));
    std::optional<ListedCaller> found = find("2125550143", expand);
    ASSERT_TRUE(found);
    EXPECT_EQ(withoutTrailingBlanks(found->entry.name), "Head Office");
}

// A list that breaks off is searched as far as it goes; one that cannot be read is passed over.
TEST_F(CallerInLists, BrokenListFilesArePassedOver) {
    readCurrent(test::listEntry("Ann Archer", "", "555-0101"));
    ASSERT_EQ(::mkdir((dir.path() + "/AAA.LST").c_str(), 0700), 0);
    dir.write("BROKEN.LST", test::listEntry("Half Read", "", "555-0143") + "Cut Off Here\r\n");
    std::optional<ListedCaller> found = find("5550143");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->listName, "BROKEN");
    EXPECT_FALSE(find("555014")) << "too few digits to look up";
    EXPECT_FALSE(find("5550199"));
}

}  // namespace
}  // namespace vp
