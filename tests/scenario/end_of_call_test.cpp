// The end of a call: notes, the log record, the call count, the marks and where it goes next.
#include "calls/end_of_call.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <string>

#include "calls/call_log.h"
#include "calls/notes_editor.h"
#include "child_process.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

// Options lines: keypad tones, credit card, dial prefix, redial, notes.
std::string options(int card, int notes) {
    // Each of the five lines holds one value between blanks, so card is the second line and notes
    // the fifth; the tones, dial prefix and redial lines stay 0.
    return " 0 \r\n " + std::to_string(card) + " \r\n 0 \r\n 0 \r\n " + std::to_string(notes) + " \r\n";
}

// Blanks fill a short string up to n, but resize also cuts a longer one, so callLine() is only
// right for names of at most 41 characters.
std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The program is left waiting on its main screen; the call state is then prepared by hand
// as the talk screen leaves it, and endOfCall runs as the control-point loop would run it.
struct EndOfCall : ::testing::Test {
    // Must stay declared before p, which is bound to a member of it during construction.
    Scenario sc;
    Program& p = sc.program;

    // The default list is written only when the test has not already put its own vp.lst in the
    // directory. The ASSERT leaves start() alone, not the test that called it.
    void start(int card = 0, int notes = 0) {
        sc.dir().write("vp.cnf", configText(options(card, notes)));
        if (!sc.dir().exists("vp.lst"))
            sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101", 3) +
                                         listEntry("Bob Baker", "Bakery", "555-0102"));
        sc.run();
        ASSERT_TRUE(sc.waiting) << sc.screen().dump();
    }
    // An entry of 0 means the call belongs to no list entry, so nothing is counted. The marks,
    // maskCard and the notes text are left as they are; a test that needs them sets them itself,
    // after start(). The default length is spelled with the letter O for zero, as it then appears
    // in the log.
    void call(const std::string& logName, const std::string& number, int entry, const std::string& date = "07-01-2026",
              const std::string& time = "14:07:30", const std::string& length = "OO:O4:1O") {
        p.call.callLogName = logName;
        p.call.dialNumber = number;
        p.call.callEntry = entry;
        p.call.callStartDate = date;
        p.call.callStartTime = time;
        p.call.callLength = length;
        p.call.notesReady = 0;
    }
    // start() has already used up some of the scenario's time, so keys for endOfCall are timed
    // from now and not from zero.
    double at(double seconds) { return sc.platform.now() + seconds; }
    // Where endOfCall leads, or the trap a failure found in force.
    Point finish() {
        // A Failure is an expected outcome here and gives the point in p.trap, which tests compare
        // like a normal return. The other two exceptions mean the scenario itself went wrong: they
        // are recorded with a screen dump, and Point::end lets the caller's own check fail too.
        try {
            return endOfCall(p);
        } catch (const Failure&) {
            return p.trap;
        } catch (const ui::KitError& e) {
            ADD_FAILURE() << "kit error " << e.code << "\n" << sc.screen().dump();
            return Point::end;
        } catch (const OutOfScript&) {
            ADD_FAILURE() << "waiting for keys\n" << sc.screen().dump();
            return Point::end;
        }
    }
    std::string log() { return sc.dir().read("vp.log"); }
    // The defaults are the logged form of call()'s defaults: 07-01-2026 becomes "Jul  1, 2O26" and
    // 14:07:30 becomes " 2:O7:3O pm". Dates and times carry the letter O for zero, while telephone
    // numbers keep the digit.
    std::string callLine(const std::string& name, const std::string& date = "Jul  1, 2O26",
                         const std::string& time = " 2:O7:3O pm", const std::string& length = "OO:O4:1O") {
        return pad(name, 41) + date + "   " + time + "   " + length;
    }
};

TEST_F(EndOfCall, FirstCallCreatesTheLogWithItsHeaderAndASecondAddsItsRecordOnly) {
    start();
    call("Ann Archer", "555-0101", 1);
    EXPECT_EQ(finish(), Point::restart);
    // Every record begins with an empty line, which also separates the first one from the header.
    std::string first = logHeader() + "\r\n" + callLine("Ann Archer") + "\r\n  Telephone number: 555-0101\r\n";
    EXPECT_EQ(log(), first);

    // The morning time shows that a one-digit hour is padded with a blank: 09:00:05 is logged as "
    // 9:OO:O5 am".
    call("Bob Baker", "555-0102", 2, "01-03-2026", "09:00:05", "O1:O2:O5");
    EXPECT_EQ(finish(), Point::restart);
    EXPECT_EQ(log(), first + "\r\n" + callLine("Bob Baker", "Jan  3, 2O26", " 9:OO:O5 am", "O1:O2:O5") +
                         "\r\n  Telephone number: 555-0102\r\n");
}

