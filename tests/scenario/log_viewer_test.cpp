// Viewing the call log: the built-in pager and an outside viewer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

// Opens the call log from the menu and checks what the built-in pager or an outside viewer does
// with it. The configuration chooses between them: TYPE gives the pager, and viewerConfig() puts
// another program's name in its place. LogViewing scripts the three keys that open the log at 1 to
// 3 s, so a test writes its log before run() and times further keys from 10 s on. A run without
// further keys stops at the pager's first prompt, or on the main screen when there is nothing to
// page.
std::string lines(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += "line " + std::to_string(i) + "\r\n";
    return out;
}

// The configuration text must contain TYPE: if find() came back with npos, replace() would throw
// std::out_of_range.
std::string viewerConfig(const std::string& viewer) {
    std::string text = configText();
    return text.replace(text.find("TYPE"), 4, viewer);
}

// The program on its way to the log: F1, the menu's V item, ENTER.
struct LogViewing {
    // Kept apart from the gtest fixture so that a test can create several of them in a loop; a
    // class derived from ::testing::Test is abstract until TEST_F gives it a body.
    Scenario sc;
    LogViewing() {
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
        sc.screen().pressAt(1, key::f1);
        sc.screen().pressAt(2, 'v');
        sc.screen().pressAt(3, key::enter);
    }
    TestConsole& s() { return sc.screen(); }
    std::string row(int r) {
        std::string t = s().text(r);
        // On a blank row find_last_not_of() gives npos, and npos + 1 wraps to 0, so the result is
        // an empty string.
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    // Recognises the main screen by the first list entry, so it holds just for a list that starts
    // with Ann Archer.
    bool onMainScreen() { return s().text(12, 4, 10) == "Ann Archer"; }
};

struct ViewLog : ::testing::Test, LogViewing {};

// A page is 22 lines with the prompt below on row 23. The log ends exactly there, and no second
// prompt may follow.
TEST_F(ViewLog, TwentyTwoLinesShowOnePrompt) {
    sc.dir().write("vp.log", lines(22));
    sc.run();
    ASSERT_TRUE(sc.waiting);
    EXPECT_EQ(row(1), "line 1") << s().dump();
    EXPECT_EQ(row(22), "line 22");
    EXPECT_EQ(row(23), "Press any key to continue...");
    EXPECT_EQ(s().attr(1, 1), 0x1F);
    EXPECT_EQ(s().attr(25, 80), 0x1F);
}

TEST_F(ViewLog, AfterTheOnePromptOfTwentyTwoLinesTheMainScreenIsBuiltAgain) {
    sc.dir().write("vp.log", lines(22));
    s().pressAt(10, 'x');
    sc.run();
    ASSERT_TRUE(sc.waiting);
    EXPECT_TRUE(onMainScreen()) << s().dump();
    EXPECT_EQ(sc.program.list.entry(1).number, "555-0101") << "the list was read again";
}

TEST_F(ViewLog, TwentyThreeLinesShowTheLastAfterThePromptAndAFinalPrompt) {
    sc.dir().write("vp.log", lines(23));
    s().pressAt(10, 'x');
    sc.run();
    ASSERT_TRUE(sc.waiting);
    EXPECT_EQ(row(22), "line 22") << s().dump();
    EXPECT_EQ(row(23), "line 23");
    EXPECT_EQ(row(24), "Press any key to continue...");

    // A second run adds a key at 20 s to answer the final prompt, which brings back the main
    // screen.
    Scenario again;
    again.dir().write("vp.cnf", configText());
    again.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
    again.dir().write("vp.log", lines(23));
    for (auto [t, k] :
         {std::pair{1.0, key::f1}, {2.0, int('v')}, {3.0, key::enter}, {10.0, int('x')}, {20.0, int('y')}})
        again.screen().pressAt(t, k);
    again.run();
    EXPECT_EQ(again.screen().text(12, 4, 10), "Ann Archer") << again.screen().dump();
}

TEST_F(ViewLog, AnEmptyLogShowsNoPrompt) {
    sc.dir().write("vp.log", "");
    sc.run();
    EXPECT_TRUE(onMainScreen()) << s().dump();
}

TEST_F(ViewLog, NoLogShowsNothing) {
    // An outside viewer is configured so that the empty list of runs shows it was not started for
    // a missing log.
    sc.dir().write("vp.cnf", viewerConfig("LIST"));
    sc.run();
    EXPECT_TRUE(onMainScreen()) << s().dump();
    EXPECT_TRUE(sc.platform.procs().runs.empty());
}

TEST_F(ViewLog, LongLinesWrapAndAnyBytesShow) {
    std::string binary;
    // The two line-end bytes are left out because they would break the line; the other 254 stay in
    // one line.
    for (int b = 0; b < 256; ++b)
        if (b != '\n' && b != '\r') binary += static_cast<char>(b);
    // The rows taken are 1 for the a's, 3 for the 170 b's (80 + 80 + 10) and 4 for the 254 bytes
    // (3 x 80 + 14), so the prompt lands on row 9. Both kinds of line end occur.
    std::string log = std::string(80, 'a') + "\r\n" + std::string(170, 'b') + "\n" + binary;  // no final line end
    sc.dir().write("vp.log", log);
    sc.run();
    ASSERT_TRUE(sc.waiting);
    EXPECT_EQ(row(1), std::string(80, 'a')) << s().dump();
    EXPECT_EQ(row(2), std::string(80, 'b')) << "an 80-character line takes one row";
    EXPECT_EQ(row(3), std::string(80, 'b'));
    EXPECT_EQ(row(4), std::string(10, 'b'));
    EXPECT_EQ(s().at(5, 1).ch, 0);
    // Byte 9 takes a single cell like the others and is not expanded as a tab.
    EXPECT_EQ(s().at(5, 10).ch, 9);
    // Without the two bytes left out, 255 has index 253: row 5 + 3 = 8, column 1 + 13 = 14.
    EXPECT_EQ(s().at(5 + 253 / 80, 1 + 253 % 80).ch, 255);
    EXPECT_EQ(row(9), "Press any key to continue...");
}

TEST_F(ViewLog, AHugeLineScrollsToItsEnd) {
    std::string huge(4'000'003, 'z');
    // Index 3,999,999 is the last cell of the line's 50,000th full row, so the E shows that the
    // wrapping is exact to the end. The whole line scrolls by without a prompt because pages count
    // log lines, not screen rows.
    huge[huge.size() - 4] = 'E';
    sc.dir().write("vp.log", "first\r\n" + huge + "\r\n");
    sc.run();
    ASSERT_TRUE(sc.waiting);
    // 4000003 characters fill 50001 rows, the last holding 3 of them; then the prompt.
    EXPECT_EQ(row(22), std::string(80, 'z')) << s().dump();
    EXPECT_EQ(row(23), std::string(79, 'z') + "E");
    EXPECT_EQ(row(24), "zzz");
    EXPECT_EQ(row(25), "Press any key to continue...");
}

TEST_F(ViewLog, EscAndQLeaveAtAnyPrompt) {
    for (int leave : {key::esc, int('q'), int('Q')}) {
        LogViewing one;
        // Seventy lines need several pages, so reaching the main screen with one key shows that
        // the key left the pager and did not just go on.
        one.sc.dir().write("vp.log", lines(70));
        one.s().pressAt(10, leave);
        one.sc.run();
        ASSERT_TRUE(one.sc.waiting);
        EXPECT_TRUE(one.onMainScreen()) << "after key " << leave << "\n" << one.s().dump();
    }
}

// The jumps, each from the screen the keys before it left. A jump starts a clean page
// from row 1 (its prompt on row 23); going on runs on down the screen as before (the
// prompt on row 25 under the last 24 lines).
TEST_F(ViewLog, HomeEndAndPgUpJumpAndTheWheelPages) {
    const std::string prompt = "Press any key to continue...";
    struct Step {
        int key;  // 0: the wheel
        int notches;
        // Joined with a bar between rows; a blank row 25 leaves the text ending in a bar.
        std::string rows;  // rows 1, 22, 23 and 25
    };
    const Step steps[] = {
        {key::end, 0, "line 4979|line 5000|" + prompt + "|"},  // the newest calls at once
        {key::home, 0, "line 1|line 22|" + prompt + "|"},
        {key::pgDn, 0, "line 21|line 42|line 43|" + prompt},
        {key::pgUp, 0, "line 1|line 22|" + prompt + "|"},  // back to the page before
        {0, 1, "line 21|line 42|line 43|" + prompt},       // the wheel down goes on
        {0, -1, "line 1|line 22|" + prompt + "|"},         // and up goes back a page
        {key::end, 0, "line 4979|line 5000|" + prompt + "|"},
        {key::pgUp, 0, "line 4957|line 4978|" + prompt + "|"},
    };
    sc.dir().write("vp.log", lines(5000));
    double t = 10;
    for (const Step& st : steps) {
        if (st.key != 0)
            s().pressAt(t, st.key);
        else
            s().wheelAt(t, st.notches);
        t += 1;
    }
    std::vector<std::string> seen;
    // Keys come at 10, 11, 12 s and so on, and the screen is sampled half a second after each,
    // from 10.5 s. The lambda is mutable because it moves its own next sample time forward.
    sc.platform.port().ticker = [&, next = 10.5](double now, TestSerialPort&) mutable {
        if (now < next) return;
        next += 1;
        seen.push_back(row(1) + "|" + row(22) + "|" + row(23) + "|" + row(25));
    };
    sc.run();
    ASSERT_TRUE(sc.waiting);
    // Sampling goes on for as long as the run lasts, so there may be more samples than steps; the
    // extra ones are ignored.
    ASSERT_GE(seen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) EXPECT_EQ(seen[i], steps[i].rows) << "step " << i;
}

TEST_F(ViewLog, AnOutsideViewerGetsTheLogFileAsItsOneArgument) {
    Scenario friends;
    friends.dir().write("vp.cnf", viewerConfig("LIST"));
    friends.dir().write("FRIENDS.LST", listEntry("Ann Archer", "Accountant", "555-0101"));
    friends.dir().write("friends.log", lines(3));
    for (auto [t, k] : {std::pair{1.0, key::f1}, {2.0, int('v')}, {3.0, key::enter}}) friends.screen().pressAt(t, k);
    friends.run("friends");
    ASSERT_EQ(friends.platform.procs().runs.size(), 1u);
    EXPECT_EQ(friends.platform.procs().runs[0].first, "LIST");
    // The log takes its name from the list name as given to run(), in small letters, although the
    // list file itself is in capitals.
    EXPECT_EQ(friends.platform.procs().runs[0].second, friends.dir().path() + "/friends.log");
    EXPECT_EQ(friends.screen().text(12, 4, 10), "Ann Archer") << friends.screen().dump();
}

TEST_F(ViewLog, TheViewerGetsTheLogTheProgramWritesWhenAnotherCaseOfItsNameExists) {
    sc.dir().write("vp.cnf", viewerConfig("LIST"));
    sc.dir().write("vp.log", lines(3));
    // The two names are separate files where the directory tells case apart; the viewer must get
    // the one in small letters.
    sc.dir().write("VP.LOG", "another file\r\n");
    sc.run();
    ASSERT_EQ(sc.platform.procs().runs.size(), 1u) << s().dump();
    EXPECT_EQ(sc.platform.procs().runs[0].second, sc.dir().path() + "/vp.log");
}

TEST_F(ViewLog, AMissingViewerIsTriedInSmallLettersAndTheProgramGoesOn) {
    sc.dir().write("vp.cnf", viewerConfig("LIST"));
    sc.dir().write("vp.log", lines(3));
    sc.platform.procs().failStart = true;
    // Row 25 says why, for two seconds after the viewer was to start (at 3 s).
    std::string said, later;
    // The samples fall on either side of the message's end at 5 s: 4.5 s while it shows, 5.5 s
    // after it has gone. The empty() checks keep the first text found.
    sc.platform.port().ticker = [&](double now, TestSerialPort&) {
        if (said.empty() && now >= 4.5) said = row(25);
        if (later.empty() && now >= 5.5) later = row(25);
    };
    sc.run();
    ASSERT_TRUE(sc.waiting);
    auto& runs = sc.platform.procs().runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].first, "LIST");
    EXPECT_EQ(runs[1].first, "list");
    EXPECT_EQ(runs[1].second, sc.dir().path() + "/vp.log");
    // The message names the viewer as configured, not the small-letter form tried second.
    EXPECT_EQ(said, "The viewer LIST could not be started: No such file or directory.");
    EXPECT_NE(later, said) << "the message stays two seconds";
    EXPECT_TRUE(onMainScreen()) << s().dump();
}

// A log that is there but is no plain file ends on the directory problem screen, not taken
// for no log at all.
TEST_F(ViewLog, ALogThatIsADirectoryIsNamedByItsCause) {
    // Asserted, because without the directory the run would merely repeat the case of no log.
    ASSERT_EQ(::mkdir((sc.dir().path() + "/vp.log").c_str(), 0700), 0);
    sc.run();
    EXPECT_TRUE(s().showsText("PROBLEM!  You are either in the wrong")) << s().dump();
    EXPECT_EQ(sc.status, 1);
}

TEST_F(ViewLog, AViewerThatFailsAfterStartingIsItsOwnAffair) {
    sc.dir().write("vp.cnf", viewerConfig("LIST"));
    sc.dir().write("vp.log", lines(3));
    sc.platform.procs().exitStatus = 2;
    sc.run();
    // One run shows that the second try in small letters is for a viewer that cannot start, not
    // for one that ends with an error status.
    EXPECT_EQ(sc.platform.procs().runs.size(), 1u);
    EXPECT_TRUE(onMainScreen()) << s().dump();
}

}  // namespace
}  // namespace vp::test
