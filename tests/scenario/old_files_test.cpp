// Files as older systems left them: Ctrl-Z at the end, lines ended by CR alone or LF alone.
// They read line by line, and whatever the program writes back ends its lines with CR LF.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "call_fixture.h"
#include "calls/call_log.h"
#include "list_scenario.h"
#include "screen_rows.h"

namespace vp::test {
namespace {

// Replaces each CR LF in the text with the given ending. The search resumes behind the text just
// put in, so an inserted ending is never scanned again: with CR alone, "a\r\nb\r\n" becomes
// "a\rb\r\n", then "a\rb\r".
std::string withEnds(std::string text, const std::string& end) {
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += end.size()) text.replace(at, 2, end);
    return text;
}

// One way to turn CR LF text into an older form. The lambdas below capture nothing, so they
// convert to this plain function pointer.
struct OldForm {
    const char* what;
    std::string (*make)(const std::string& crLf);
};

const OldForm kForms[] = {
    {"CR alone", [](const std::string& t) { return withEnds(t, "\r"); }},
    {"LF alone", [](const std::string& t) { return withEnds(t, "\n"); }},
    {"Ctrl-Z at the end", [](const std::string& t) { return t + "\x1A"; }},
    {"Ctrl-Z after CR-only lines", [](const std::string& t) { return withEnds(t, "\r") + "\x1A"; }},
    {"Ctrl-Z right after the last text", [](const std::string& t) { return t.substr(0, t.size() - 2) + "\x1A"; }},
    {"Ctrl-Z padding", [](const std::string& t) { return t + std::string(40, '\x1A'); }},
};

TEST(OldFiles, AListReadsLineByLineAndIsSavedWithCrLf) {
    for (const OldForm& form : kForms) {
        SCOPED_TRACE(form.what);
        ListScenario one(form.make(threeEntries()));
        one.keys.menu('e').press(key::f1);  // saved unchanged
        one.sc.run();
        EXPECT_EQ(one.sc.status, -1) << "no problem screen\n" << one.s().dump();
        EXPECT_EQ(one.s().text(22, 13, 18), " Total entries: 3 ") << one.s().dump();
        EXPECT_EQ(one.s().text(14, 4, 7), "Cy Cole");
        // The same CR LF text is expected for every form, so neither the old line ends nor a mark
        // may survive the save.
        EXPECT_EQ(one.file(), threeEntries());
    }
}

TEST(OldFiles, SettingsReadLineByLineAndAreSavedWithCrLf) {
    // The expected file after F6: the fourth of the five values reads 1, whichever form was read.
    const std::string redialOn = configText(" 0 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n");
    for (const OldForm& form : kForms) {
        SCOPED_TRACE(form.what);
        ListScenario one;
        one.sc.dir().write("vp.cnf", form.make(configText()));
        one.keys.press(key::f(6));
        one.sc.run();
        EXPECT_EQ(one.s().text(22, 13, 18), " Total entries: 3 ") << "the main screen, not the dialog\n"
                                                                  << one.s().dump();
        EXPECT_EQ(one.file("vp.cnf"), redialOn);
    }
}

TEST(OldFiles, ALogEndedByCtrlZShowsNoExtraLine) {
    for (const OldForm& form : kForms) {
        SCOPED_TRACE(form.what);
        ListScenario one;
        one.sc.dir().write("vp.log", form.make("line 1\r\nline 2\r\n"));
        one.keys.menu('v');
        one.sc.run();
        EXPECT_TRUE(showsRows(one.s(), 1, 1, {"line 1", "line 2", "Press any key to continue..."}));
    }
}

struct OldLogCall : CallTest {};

// The record goes where the log's text ends: the mark does not become a line between them.
TEST_F(OldLogCall, ACallAppendedToALogEndedByCtrlZFollowsItsText) {
    const std::string old = logHeader() + "\r\nan old record\r\n";
    sc.dir().write("vp.log", old + "\x1A");
    press(1, key::enter);
    press(25, key::enter);
    press(35, key::esc);
    run();
    std::string log = sc.dir().read("vp.log");
    // The old text must stay byte for byte as the beginning of the log, with the new record behind
    // it.
    EXPECT_EQ(log.substr(0, old.size()), old);
    EXPECT_EQ(log.find('\x1A'), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nAnn Archer"), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

}  // namespace
}  // namespace vp::test
