// Calls the program itself logged, read back by the log reader as `vp --log` reads them.
#include <memory>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "calls/log_reader.h"
#include "platform/files.h"

namespace vp::test {
namespace {

// Makes calls with timed keys, lets the program write vp.log, then parses that file and compares
// the fields with what was typed and when. The virtual clock is set before the run, so that key
// times in seconds carry over into the logged times. readBack() belongs after run(), and it fails
// the test for a line the reader cannot place.
struct LogRecords : CallTest {
    std::vector<CallRecord> readBack() {
        auto lines = Files(sc.dir().path()).openLines("vp.log");
        std::vector<CallRecord> records;
        LogReader reader(*lines, [&](long line) { ADD_FAILURE() << "line " << line << " not placed\n" << log(); });
        for (CallRecord r; reader.next(r);) records.push_back(r);
        return records;
    }
    std::string log() { return sc.dir().read("vp.log"); }
};

TEST_F(LogRecords, AnIncomingCallWithTwentyOneNoteLines) {
    // The timer starts with the ENTER at 3 s and stops with the ESC at 13 s, hence 14:07:03 and 10
    // seconds below.
    sc.platform.vclock().setStart(LocalTime{2026, 7, 1, 14, 7, 0, 0});
    option(cnf::notes, true);
    press(1, key::f1);
    press(2, 'b');
    press(3, key::enter);  // "Begin call timer"
    press(13, key::esc);   // the notes editor opens with the call's length
    std::vector<std::string> notes(21);
    double t = 14;
    for (int line = 1; line <= 21; ++line) {
        if (line != 2 && line != 20) notes[static_cast<size_t>(line - 1)] = "note " + std::to_string(line);
        s().typeAt(t += 0.2, cp437(notes[static_cast<size_t>(line - 1)]));
        if (line < 21) press(t += 0.2, key::enter);
    }
    press(t + 1, key::f1);
    run();
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 1u) << log();
    const CallRecord& r = records[0];
    EXPECT_EQ(isoDate(r), "2026-07-01");
    EXPECT_EQ(isoTime(r), "14:07:03");
    EXPECT_EQ(r.seconds, 10);
    EXPECT_EQ(r.name, "Incoming call");
    EXPECT_EQ(r.number, "Unknown");
    EXPECT_EQ(r.kind, CallRecord::Kind::incoming);
    EXPECT_EQ(r.notes, notes) << log();
}

TEST_F(LogRecords, AManualCallWhoseNumberIsCutInTheNameColumn) {
    // Just past midnight, where 12 am must read back as hour 0. The last key comes at 55 s, so the
    // minute stays 4.
    sc.platform.vclock().setStart(LocalTime{2026, 1, 3, 0, 4, 0, 0});
    std::string typed = "5550123456789012345678901234567890123456";
    press(1, key::f1);
    press(2, 'd');
    press(3, key::enter);  // "Dial a number manually"
    type(4, typed);
    press(14, key::enter);
    press(50, key::enter);
    press(55, key::esc);
    run();
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 1u) << log();
    const CallRecord& r = records[0];
    EXPECT_EQ(isoDate(r), "2026-01-03");
    EXPECT_EQ(r.hour, 0) << "logged as 12:.. am";
    EXPECT_EQ(r.minute, 4);
    // The name column keeps 36 of the 40 digits; nameCut tells of the loss, and number still has
    // them all.
    EXPECT_EQ(r.name, typed.substr(0, 36));
    EXPECT_TRUE(r.nameCut);
    EXPECT_EQ(r.number, typed);
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.kind, CallRecord::Kind::dialed);
}

TEST_F(LogRecords, TwoDialedCallsOfAMarkedSeries) {
    sc.platform.vclock().setStart(LocalTime{2026, 12, 31, 12, 30, 0, 0});
    // The two + keys mark Ann and Bob in turn, so the ENTER that follows dials a series.
    press(1, '+');
    press(2, '+');
    press(3, key::enter);
    press(25, key::enter);
    press(30, key::esc);  // Ann logged, Bob dialed at once
    press(55, key::enter);
    press(60, key::esc);
    run();
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 2u) << log();
    EXPECT_EQ(records[0].name, "Ann Archer");
    EXPECT_EQ(records[0].number, "555-0101");
    EXPECT_EQ(records[0].hour, 12) << "12:.. pm";
    EXPECT_EQ(records[1].name, "Bob Baker");
    EXPECT_EQ(records[1].number, "555-0102");
    EXPECT_GT(records[1].startNumber(), records[0].startNumber());
}

}  // namespace
}  // namespace vp::test
