// A list or settings file that is there but cannot be read is the user's all the same: the
// program ends on the screen of its cause and never puts the sample list or the dialog's
// defaults in its place, which the next save would write over it. And a file the system
// does not let the user write is refused, whoever's directory it stands in.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "child_process.h"
#include "list_scenario.h"

namespace vp::test {
namespace {

const char* const kNotAllowed = "PROBLEM!  Vantaphone was not allowed to";
const char* const kDirectory = "PROBLEM!  You are either in the wrong";

void makeUnreadable(ListScenario& one, const std::string& name) {
    ::chmod((one.sc.dir().path() + "/" + name).c_str(), 0200);
}

// In the place of a file, something that is no plain file.
void replaceBy(ListScenario& one, const std::string& name, bool fifo) {
    std::string path = one.sc.dir().path() + "/" + name;
    ::unlink(path.c_str());
    if (fifo)
        ::mkfifo(path.c_str(), 0600);
    else
        ::mkdir(path.c_str(), 0700);
}

TEST(UnreadableFiles, EndOnTheScreenOfTheirCauseAndStayAsTheyAre) {
    struct Case {
        const char* what;
        std::function<void(ListScenario&)> cause;
        const char* commandLine;
        const char* screen;
        std::string command;  // on the not-allowed screen
    };
    const Case cases[] = {
        {"an unreadable list", [](ListScenario& one) { makeUnreadable(one, "vp.lst"); }, "", kNotAllowed,
         "chmod u+r vp.lst"},
        {"an unreadable list by its name on disk",
         [](ListScenario& one) {
             one.sc.dir().write("WORK.LST", threeEntries());
             makeUnreadable(one, "WORK.LST");
         },
         "work", kNotAllowed, "chmod u+r WORK.LST"},
        {"an unreadable vp.cnf", [](ListScenario& one) { makeUnreadable(one, "vp.cnf"); }, "", kNotAllowed,
         "chmod u+r vp.cnf"},
        {"a list that is a directory", [](ListScenario& one) { replaceBy(one, "vp.lst", false); }, "", kDirectory, ""},
        {"a list that is a FIFO", [](ListScenario& one) { replaceBy(one, "vp.lst", true); }, "", kDirectory, ""},
        {"a vp.cnf that is a directory", [](ListScenario& one) { replaceBy(one, "vp.cnf", false); }, "", kDirectory,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScenario one;
        // The keys that would save the dialog's defaults (F1), or sort a sample list and
        // write it (F1, S, ENTER, ENTER), over the user's file.
        one.keys.press(key::f1).press('s').press(key::enter).press(key::enter);
        c.cause(one);
        giveToChildUser(one.sc.dir().path());
        std::string dump;
        bool ended = inChild(one.sc.dir().path(), 0700, [&] {
            one.sc.run(c.commandLine);
            bool shown = one.showsText(c.screen) && (c.command.empty() || one.commandShown() == c.command);
            if (!shown) std::fputs(one.s().dump().c_str(), stderr);
            return shown && one.sc.status == 1;
        });
        EXPECT_TRUE(ended);
        struct stat st {};
        for (const char* name : {"vp.lst", "vp.cnf"})
            if (::stat((one.sc.dir().path() + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                ::chmod((one.sc.dir().path() + "/" + name).c_str(), 0600);
                EXPECT_EQ(one.file(name), std::string(name) == "vp.lst" ? threeEntries() : configText()) << name;
            }
    }
}

// A list of root's in the user's own directory: the user may rename over it, but the
// system would not let them write it, so neither does the program.
TEST(UnreadableFiles, AListTheSystemDoesNotLetTheUserWriteIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a file of another user's";
    ListScenario one;
    one.keys.menu('a').type("Dan").press(key::enter).press(key::enter).type("1").press(key::f1);
    giveToChildUser(one.sc.dir().path(), "vp.lst");  // vp.lst stays root's, mode 0644
    bool ended = inChild(one.sc.dir().path(), 0700, [&] {
        one.sc.run();
        return one.showsText(kNotAllowed) && one.sc.status == 1;
    });
    EXPECT_TRUE(ended);
    EXPECT_EQ(one.file(), threeEntries());
    struct stat st {};
    ASSERT_EQ(::stat((one.sc.dir().path() + "/vp.lst").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u) << "the list was taken over";
}

}  // namespace
}  // namespace vp::test