TEST_F(EndOfCall, StartTimesInTwelveHourFormWhateverTheClockShowsAtTheEnd) {
    // The clock stands at 18:44, so a record that took its time from the end of the call would
    // show 6 pm in place of either case.
    sc.platform.vclock().setStart(LocalTime{2026, 7, 1, 18, 44, 0, 0});
    start();
    struct Case {
        const char* start;
        // The two edges of the twelve-hour form: hour 0 is shown as 12 am, and hour 12 stays 12
        // but is pm.
        const char* shown;
    } cases[] = {{"00:05:00", "12:O5:OO am"}, {"12:30:15", "12:3O:15 pm"}};
    std::string expected = logHeader();
    for (const Case& c : cases) {
        call("Ann Archer", "555-0101", 0, "07-01-2026", c.start);
        finish();
        expected += "\r\n" + callLine("Ann Archer", "Jul  1, 2O26", c.shown) + "\r\n  Telephone number: 555-0101\r\n";
    }
    EXPECT_EQ(log(), expected);
}

TEST_F(EndOfCall, ALongManualNumberIsCutWithAMarkAndCountsNoEntry) {
    start();
    std::string typed = "5550123456789012345678901234567890123456";  // 40 characters
    call(typed, typed, 0);
    EXPECT_EQ(finish(), Point::restart);
    // What follows the header starts with the record's empty line, hence the offset of 2 below.
    std::string record = log().substr(logHeader().size());
    // The name column is 41 wide: 36 characters of the number and the five of the cut mark. The
    // number line below it still has all 40.
    EXPECT_EQ(record.substr(2, 41), typed.substr(0, 36) + "  >  ");
    EXPECT_NE(record.find("  Telephone number: " + typed + "\r\n"), std::string::npos);
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Ann Archer", "Accountant", "555-0101", 3) + listEntry("Bob Baker", "Bakery", "555-0102"));
}

TEST_F(EndOfCall, AnIncomingCallIsLoggedAsUnknown) {
    start();
    call("Incoming call", "Incoming call", 0);
    EXPECT_EQ(finish(), Point::restart);
    EXPECT_EQ(log(), logHeader() + "\r\n" + callLine("Incoming call") + "\r\n  Telephone number: Unknown\r\n");
    // Entry 0 must not fall through to the first entry: Ann keeps her 3 calls.
    EXPECT_EQ(p.list.entry(1).calls, 3);
}

TEST_F(EndOfCall, ACreditCardCallShowsTheCardAsStars) {
    start(/*card=*/1);
    // Only the 16 characters after the bar turn into stars, one for one; the dialed part before it
    // stays readable in the log.
    call("Ann Archer", "0-555-0101|4111222233334444", 1);
    p.call.maskCard = true;  // as the expansion of the number left it
    finish();
    EXPECT_NE(log().find("  Telephone number: 0-555-0101|****************\r\n"), std::string::npos) << log();
}

TEST_F(EndOfCall, TheCallIsCountedInTheListFile) {
    start();
    call("Ann Archer", "555-0101", 1);
    finish();
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Ann Archer", "Accountant", "555-0101", 4) + listEntry("Bob Baker", "Bakery", "555-0102"));
}

TEST_F(EndOfCall, TheCountStopsAt32767) {
    // Written before start(), which then keeps this list. The first call takes the count from
    // 32766 to 32767, the second must leave it there and not wrap.
    sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101", 32766));
    start();
    call("Ann Archer", "555-0101", 1);
    finish();
    EXPECT_EQ(sc.dir().read("vp.lst"), listEntry("Ann Archer", "Accountant", "555-0101", 32767));
    call("Ann Archer", "555-0101", 1);
    finish();
    EXPECT_EQ(sc.dir().read("vp.lst"), listEntry("Ann Archer", "Accountant", "555-0101", 32767));
    // The text shown for the entry in memory is rebuilt with the count, so it has to agree with
    // the file.
    EXPECT_EQ(p.list.entry(1).description, displayLine("Accountant", countText(32767)));
}

TEST_F(EndOfCall, MarkedEntriesGoOnUntilTheLastIsLogged) {
    start();
    // One character per entry, 0x10 for marked and a blank for not; lastMarkDialed counts from 1.
    // Logging the call clears that entry's mark, and the marks left decide between dialSelected
    // and restart.
    p.core.dialMarks = std::string("\x10\x10", 2);
    p.core.lastMarkDialed = 1;
    call("Ann Archer", "555-0101", 1);
    EXPECT_EQ(finish(), Point::dialSelected);
    EXPECT_EQ(p.core.dialMarks, std::string(" \x10", 2));
    p.core.lastMarkDialed = 2;
    call("Bob Baker", "555-0102", 2);
    EXPECT_EQ(finish(), Point::restart);
    EXPECT_EQ(p.core.dialMarks, "  ");
}

