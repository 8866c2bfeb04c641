// What a save or a sort cut short leaves: its temporary or scratch file goes at the next
// start, unless a running program still writes it (it holds a lock on it); nothing else is
// ever removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "list_scenario.h"

namespace vp::test {
namespace {

TEST(Leftovers, AStartRemovesOnlyTheProgramsOwnUnlockedTemporaries) {
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".vp-a1B2c3", true},                           // a copy of the list or settings from a save cut short
        {".vp-ZZZZZZ", true},   {".vp-Held01", false},  // a running program is writing it
        {".vp-abc", false},                             // not a name the program makes
        {".vp-abcdefg", false}, {".vp-ab_def", false}, {"vp-abcdef", false},
        {".VP-abcdef", false},  {".vp-Dir001", false},  // a directory
        {".vp-Link01", false},                          // a symbolic link, and what it points at
        {"vpsort.tmp", true},                           // a sort's scratch file that no running sort holds
        {"notes.txt", false},
    };
    ListScenario one;
    for (const Case& c : cases) {
        std::string name = c.name;
        if (name == ".vp-Dir001")
            ASSERT_EQ(::mkdir((one.sc.dir().path() + "/" + name).c_str(), 0700), 0);
        else if (name == ".vp-Link01")
            ASSERT_EQ(::symlink("notes.txt", (one.sc.dir().path() + "/" + name).c_str()), 0);
        else
            one.sc.dir().write(name, "copy of vp.cnf\r\n");
    }
    int held = ::open((one.sc.dir().path() + "/.vp-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    one.sc.run();
    ::close(held);
    EXPECT_EQ(one.s().text(22, 13, 18), " Total entries: 3 ") << one.s().dump();
    for (const Case& c : cases) {
        struct stat st {};
        bool there = ::lstat((one.sc.dir().path() + "/" + c.name).c_str(), &st) == 0;
        EXPECT_EQ(there, !c.removed) << c.name;
    }
}

// A sort holds its scratch file locked while it runs; a link planted in its place goes at
// the start and what it points at stays.
TEST(Leftovers, TheSortsScratchFileGoesUnlessASortHoldsIt) {
    TempDir elsewhere;
    elsewhere.write("victim", "keep\r\n");
    struct Case {
        const char* what;
        bool held, link;
        bool removed;
    };
    const Case cases[] = {
        {"held by a running sort", true, false, false},
        {"a link to a file elsewhere", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScenario one;
        const std::string path = one.sc.dir().path() + "/vpsort.tmp";
        if (c.link)
            ASSERT_EQ(::symlink((elsewhere.path() + "/victim").c_str(), path.c_str()), 0);
        else
            one.sc.dir().write("vpsort.tmp", "half a sort\r\n");
        int held = c.held ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (c.held) {
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        one.sc.run();
        if (held >= 0) ::close(held);
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st) != 0, c.removed);
        EXPECT_EQ(elsewhere.read("victim"), "keep\r\n");
    }
}

TEST(Leftovers, ASaveLeavesNoTemporaryAndAFailedOneNone) {
    ListScenario saved;
    saved.keys.menu('e').press(key::f1);
    saved.sc.run();

    ListScenario failed;
    failed.sc.platform.files().limitWrites(10);
    failed.keys.menu('e').press(key::f1).press('x');
    failed.sc.run();
    EXPECT_EQ(failed.sc.status, 1) << failed.s().dump();

    for (ListScenario* one : {&saved, &failed})
        for (const DirEntry& e : one->sc.platform.files().list()) EXPECT_NE(e.name.substr(0, 4), ".vp-") << e.name;
}

}  // namespace
}  // namespace vp::test
