/*
 * Exercises DirWind on real temporary directories: DIRLIST picks entries by a mask and by
 * attribute letters, and further tests cover time and date texts, mask matching, drive space and
 * the current path. The fixture joins a temporary directory, a Files object rooted there and a
 * DirWind using it. A listing leaves its names, and with the letter L a parallel table of details,
 * in the DirWind object, where the next listing replaces them. A search without matches gives a
 * count of 0, while one that cannot be made throws Failure.
 */
#include "ui/dir_wind.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/failure.h"
#include "test_platform.h"

namespace vp::ui {
namespace {

namespace fs = std::filesystem;

// A directory as a user may keep it: list files of every kind, and things that only look like them.
class DirList : public ::testing::Test {
protected:
    void SetUp() override {
        // Five bytes with the line end, the size LongTableFollowsTheNames expects.
        dir.write("friends.lst", "Ann\r\n");
        dir.write("Work.LST", "");
        dir.write(".hidden.lst", "");
        dir.write("readonly.lst", "");
        dir.write("notes.txt", "");
        dir.write("a.lstx", "");
        fs::create_directory(dir.path() + "/dir.lst");
        // Taking away the owner's write permission is what makes the entry read-only for the R
        // letter.
        fs::permissions(dir.path() + "/readonly.lst", fs::perms::owner_write, fs::perm_options::remove);
    }

    // Takes the letters by value because DIRLIST writes them back in upper case. The count starts
    // at -1 so that a call leaving it alone fails the comparison.
    std::vector<std::string> list(std::string_view path, std::string letters) {
        int count = -1;
        wind.DIRLIST(path, letters, count);
        EXPECT_EQ(count, static_cast<int>(wind.names.size()));
        return wind.names;
    }