TEST_F(EndOfCall, SavingLogLine) {
    start();
    call("Ann Archer", "555-0101", 1);
    finish();
    // Nothing redraws the screen after endOfCall returns here, so the message box can still be
    // read.
    EXPECT_EQ(sc.screen().text(25, 23, 17), "│ Saving log... │") << sc.screen().dump();
    EXPECT_EQ(sc.screen().attr(25, 23), 0x1F);
    EXPECT_FALSE(sc.screen().cursorVisible());
}

TEST_F(EndOfCall, NotesOnLinesOneAndThreeGiveThreeNoteLines) {
    start(0, /*notes=*/1);
    call("Ann Archer", "555-0101", 1);
    // The editor empties the keyboard buffer as each line becomes current: keys come apart.
    sc.screen().typeAt(at(1), "first");
    // This ENTER finishes line one, the next one leaves line two empty, and F1 ends the notes on
    // line three.
    sc.screen().pressAt(at(1.5), key::enter);
    sc.screen().pressAt(at(2), key::enter);
    sc.screen().typeAt(at(2.5), "  third  ");
    sc.screen().pressAt(at(3), key::f1);
    EXPECT_EQ(finish(), Point::restart);
    // The empty line keeps its place as two blanks. Each note is indented by two, and the blanks
    // typed around "third" are dropped, otherwise it would stand four columns in.
    EXPECT_EQ(log(), logHeader() + "\r\n" + callLine("Ann Archer") +
                         "\r\n  Telephone number: 555-0101\r\n  first\r\n  \r\n  third\r\n");
}

TEST_F(EndOfCall, NotesOffWritesNoNoteLinesWhateverWasTyped) {
    start();
    call("Ann Archer", "555-0101", 1);
    // Set after call(), as text left over in the call state; with the option off neither the lines
    // nor their count may reach the log.
    p.call.notesLines[0] = "left from the talk screen";
    p.call.notesCount = 21;
    finish();
    EXPECT_EQ(log(), logHeader() + "\r\n" + callLine("Ann Archer") + "\r\n  Telephone number: 555-0101\r\n");
}

TEST_F(EndOfCall, AReadOnlyLogEndsOnTheNotAllowedScreenAndChangesNothing) {
    start();
    call("Ann Archer", "555-0101", 1);
    // This first call creates the log that is then made read-only, and raises Ann's count from 3
    // to 4.
    finish();
    std::string before = log();
    std::string list = sc.dir().read("vp.lst");
    ASSERT_EQ(::chmod((sc.dir().path() + "/vp.log").c_str(), 0444), 0);
    // The count of 4 is the one from the first call. The log is written before the call is counted
    // and its mark cleared, so a failure there leaves both marks and the count as they were.
    EXPECT_TRUE(inChild(sc.dir().path(), 0755, [&] {
        p.core.dialMarks = std::string("\x10\x10", 2);
        p.core.lastMarkDialed = 1;
        call("Ann Archer", "555-0101", 1);
        return finish() == Point::notAllowedProblem && p.list.entry(1).calls == 4 &&
               p.core.dialMarks == std::string("\x10\x10", 2);
    }));
    EXPECT_EQ(log(), before);
    EXPECT_EQ(sc.dir().read("vp.lst"), list);
}

TEST_F(EndOfCall, AFullDiskEndsOnItsScreenAndLosesNothingAlreadyLogged) {
    start();
    call("Ann Archer", "555-0101", 1);
    finish();
    std::string before = log();
    std::string list = sc.dir().read("vp.lst");
    // The state in memory is checked together with the returned point: the mark is still set and
    // Bob still has no calls.
    auto fullDisk = [&] {
        p.core.dialMarks = std::string("\x10", 1);
        p.core.lastMarkDialed = 1;
        call("Bob Baker", "555-0102", 2);
        return finish() == Point::diskFullProblem && p.core.dialMarks == "\x10" && p.list.entry(2).calls == 0;
    };
    // Forty bytes past the old log end inside the new record's name column, so the write fails
    // halfway. The log must then be back at its old length, with no piece of the record left.
    EXPECT_TRUE(inChild(sc.dir().path(), 0700, fullDisk, before.size() + 40)) << "room for part of a record";
    EXPECT_EQ(log(), before);
    EXPECT_EQ(sc.dir().read("vp.lst"), list);
}

TEST_F(EndOfCall, ALogThatCannotBeCreatedEndsOnAProblemScreen) {
    start();
    call("Ann Archer", "555-0101", 1);
    // With no log to write to, the count is not made either: Ann stays at 3 in the file.
    EXPECT_TRUE(inChild(sc.dir().path(), 0555, [&] { return finish() == Point::directoryProblem; }));
    EXPECT_FALSE(sc.dir().exists("vp.log"));
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Ann Archer", "Accountant", "555-0101", 3) + listEntry("Bob Baker", "Bakery", "555-0102"));
}

}  // namespace
}  // namespace vp::test
