// A write that fails ends on the screen of its cause, whichever activity was writing: a full
// disk on the disk-full screen, a refused write on the not-allowed screen with the command
// that allows it. Nothing is changed and the sort leaves no scratch file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

#include "child_process.h"
#include "list_scenario.h"
#include "platform/failure.h"

namespace vp::test {
namespace {

const char* const kDiskFull = "PROBLEM!  Your disk is full.  This";
const char* const kNotAllowed = "PROBLEM!  Vantaphone was not allowed to";

void addDan(KeyScript& k) { k.menu('a').type("Dan").press(key::enter).press(key::enter).type("1").press(key::f1); }
void editFirst(KeyScript& k) { k.menu('e').press(key::end).type("X").press(key::f1); }
void removeFirst(KeyScript& k) { k.menu('r').press(key::f10); }
void sortByName(KeyScript& k) { k.menu('s').press(key::enter); }
void toggleRedial(KeyScript& k) { k.press(key::f(6)); }

struct Case {
    const char* what;
    std::function<void(ListScenario&)> cause;
    std::function<void(KeyScript&)> keys;
    const char* screen;
    std::string command;  // on the not-allowed screen
};

void fullDisk(ListScenario& one) { one.sc.platform.files().limitWrites(10); }
std::function<void(ListScenario&)> readOnly(const std::string& name) {
    return [name](ListScenario& one) {
        if (!one.sc.dir().exists(name)) one.sc.dir().write(name, "old\r\n");
        one.makeReadOnly(name);
    };
}

// Checks what the case left: the screen, its command, the files unchanged, no scratch file.
void expectEndedByCause(ListScenario& one, const Case& c, const std::string& config) {
    EXPECT_TRUE(one.showsText(c.screen)) << one.s().dump();
    if (!c.command.empty()) {
        EXPECT_EQ(one.commandShown(), c.command) << one.s().dump();
    }
    EXPECT_EQ(one.sc.status, 1);
    EXPECT_EQ(one.file(), threeEntries());
    EXPECT_EQ(one.file("vp.cnf"), config);
    EXPECT_FALSE(one.sc.dir().exists("vpsort.tmp")) << "the sort's scratch file is left behind";
}

TEST(WriteFailures, EachEndsOnTheScreenOfItsCause) {
    const Case cases[] = {
        {"add, full disk", fullDisk, addDan, kDiskFull, ""},
        {"add, read-only list", readOnly("vp.lst"), addDan, kNotAllowed, "chmod u+w vp.lst"},
        {"edit, full disk", fullDisk, editFirst, kDiskFull, ""},
        {"edit, read-only list", readOnly("vp.lst"), editFirst, kNotAllowed, "chmod u+w vp.lst"},
        {"remove, full disk", fullDisk, removeFirst, kDiskFull, ""},
        {"remove, read-only list", readOnly("vp.lst"), removeFirst, kNotAllowed, "chmod u+w vp.lst"},
        {"sort, full disk", fullDisk, sortByName, kDiskFull, ""},
        {"sort, read-only list", readOnly("vp.lst"), sortByName, kNotAllowed, "chmod u+w vp.lst"},
        {"sort, read-only backup", readOnly("vp.old"), sortByName, kNotAllowed, "chmod u+w vp.old"},
        {"call option, full disk", fullDisk, toggleRedial, kDiskFull, ""},
        {"call option, read-only settings", readOnly("vp.cnf"), toggleRedial, kNotAllowed, "chmod u+w vp.cnf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScenario one;
        c.cause(one);
        c.keys(one.keys);
        one.keys.press('x');  // the disk-full screen waits for a key
        one.sc.run();
        expectEndedByCause(one, c, configText());
    }
}

TEST(WriteFailures, TheCommandNamesTheFileAsItIsOnDisk) {
    ListScenario one;
    one.sc.dir().write("WORK.LST", threeEntries());
    one.makeReadOnly("WORK.LST");
    editFirst(one.keys);
    one.sc.run("work");
    EXPECT_EQ(one.commandShown(), "chmod u+w WORK.LST") << one.s().dump();
    EXPECT_EQ(one.file("WORK.LST"), threeEntries());
}

// A directory the program may not write to: its files cannot be replaced, whatever their
// own modes say. The child process runs without root, where the directory's mode holds.
TEST(WriteFailures, AReadOnlyDirectoryGetsTheCommandForTheDirectory) {
    const Case cases[] = {
        {"add", {}, addDan, kNotAllowed, "chmod u+w ."},
        {"sort", {}, sortByName, kNotAllowed, "chmod u+w ."},
        {"call option", {}, toggleRedial, kNotAllowed, "chmod u+w ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScenario one;
        c.keys(one.keys);
        bool ended = inChild(one.sc.dir().path(), 0555, [&] {
            one.sc.run();
            return one.showsText(c.screen) && one.commandShown() == c.command && one.sc.status == 1;
        });
        EXPECT_TRUE(ended);
        EXPECT_EQ(one.file(), threeEntries());
        EXPECT_EQ(one.file("vp.cnf"), configText());
        EXPECT_FALSE(one.sc.dir().exists("vpsort.tmp"));
    }
}

TEST(WriteFailures, TheCausesAreKnownByTheirErrors) {
    struct Errors {
        int error;
        bool full, refused;
    };
    const Errors errors[] = {{ENOSPC, true, false}, {EDQUOT, true, false}, {EFBIG, true, false}, {EACCES, false, true},
                             {EPERM, false, true},  {EROFS, false, true},  {EIO, false, false},  {0, false, false}};
    for (const Errors& e : errors) {
        Failure f("write", e.error);
        EXPECT_EQ(f.diskFull(), e.full) << e.error;
        EXPECT_EQ(f.notAllowed(), e.refused) << e.error;
    }
}

}  // namespace
}  // namespace vp::test
