// vp --dial WHAT: the main screen comes up and dials at once, or says why it does not.
#include <string>

#include "call_fixture.h"

namespace vp::test {
namespace {

// Adds the --dial request to the call fixture. ask() has to come before run(), because the request
// is taken up as the program starts. field() returns all 60 cells of the manual dialing field,
// trailing blanks included.
struct DialRequest : CallTest {
    void ask(const std::string& what) { sc.program.core.dialRequest = what; }
    std::string field() { return s().text(12, 11, 60); }
};

// The request matches the start of the name whatever the case: bob finds Bob Baker. The busy line
// ends the call without a key, so the list is back by 9.5.
TEST_F(DialRequest, ANameIsDialedAtOnceAndTheListComesBackOnIt) {
    outcome("5550102", hayes::Outcome::busy);
    ask("bob");
    at(1, [this] { EXPECT_EQ(windowLine(10), "Bob Baker") << s().dump(); });
    at(9.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 10);
    // Only the beginning is compared, 5 being the length of "ATH0\r"; what the modem is sent after
    // the busy call is left open.
    EXPECT_EQ(received().substr(0, 5 + preparedAndDialed("5550102").size()), "ATH0\r" + preparedAndDialed("5550102"));
    EXPECT_EQ(sc.program.call.callEntry, 2);
    EXPECT_EQ(sc.program.core.listCursor, 2) << "the entry dialed is the one highlighted after the call";
}

// The link's number leads to the entry, so the window shows Ann's name and callEntry is 1, not the
// 0 of a number dialed by hand.
TEST_F(DialRequest, ALinkToANumberOfTheListDialsThatEntry) {
    ask("tel:555-0101");
    at(1, [this] { EXPECT_EQ(windowLine(10), "Ann Archer") << s().dump(); });
    run("", 6);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550101"));
    EXPECT_EQ(sc.program.call.callEntry, 1);
}

// A global number's "+" is not dialed; the extension follows a pause.
TEST_F(DialRequest, ANumberInNoEntryIsDialedByHand) {
    // The request is kept as 1-555-0143~12 and sent as 15550143,12: the dashes go, and the ~
    // becomes the comma that makes the modem pause.
    ask("tel:+1-555-0143;ext=12");
    at(1, [this] {
        EXPECT_EQ(windowLine(10), "Dialing") << s().dump();
        EXPECT_EQ(windowLine(11), "- No Description -");
        EXPECT_EQ(windowLine(12), "1-555-O143~12");
    });
    run("", 8);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("15550143,12"));
    EXPECT_EQ(sc.program.call.callLogName, "1-555-0143~12");
    EXPECT_EQ(sc.program.call.callEntry, 0);
    EXPECT_EQ(sc.program.call.lastManualNumber, "1-555-0143~12") << "offered again by manual dialing";
}

TEST_F(DialRequest, SeveralNamesHighlightTheFirstAndSaySo) {
    // Joan, John and Jonas start with Jo and Ann does not, so the count is 3 and the bar lands on
    // entry 2, in row 13.
    list = listEntry("Ann Archer", "Accountant", "555-0101") + listEntry("Joan Jones", "Joiner", "555-0104") +
           listEntry("John Smith", "Smith", "555-0105") + listEntry("Jonas", "", "555-0106");
    ask("Jo");
    at(0.5, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_EQ(status().substr(0, 35), " 3 entries start with Jo; pick one.") << s().dump();
        EXPECT_EQ(s().text(13, 4, 10), "Joan Jones");
        // The mask keeps the background bits only, so the first two letters may differ in
        // foreground and still both be under the bar.
        EXPECT_EQ(s().attr(13, 4) & 0x70, s().attr(13, 5) & 0x70);
        EXPECT_NE(s().attr(13, 5), s().attr(12, 5)) << "the bar is on Joan\n" << s().dump();
    });
    press(1, key::down);
    at(1.5, [this] {
        EXPECT_EQ(status().substr(0, 6), "Smith ") << "the info line shows the entry again\n" << s().dump();
    });
    // One step down from Joan is John Smith, so ENTER dials 555-0105.
    press(2, key::enter);
    run("", 6);
    EXPECT_EQ(received(), "ATH0\r" + preparedAndDialed("5550105"));
}

TEST_F(DialRequest, NothingToDial) {
    ask("Xavier");
    at(0.5, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_EQ(status().substr(0, 29), " No entry starts with Xavier.") << s().dump();
    });
    run("", 2);
    // The request fails before the modem's port is opened.
    EXPECT_EQ(port().opens, 0);
}

// As manual dialing does with what it cannot dial by hand: a beep, the number in the field.
TEST_F(DialRequest, ANumberManualDialingRefusesIsOfferedInItsField) {
    ask("tel:*67-555-0199");
    at(0.5, [this] {
        EXPECT_EQ(s().beeps, 1);
        EXPECT_EQ(s().text(10, 31, 18), "╡ Manual Dialing ╞") << s().dump();
        std::string want = "*67-555-0199";
        // field() returns its trailing blanks, so the expected text is padded to the same 60
        // cells.
        want.resize(60, ' ');
        EXPECT_EQ(field(), want);
    });
    press(1, key::esc);
    at(1.5, [this] { EXPECT_TRUE(onMainScreen()) << s().dump(); });
    run("", 3);
    EXPECT_EQ(port().opens, 0);
}

// Asked once: the restart after the call does not dial again.
TEST_F(DialRequest, DialsOnlyOnce) {
    // The busy line ends the call well within the 20 of the run, which leaves time for the
    // restart. A request that survived it would show as a second ATDT.
    outcome("5550101", hayes::Outcome::busy);
    ask("Ann");
    run("", 20);
    EXPECT_EQ(count("ATDT"), 1);
    EXPECT_EQ(sc.program.core.dialRequest, "");
}

}  // namespace
}  // namespace vp::test
