// The call log read back: the inverse of the writer, and every shape a log has had.
#include "calls/log_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/call_log.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

// What one pass over a log gave: the calls in file order, and the numbers of the lines the reader
// reported as belonging to none.
struct Read {
    std::vector<CallRecord> records;
    std::vector<long> skipped;
};

// Runs the bytes through a real file, so the splitting into lines is tested along with the reader.
// The callback writes into read by reference while next() runs, so read has to be declared before
// the reader.
Read readLog(const std::string& bytes) {
    test::TempDir dir;
    dir.write("vp.log", bytes);
    // The Files object is a temporary that is gone after this statement; the lines are read
    // without it.
    auto lines = Files(dir.path()).openLines("vp.log");
    Read read;
    LogReader reader(*lines, [&](long line) { read.skipped.push_back(line); });
    // One record is reused for every call, so next() has to reset each field. Notes left over from
    // a call would otherwise turn up in a following call that has none.
    for (CallRecord r; reader.next(r);) read.records.push_back(r);
    return read;
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as it would be found at every step and
// the loop would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(LogReader, CallLines) {
    // Rows built with logCallLine test the reader against the writer; those typed out test what
    // the writer does not produce. Five minutes past midnight and half past noon are both here
    // because a 12-hour clock calls either hour 12. In "Office 100 Jan  3, 2O26" the name itself
    // ends like a date, so the last date on the line is the one that counts.
    struct Case {
        std::string line;
        bool isCall;
        const char* date;
        const char* start;
        // Hours may pass 99: 1OO:O2:O5 is 100 x 3600 + 2 x 60 + 5 = 360125.
        long seconds;
        std::string name;
        // True when the name was longer than its 36 columns, as with the 40 letters x. A ">"
        // within a name, as in "Ann > x", is not taken for a cut.
        bool cut;
    } cases[] = {
        {logCallLine("Smith Hardware", "01-03-2026", "14:07:30", "OO:O4:1O"), true, "2026-01-03", "14:07:30", 250,
         "Smith Hardware", false},
        {logCallLine("Night", "07-01-2026", "00:05:00", "OO:OO:O1"), true, "2026-07-01", "00:05:00", 1, "Night", false},
        {logCallLine("Noon", "12-31-1999", "12:30:15", "1OO:O2:O5"), true, "1999-12-31", "12:30:15", 360125, "Noon",
         false},
        {logCallLine(std::string(40, 'x'), "02-10-2026", "09:00:00", "OO:OO:OO"), true, "2026-02-10", "09:00:00", 0,
         std::string(36, 'x'), true},
        {logCallLine("Office 100 Jan  3, 2O26", "05-09-2026", "23:59:59", "OO:59:59"), true, "2026-05-09", "23:59:59",
         3599, "Office 100 Jan  3, 2O26", false},
        {logCallLine("", "10-20-2026", "10:00:00", "OO:OO:O1"), true, "2026-10-20", "10:00:00", 1, "", false},
        // Zeros written as digits, a 24-hour time, an editor's trimmed or widened blanks.
        {"Ann   Jan  3, 2026    2:07:30 pm   00:04:10", true, "2026-01-03", "14:07:30", 250, "Ann", false},
        {"Ann   Jan 13, 2026   14:07:30   00:04:10   ", true, "2026-01-13", "14:07:30", 250, "Ann", false},
        {"Ann > x   Jan  3, 2026    2:07:30 pm   00:04:10", true, "2026-01-03", "14:07:30", 250, "Ann > x", false},
        // Not call lines.
        {"Name" + std::string(41, ' ') + "Date           Time       Length", false, "", "", 0, "", false},
        {"  Telephone number: 555-0143", false, "", "", 0, "", false},
        {"Ann   Jan  3, 2O26    2:O7:3O pm", false, "", "", 0, "", false},
        {"Ann   Jam  3, 2O26    2:O7:3O pm   OO:O4:1O", false, "", "", 0, "", false},
        {"Ann   Jan 32, 2O26    2:O7:3O pm   OO:O4:1O", false, "", "", 0, "", false},
        {"Ann   Jan  3, 2O26   13:O7:3O pm   OO:O4:1O", false, "", "", 0, "", false},
        {"Ann   Jan  3, 2O26    2:O7:3O pm   OO:60:1O", false, "", "", 0, "", false},
        {"Ann   Jan  3 2O26    2:O7:3O pm   OO:O4:1O", false, "", "", 0, "", false},
        {"Jan  3, 2O26    2:O7:3O pm   OO:O4:1O", true, "2026-01-03", "14:07:30", 250, "", false},
    };
    for (const Case& c : cases) {
        std::optional<CallRecord> r = parseCallLine(c.line);
        // Leaves the test on a mismatch, since r is dereferenced below. Past this point an empty r
        // is a refusal the row expected, with no fields to compare.
        ASSERT_EQ(r.has_value(), c.isCall) << c.line;
        if (!r) continue;
        EXPECT_EQ(isoDate(*r), c.date) << c.line;
        EXPECT_EQ(isoTime(*r), c.start) << c.line;
        EXPECT_EQ(r->seconds, c.seconds) << c.line;
        EXPECT_EQ(r->name, c.name) << c.line;
        EXPECT_EQ(r->nameCut, c.cut) << c.line;
    }
}