    // Members are built in the order they are declared, and each of these needs the one before it.
    test::TempDir dir;
    Files files{dir.path()};
    DirWind wind{files};
};

using Names = std::vector<std::string>;

TEST_F(DirList, SelectsByAttributeClassAndMask) {
    struct Case {
        const char* path;
        const char* letters;
        Names names;
    };
    // A takes plain, hidden and read-only files but no directories; H and R narrow to files with
    // that mark, and D brings in directories. Results follow the byte order of the names on disk,
    // before they are put in upper case: Work.LST comes ahead of a.lstx because W sorts before a.
    const Case cases[] = {
        {"*.lst", "ASO", {".HIDDEN.LST", "WORK.LST", "FRIENDS.LST", "READONLY.LST"}},
        {"*.lst", "aso", {".HIDDEN.LST", "WORK.LST", "FRIENDS.LST", "READONLY.LST"}},
        {"*.lst", "D", {"DIR.LST"}},
        {"*.lst", "H", {".HIDDEN.LST"}},
        {"*.lst", "R", {"READONLY.LST"}},
        {"*.lst", "O", {}},
        {"*.lst", "S", {}},
        {"*.lst", "V", {}},
        {"*.lst", "", {}},
        {"*.lst", "XYZ", {}},
        {"*.LsT", "A", {".HIDDEN.LST", "WORK.LST", "FRIENDS.LST", "READONLY.LST"}},
        {"?ORK.*", "A", {"WORK.LST"}},
        {"f*", "A", {"FRIENDS.LST"}},
        {"*.txt", "ASO", {"NOTES.TXT"}},
        {"*.*", "DA", {".HIDDEN.LST", "WORK.LST", "A.LSTX", "DIR.LST", "FRIENDS.LST", "NOTES.TXT", "READONLY.LST"}},
        {"C:", "A", {".HIDDEN.LST", "WORK.LST", "A.LSTX", "FRIENDS.LST", "NOTES.TXT", "READONLY.LST"}},
        {"c:\\", "D", {"DIR.LST"}},
        {"C:*.lst", "R", {"READONLY.LST"}},
        {".\\*.lst", "D", {"DIR.LST"}},
    };
    for (const Case& c : cases) EXPECT_EQ(list(c.path, c.letters), c.names) << c.path << " " << c.letters;
}

TEST_F(DirList, UpperCasesTheLettersInPlace) {
    std::string letters = "aSo";
    int count = 0;
    wind.DIRLIST("*.lst", letters, count);
    EXPECT_EQ(letters, "ASO");
    EXPECT_EQ(count, 4);
}

TEST_F(DirList, EmptyResultResizesTheTables) {
    list("*.lst", "ASOL");
    ASSERT_EQ(wind.details.size(), 4u);
    EXPECT_EQ(list("*.xyz", "ASOL"), Names{});
    EXPECT_TRUE(wind.details.empty());

    test::TempDir empty;
    Files none(empty.path());
    DirWind nothing(none);
    std::string letters = "ASO";
    int count = -1;
    nothing.DIRLIST("*.lst", letters, count);
    EXPECT_EQ(count, 0);
}

TEST_F(DirList, LongTableFollowsTheNames) {
    EXPECT_EQ(list("*.lst", "RL"), Names{"READONLY.LST"});
    EXPECT_EQ(list("*.lst", "l"), Names{}) << "L alone selects nothing";
    EXPECT_EQ(list("f*.lst", "AL"), Names{"FRIENDS.LST"});
    ASSERT_EQ(wind.details.size(), 1u);
    const DirDetails& d = wind.details[0];
    EXPECT_EQ(d.size, 5u);
    EXPECT_EQ(d.attribute, attr::archive);
    // File times vary from run to run, so only lengths, separators and the closing letter are
    // checked.
    ASSERT_EQ(d.date.size(), 10u);
    EXPECT_EQ(d.date[2], '-');
    EXPECT_EQ(d.date[5], '-');
    ASSERT_EQ(d.time.size(), 6u);
    EXPECT_EQ(d.time[2], ':');
    EXPECT_TRUE(d.time[5] == 'a' || d.time[5] == 'p') << d.time;
    list("*.lst", "DAL");
    ASSERT_EQ(wind.details.size(), 5u);
    // With D the order is .HIDDEN, WORK, DIR, FRIENDS, READONLY, which gives the rows 0, 2 and 4
    // used here.
    EXPECT_EQ(wind.details[0].attribute, attr::archive | attr::hidden);
    EXPECT_EQ(wind.details[2].attribute, attr::directory);
    EXPECT_EQ(wind.details[4].attribute, attr::archive | attr::readOnly);
    EXPECT_EQ(list("*.lst", "ASO").size(), 4u);
    EXPECT_TRUE(wind.details.empty()) << "no long table without L";
}

TEST(DirTexts, TwelveHourClockAndDate) {
    struct Case {
        int hour, minute;
        const char* text;
    };
    // Hour 0 shows as 12 with an a and hour 12 as 12 with a p; from 13 on 12 is taken off, so
    // 13:07 reads 01:07p.
    const Case cases[] = {{0, 0, "12:00a"},  {0, 59, "12:59a"}, {9, 5, "09:05a"},  {11, 59, "11:59a"},
                          {12, 0, "12:00p"}, {13, 7, "01:07p"}, {23, 30, "11:30p"}};
    for (const Case& c : cases)
        EXPECT_EQ(dirTimeText(LocalTime{2026, 7, 1, c.hour, c.minute, 0, 0}), c.text) << c.hour << ":" << c.minute;
    EXPECT_EQ(dirDateText(LocalTime{2026, 3, 9, 0, 0, 0, 0}), "03-09-2026");
}

TEST_F(DirList, FailingSearchesRaiseAFailure) {
    // Drives other than C: and directories that were never created; unlike a mask without matches,
    // these must throw.
    for (const char* path : {"D:*.lst", "A:", "sub\\*.lst", "other/*.lst"}) {
        std::string letters = "ASO";
        int count = 0;
        EXPECT_THROW(wind.DIRLIST(path, letters, count), Failure) << path;
    }
    Files gone(dir.path() + "/missing");
    DirWind nowhere(gone);
    std::string letters = "ASO";
    int count = 0;
    EXPECT_THROW(nowhere.DIRLIST("*.lst", letters, count), Failure);
}

// The mask must cover the whole name. A * may stand for nothing, a ? takes exactly one character,
// and *.* also matches a name without a dot.
TEST(MaskMatches, DosWildcardsIgnoringCase) {
    struct Case {
        const char* mask;
        const char* name;
        bool matches;
    };
    // clang-format off
    const Case cases[] = {
        {"*.lst", "a.LST", true},  {"*.lst", "a.lstx", false}, {"*.lst", ".lst", true},
        {"?.lst", "ab.lst", false}, {"??.lst", "ab.lst", true}, {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false}, {"*", "anything", true},   {"*.*", "noext", true},
        {"", "", true},              {"", "a", false},          {"*x", "abc", false},
        {"*.l?t", "V.LAT", true},    {"vp.lst", "VP.LST", true}, {"vp.lst", "vp.lst.old", false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(maskMatches(c.mask, c.name), c.matches) << c.mask << " ~ " << c.name;
}

TEST(DirWindDrive, SpaceAndPath) {
    test::TempDir dir;
    Files files(dir.path());
    DirWind wind(files);
    for (int drive : {0, 3}) {
        std::uint64_t total = 0, free = 0;
        wind.DRIVESPACE(drive, total, free);
        EXPECT_GT(total, 0u);
        EXPECT_LE(free, total);
    }
    std::uint64_t total = 0, free = 0;
    EXPECT_THROW(wind.DRIVESPACE(1, total, free), Failure);
    EXPECT_THROW(wind.DRIVESPACE(4, total, free), Failure);

    // The temporary path may run through symbolic links, so it is resolved before comparing. Only
    // the leading slash is replaced: /tmp/x is expected as C:\tmp/x.
    std::string canonical = fs::weakly_canonical(dir.path()).string();
    EXPECT_EQ(wind.CURRENTPATH(), "C:\\" + canonical.substr(1));
    Files root("/");
    EXPECT_EQ(DirWind(root).CURRENTPATH(), "C:\\");
}

}  // namespace
}  // namespace vp::ui
