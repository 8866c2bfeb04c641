// Symbolic links planted at the program's names, pointing at a victim file outside the
// directory: the scratch names are never written through, and the user's own files lead
// only to plain files the user owns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "list_scenario.h"

namespace vp::test {
namespace {

const char* const kDirectory = "PROBLEM!  You are either in the wrong";

std::string sortedByName() {  // threeEntries, names descending
    return listEntry("Cy Cole", "Coal", "555-0103", 12) + listEntry("Bob Baker", "Bakery", "555-0102") +
           listEntry("Ann Archer", "Accountant", "555-0101", 3);
}

bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

void sortDescending(KeyScript& k) { k.menu('s').press(key::down).press(key::enter); }

TEST(PlantedLinks, ASortNeverWritesThroughItsScratchOrBackupName) {
    for (const char* name : {"vpsort.tmp", "vp.old"}) {
        SCOPED_TRACE(name);
        TempDir elsewhere;
        elsewhere.write("victim", "victim\r\n");
        ListScenario one;
        const std::string planted = one.sc.dir().path() + "/" + name;
        ASSERT_EQ(::symlink((elsewhere.path() + "/victim").c_str(), planted.c_str()), 0);
        sortDescending(one.keys);
        one.sc.run();
        EXPECT_EQ(elsewhere.read("victim"), "victim\r\n");
        EXPECT_EQ(one.file(), sortedByName()) << one.s().dump();
        EXPECT_EQ(one.file("vp.old"), threeEntries());
        EXPECT_FALSE(isLink(one.sc.dir().path() + "/vp.old"));
        EXPECT_FALSE(one.sc.dir().exists("vpsort.tmp"));
    }
}

// Run as root, a link to a file of another user's must not hand that file to the program:
// it is neither shown as a list or settings nor written.
TEST(PlantedLinks, TheListAndSettingsLeadOnlyToTheUsersOwnFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    for (const char* name : {"vp.lst", "vp.cnf"}) {
        SCOPED_TRACE(name);
        TempDir elsewhere;
        const std::string victim = elsewhere.path() + "/victim";
        elsewhere.write("victim", std::string(name) == "vp.lst" ? threeEntries() : configText());
        ASSERT_EQ(::chown(victim.c_str(), 65534, 65534), 0);
        ListScenario one;
        ::unlink((one.sc.dir().path() + "/" + name).c_str());
        ASSERT_EQ(::symlink(victim.c_str(), (one.sc.dir().path() + "/" + name).c_str()), 0);
        sortDescending(one.keys);
        one.keys.press(key::f1);  // would save a configuration dialog
        one.sc.run();
        EXPECT_TRUE(one.showsText(kDirectory)) << one.s().dump();
        EXPECT_EQ(elsewhere.read("victim"), std::string(name) == "vp.lst" ? threeEntries() : configText());
    }
}

// The user's own choice: a list kept elsewhere through a link is read and saved there.
TEST(PlantedLinks, AListLinkedToTheUsersOwnFileIsSavedThere) {
    TempDir elsewhere;
    elsewhere.write("work.lst", threeEntries());
    ListScenario one;
    ::unlink((one.sc.dir().path() + "/vp.lst").c_str());
    ASSERT_EQ(::symlink((elsewhere.path() + "/work.lst").c_str(), (one.sc.dir().path() + "/vp.lst").c_str()), 0);
    sortDescending(one.keys);
    one.sc.run();
    EXPECT_EQ(elsewhere.read("work.lst"), sortedByName()) << one.s().dump();
    EXPECT_TRUE(isLink(one.sc.dir().path() + "/vp.lst"));
}

}  // namespace
}  // namespace vp::test
