/*
 * Checks how parseCommandLine splits the command text into a list name, in capitals and at most
 * eight characters long, and a flag for not hanging up, with vp standing in when no name is left.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(CommandLine, NameAndSwitch) {
    struct Case {
        const char* text;
        const char* name;
        bool noHangup;
    };
    // The switch counts only when h, in either case, directly follows the slash and nothing but
    // blanks comes after it. A wrong switch such as /hx is dropped without harm to the name before
    // it.
    const Case cases[] = {
        {"", "vp", false},
        {"   ", "vp", false},
        {"/H", "vp", true},
        {"/h", "vp", true},
        {"  /h  ", "vp", true},
        {"friends", "FRIENDS", false},
        {"friends /h", "FRIENDS", true},
        {"friends/h", "FRIENDS", true},
        {"friends /x", "FRIENDS", false},
        {"friends /hx", "FRIENDS", false},
        {"friends /h x", "FRIENDS", false},
        {"friends / h", "FRIENDS", false},
        {"abcdefghijkl.lst", "ABCDEFGH", false},
        {"a.b.c", "A", false},
        {"work.lst /h", "WORK", true},
        {"my list", "MY LIST", false},
        {"abcdefg .lst", "ABCDEFG", false},  // blanks before the cut are trimmed again
        {"abcdefg   xyz", "ABCDEFG", false},
        {".lst", "vp", false},  // an extension alone names the default list
        {" .lst /h", "vp", true},
        {"c:\\lists\\work", "C:\\LISTS", false},  // no drive or directory part is recognised
    };
    for (const Case& c : cases) {
        CommandLine got = parseCommandLine(c.text);
        EXPECT_EQ(got.listName, c.name) << '"' << c.text << '"';
        EXPECT_EQ(got.noHangup, c.noHangup) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace vp