// Records as the program writes them, read back field for field.
std::vector<LogRecord> writtenRecords() {
    std::vector<std::string> full(21);
    // Numbered texts make a note that is lost or out of order visible in the comparison.
    for (size_t i = 0; i < full.size(); ++i) full[i] = "line " + std::to_string(i + 1);
    return {
        {"Smith Hardware", "01-03-2026", "14:07:30", "OO:O4:1O", "555-0143", {"Asked for the invoice"}},
        {"Incoming call", "07-01-2026", "00:05:00", "OO:OO:O9", "Unknown", {}},
        {"5550123456789012345678901234567890123456", "07-01-2026", "12:30:15", "1OO:O2:O5", "5550123456789", {}},
        {"Card call", "12-31-2026", "23:59:59", "OO:1O:OO", "0-555-0123|******", {"first", "", "third", "", ""}},
        {"Long notes", "02-28-2026", "08:00:00", "O1:OO:OO", "555-0100", full},
        {"Caller 555", "03-01-2026", "10:00:00", "OO:OO:OO", "555-0199", {"Not answered here (rang 3 times)"}},
    };
}

// One header and then the records. The shape tests below alter this text and expect the same calls
// from it.
std::string writtenLog() {
    std::string log = logHeader();
    for (const LogRecord& r : writtenRecords()) log += logRecordText(r);
    return log;
}

// The name of the shape goes into each message, because the same six records are compared for
// every shape.
void expectWrittenRecords(const Read& read, const std::string& shape) {
    std::vector<LogRecord> written = writtenRecords();
    EXPECT_TRUE(read.skipped.empty()) << shape << ": line " << (read.skipped.empty() ? 0 : read.skipped[0]);
    // The loop indexes both vectors by the same i, so the counts must agree first. A failed ASSERT
    // returns from this helper alone, and the caller goes on to its next shape.
    ASSERT_EQ(read.records.size(), written.size()) << shape;
    // These three arrays run parallel to writtenRecords(): a record added there needs an entry in
    // each, at the same position. They are written by hand so that the reader is not checked
    // against a second conversion of the same text.
    const char* dates[] = {"2026-01-03", "2026-07-01", "2026-07-01", "2026-12-31", "2026-02-28", "2026-03-01"};
    const long seconds[] = {250, 9, 360125, 600, 3600, 0};
    const CallRecord::Kind kinds[] = {CallRecord::Kind::dialed, CallRecord::Kind::incoming, CallRecord::Kind::dialed,
                                      CallRecord::Kind::dialed, CallRecord::Kind::dialed,   CallRecord::Kind::missed};
    for (size_t i = 0; i < written.size(); ++i) {
        const CallRecord& got = read.records[i];
        const LogRecord& want = written[i];
        EXPECT_EQ(isoDate(got), dates[i]) << shape << " " << i;
        EXPECT_EQ(isoTime(got), want.startTime) << shape << " " << i;
        EXPECT_EQ(got.seconds, seconds[i]) << shape << " " << i;
        // A name of 40 digits comes back as its first 36, while the number, which has a line of
        // its own, comes back whole.
        EXPECT_EQ(got.name, want.logName.substr(0, 36)) << shape << " " << i;
        EXPECT_EQ(got.nameCut, want.logName.size() > 36) << shape << " " << i;
        EXPECT_EQ(got.number, want.number) << shape << " " << i;
        // Empty notes at the end are not read back, but those between others are: "first", "",
        // "third", "", "" returns as "first", "", "third".
        std::vector<std::string> notes = want.notes;
        while (!notes.empty() && notes.back().empty()) notes.pop_back();
        EXPECT_EQ(got.notes, notes) << shape << " " << i;
        EXPECT_EQ(got.kind, kinds[i]) << shape << " " << i;
    }
}

