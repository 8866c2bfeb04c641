// Dialing a typed number from the options menu.
#include <string>

#include "call_fixture.h"

namespace vp::test {
namespace {

// Plays scripted keys into the manual-dialing form and checks the screen, the bytes sent and the
// call state left behind. The constructor opens the form, so each test on this fixture starts with
// the field already up. Screen checks are handed to at() for a moment read from keys.time, and
// run() then plays everything; expectations after it see the final state.
struct ManualDialing : CallTest {
    FormScript keys{sc};
    ManualDialing() { keys.menuItem(7); }  // "Dial a number manually"
    std::string field() { return s().text(12, 11, 60); }
    // field() reads 60 cells, so typed text needs trailing blanks to match: "*67" becomes three
    // characters and 57 spaces.
    static std::string padded(std::string text) {
        text.resize(60, ' ');
        return text;
    }
};

TEST_F(ManualDialing, TypedNumberIsDialedUnderTheNameDialing) {
    double shown = keys.time;
    at(shown, [this] {
        EXPECT_EQ(s().text(10, 31, 18), "╡ Manual Dialing ╞") << s().dump();
        EXPECT_NE(s().text(11).find("Type a phone number.  Use ~ to pause 2 sec.  Press ENTER to dial."),
                  std::string::npos);
        EXPECT_EQ(s().attr(12, 11), 112);
    });
    keys.type("555-0123~4").key(key::enter);
    double dialing = keys.time;
    at(dialing + 1, [this] {
        EXPECT_EQ(windowLine(10), "Dialing") << s().dump();
        EXPECT_EQ(windowLine(11), "- No Description -");
        EXPECT_EQ(windowLine(12), "555-O123~4");
    });
    run("", 12);
    // The dash is dropped and the tilde becomes a comma, so 555-0123~4 goes out as 5550123,4,
    // while the log name below keeps the typed form.
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550123,4"));
    EXPECT_EQ(sc.program.call.callLogName, "555-0123~4");
    EXPECT_EQ(sc.program.call.callEntry, 0);
}

TEST_F(ManualDialing, RefusedCharactersBeepAndOfferTheSameText) {
    keys.type("*67").key(key::enter);
    at(keys.time, [this] {
        EXPECT_EQ(s().beeps, 1);
        EXPECT_EQ(field(), padded("*67")) << s().dump();
    });
    keys.key(key::esc);
    at(keys.time, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    keys.menuItem(7);
    at(keys.time, [this] {
        EXPECT_EQ(field(), padded("*67")) << "the last typed number, refused or not\n" << s().dump();
    });
    run("", 3);
    EXPECT_EQ(port().opens, 0);
}

TEST_F(ManualDialing, EmptyEnterOrEscDialsNothing) {
    keys.key(key::enter);
    at(keys.time, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    keys.menuItem(7).type("5551234").key(key::esc);
    at(keys.time, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 3);
    EXPECT_EQ(port().opens, 0);
    // ESC dials nothing, yet the abandoned text is still remembered.
    EXPECT_EQ(sc.program.call.lastManualNumber, "5551234");
}

// Marks left by a cancelled series still steer a busy manual call to the next marked entry.
TEST_F(CallTest, BusyManualCallGoesOnWithTheMarksOfACancelledSeries) {
    outcome("5550199", hayes::Outcome::busy);
    set(cnf::redialPause, "2");
    press(0.5, '+');
    press(0.6, '+');
    press(1, key::enter);
    press(8, key::esc);
    at(9.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    FormScript keys{sc};
    // Starts the form's keys after the cancelled series is back on the main screen, which is
    // checked at 9.5 s.
    keys.time = 10;
    keys.menuItem(7).type("555-0199").key(key::enter);
    at(keys.time + 8.5, [this] {
        EXPECT_EQ(windowLine(10), "Bob Baker") << s().dump();
        EXPECT_EQ(s().text(13, 36, 8), " Try #2 ");
    });
    run("", 10);
    // The typed number is dialed once: the second try went to the marked entry instead.
    EXPECT_EQ(count("ATDT5550199\r"), 1) << received();
}

}  // namespace
}  // namespace vp::test
