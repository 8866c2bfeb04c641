// What a save cut short leaves: its temporary goes at the next start, unless a running
// program still writes it (it holds a lock on it); nothing else is ever removed.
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
        {".vp-a1B2c3", true},     // a copy of the list or settings from a save cut short
        {".vp-ZZZZZZ", true},
        {".vp-Held01", false},    // a running program is writing it
        {".vp-abc", false},       // not a name the program makes
        {".vp-abcdefg", false},
        {".vp-ab_def", false},
        {"vp-abcdef", false},
        {".VP-abcdef", false},
        {".vp-Dir001", false},    // a directory
        {".vp-Link01", false},    // a symbolic link, and what it points at
        {"vpsort.tmp", false},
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
        for (const DirEntry& e : one->sc.platform.files().list())
            EXPECT_NE(e.name.substr(0, 4), ".vp-") << e.name;
}

}  // namespace
}  // namespace vp::test