TEST(LogReader, ReadsBackWhatTheWriterWrote) { expectWrittenRecords(readLog(writtenLog()), "CR LF"); }

TEST(LogReader, TakesEveryShapeTheLogHasHad) {
    const std::string log = writtenLog();
    // Each shape is the written log with one kind of change, such as other line ends, a missing
    // header or blanks trimmed by an editor. Replacing "OO:" leaves letters and digits mixed,
    // OO:OO:O9 turning into 00:00:O9, so both kinds of zero must be accepted within one field.
    struct Shape {
        const char* name;
        std::string bytes;
    } shapes[] = {
        {"LF alone", replaced(log, "\r\n", "\n")},
        {"CR alone", replaced(log, "\r\n", "\r")},
        {"a closing Ctrl-Z", log + "\x1a"},
        {"Ctrl-Z after a last line without its end", log.substr(0, log.size() - 2) + "\x1a\x1a"},
        {"no header", log.substr(logHeader().size())},
        {"zeros as digits", replaced(replaced(log, "2O26", "2026"), "OO:", "00:")},
        {"empty note lines trimmed to nothing", replaced(log, "  \r\n", "\r\n")},
        {"two logs one after the other", log + "\r\n"},
    };
    for (const Shape& s : shapes) expectWrittenRecords(readLog(s.bytes), s.name);
    // The second header now stands in the middle of the file. It must neither be reported as a
    // stray line nor end up among the notes of the call before it.
    Read twice = readLog(log + log);
    EXPECT_EQ(twice.records.size(), 2 * writtenRecords().size());
    EXPECT_TRUE(twice.skipped.empty());
}

TEST(LogReader, NamesTheLinesItCannotPlaceAndGoesOn) {
    std::string log = "a note typed in at the top\r\n" + logHeader() +
                      logRecordText({"Ann", "01-03-2026", "14:07:30", "OO:O4:1O", "555-0101", {"note"}}) +
                      "Written at the left margin\r\n" +        // line 8
                      "\r\n  Telephone number: 555-0102\r\n" +  // 10: a number line of no call
                      logRecordText({"Bob", "01-04-2026", "09:00:00", "OO:OO:1O", "555-0102", {}});
    Read read = readLog(log);
    ASSERT_EQ(read.records.size(), 2u);
    // The line at the left margin does not become a second note of Ann's, and the number line
    // after it does not change her number.
    EXPECT_EQ(read.records[0].notes, std::vector<std::string>{"note"});
    EXPECT_EQ(read.records[1].name, "Bob");
    EXPECT_EQ(read.skipped, (std::vector<long>{1, 8, 10}));
}

TEST(LogReader, ACallLineWithoutItsNumberLineIsStillACall) {
    // The empty line and the next record follow the call line directly. Ann's call is kept with an
    // empty number, and Bob's number must not be given to her.
    Read read = readLog(logHeader() + "\r\n" + logCallLine("Ann", "01-03-2026", "14:07:30", "OO:O4:1O") + "\r\n" +
                        logRecordText({"Bob", "01-04-2026", "09:00:00", "OO:OO:1O", "555-0102", {}}));
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].number, "");
    EXPECT_EQ(read.records[1].number, "555-0102");
}

TEST(LogReader, Texts) {
    EXPECT_EQ(lengthText(0), "00:00:00");
    // 250 seconds are 4 x 60 + 10. Hours are padded to two digits but not limited to them, so
    // 360125 gives 100 hours.
    EXPECT_EQ(lengthText(250), "00:04:10");
    EXPECT_EQ(lengthText(360125), "100:02:05");
    // kindName gives a C string, so the characters are compared and not the pointers.
    EXPECT_STREQ(kindName(CallRecord::Kind::missed), "missed");
}

}  // namespace
}  // namespace vp
