// vp --log, --report and --list on a real directory: what reaches the streams, the exit
// statuses, and that they only ever read.
#include "calls/log_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "calls/call_log.h"
#include "contacts/contact_commands.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

// An output that refuses every byte, like a closed pipe or a full disk.
struct RefusingBuffer : std::streambuf {
    // No put area is set, so std::streambuf hands each character to overflow(), and the
    // end-of-file answer makes the stream that is writing set its badbit.
    int overflow(int) override { return traits_type::eof(); }
};

// Googletest builds a new fixture for each test, so each one starts with a fresh directory and the
// same three calls, and may rewrite VP.log freely. Two calls fall in December 2026, one of them
// incoming, and one in January 2027, which gives the date limits and the monthly report something
// to divide.
class LogCommands : public ::testing::Test {
protected:
    LogCommands() {
        // Lengths are written with the letter O for zero: OO:O2:OO is 120 seconds, OO:OO:3O is 30
        // and OO:O1:O1 is 61. The first name has a single byte, \x81, that must come out as a
        // UTF-8 ü, and a comma and quotes to exercise the escaping. Its notes have an empty line
        // in the middle that must survive.
        dir.write("VP.log", logHeader() +
                                logRecordText({"M\x81ller, \"Jo\"",
                                               "12-24-2026",
                                               "18:00:00",
                                               "OO:O2:OO",
                                               "555-0101",
                                               {"rang back,", "", "all well"}}) +
                                logRecordText({"Incoming call", "12-25-2026", "09:30:00", "OO:OO:3O", "Unknown", {}}) +
                                logRecordText({"Bob", "01-02-2027", "10:00:00", "OO:O1:O1", "555-0102", {}}));
    }
    // Both buffers are emptied first, so afterwards they hold the text of this run alone and the
    // rows of a table do not mix.
    int log(LogQuery q) {
        out.str("");
        err.str("");
        return printLog(files, q, out, err);
    }
    int report(LogQuery q) {
        out.str("");
        err.str("");
        return printReport(files, q, out, err);
    }
    // Names are paired with sizes, so a log that grew shows up just as a file that appeared or
    // vanished does.
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const DirEntry& e : files.list()) n.push_back(e.name + " " + std::to_string(e.size));
        return n;
    }

    // Members are built in the order declared: files needs the path of dir, and both must exist
    // before the constructor body writes the log.
    test::TempDir dir;
    Files files{dir.path()};
    std::ostringstream out, err;
};

TEST_F(LogCommands, Formats) {
    // In a raw string \n stays a backslash and an n, which is how JSON writes the line ends that
    // join the three notes. The CSV row below has real line feeds there, inside quotes, while its
    // records end in CR LF.
    const std::string ann =
        R"({"date":"2026-12-24","start":"18:00:00","seconds":120,"name":"Müller, \"Jo\"","number":"555-0101",)"
        R"("notes":"rang back,\n\nall well","kind":"dialed"})";
    const std::string incoming =
        R"({"date":"2026-12-25","start":"09:30:00","seconds":30,"name":"Incoming call","number":"Unknown",)"
        R"("notes":"","kind":"incoming"})";
    const std::string bob =
        R"({"date":"2027-01-02","start":"10:00:00","seconds":61,"name":"Bob","number":"555-0102","notes":"","kind":"dialed"})";
    // An empty format stands for csv. The two JSON forms share the same objects: json puts them in
    // an array with a comma after all but the last, jsonl writes one to a line with nothing around
    // them.
    struct Case {
        const char* format;
        std::string out;
    } cases[] = {
        {"",
         "date,start,seconds,name,number,notes,kind\r\n"
         "2026-12-24,18:00:00,120,\"Müller, \"\"Jo\"\"\",555-0101,\"rang back,\n\nall well\",dialed\r\n"
         "2026-12-25,09:30:00,30,Incoming call,Unknown,,incoming\r\n"
         "2027-01-02,10:00:00,61,Bob,555-0102,,dialed\r\n"},
        {"json", "[\n" + ann + ",\n" + incoming + ",\n" + bob + "\n]\n"},
        {"jsonl", ann + "\n" + incoming + "\n" + bob + "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(log({.format = c.format}), 0) << c.format << err.str();
        EXPECT_EQ(out.str(), c.out) << c.format;
        EXPECT_EQ(err.str(), "");
    }
}

// Both limits are inclusive, and a shortened date covers its whole period: 2026 as the last day
// still lets 2026-12-25 in, and 2026-12 on both sides keeps both December calls. The leap days are
// valid because 2028 is a multiple of 4 and 2000 a multiple of 400.
TEST_F(LogCommands, DaysFromAndTo) {
    struct Case {
        const char* since;
        const char* until;
        std::vector<std::string> dates;
    } cases[] = {
        {"", "", {"2026-12-24", "2026-12-25", "2027-01-02"}},
        {"2026-12-25", "", {"2026-12-25", "2027-01-02"}},
        {"", "2026-12-25", {"2026-12-24", "2026-12-25"}},
        {"2026-12-25", "2026-12-25", {"2026-12-25"}},
        {"2027", "", {"2027-01-02"}},
        {"", "2026", {"2026-12-24", "2026-12-25"}},
        {"2026-12", "2026-12", {"2026-12-24", "2026-12-25"}},
        {"2027-02", "", {}},
        {"2028-02-29", "", {}},  // a leap day
        {"", "2000-02-29", {}},
    };
    for (const Case& c : cases) {
        // A range without calls is a success with empty output. A refused date would print nothing
        // either, so the status is checked first; the rows that expect no dates could not tell the
        // two apart otherwise.
        ASSERT_EQ(log({.format = "jsonl", .since = c.since, .until = c.until}), 0) << err.str();
        std::vector<std::string> dates;
        std::istringstream lines(out.str());
        // Each object opens with {"date":" which is nine characters, so the ten from position 9
        // are the ISO date.
        for (std::string line; std::getline(lines, line);) dates.push_back(line.substr(9, 10));
        EXPECT_EQ(dates, c.dates) << c.since << " " << c.until;
    }
}

TEST_F(LogCommands, StatusesAndMessages) {
    // Words echoed from the query show each control character as one "?": ESC ]0;x BEL becomes
    // ?]0;x?, and the two UTF-8 bytes C2 9B count as a single character. That literal is split
    // after \x9b because the 2 that follows is a hex digit and would be read as part of the
    // escape.
    struct Case {
        const char* what;
        LogQuery query;
        // Chooses printReport over printLog. The two take different formats, so text is refused by
        // the one and json by the other.
        bool report;
        int status;
        const char* err;
        // clang-format off
    } cases[] = {
        {"no log", {.listName = "WORK"}, false, kExitNoInput, "vp: there is no call log WORK.log here\n"},
        {"no log to report", {.listName = "WORK"}, true, kExitNoInput, "vp: there is no call log WORK.log here\n"},
        {"format", {.format = "text"}, false, kExitUsage, "vp: --log writes csv, json or jsonl, not \"text\"; try 'vp --help'\n"},
        {"report format", {.format = "json"}, true, kExitUsage,
         "vp: --report writes text or csv, not \"json\"; try 'vp --help'\n"},
        {"date", {.since = "2026-13"}, false, kExitUsage,
         "vp: --since takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"last date", {.until = "25.12.2026"}, true, kExitUsage,
         "vp: --until takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"no such day", {.until = "2026-02-30"}, false, kExitUsage,
         "vp: --until takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"no leap day", {.since = "2026-02-29"}, false, kExitUsage,
         "vp: --since takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"no leap day in a century", {.since = "1900-02-29"}, true, kExitUsage,
         "vp: --since takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"a 30-day month", {.until = "2026-04-31"}, true, kExitUsage,
         "vp: --until takes a date such as 2026-12-25, 2026-12 or 2026; try 'vp --help'\n"},
        {"by", {.by = "week"}, true, kExitUsage,
         "vp: --by takes entry, number, day or month, not \"week\"; try 'vp --help'\n"},
        {"rate", {.rate = "12 cents"}, true, kExitUsage,
         "vp: --rate takes an amount per minute such as 0.12 or 0.12/minute, not \"12 cents\"; try 'vp --help'\n"},
        // The words echoed act on no terminal.
        {"by a control", {.by = "\x1b]0;x\x07"}, true, kExitUsage,
         "vp: --by takes entry, number, day or month, not \"?]0;x?\"; try 'vp --help'\n"},
        {"rate a control", {.rate = "1\xc2\x9b" "2J"}, true, kExitUsage,
         "vp: --rate takes an amount per minute such as 0.12 or 0.12/minute, not \"1?2J\"; try 'vp --help'\n"},
        {"format a control", {.format = "\x1b[2J"}, false, kExitUsage,
         "vp: --log writes csv, json or jsonl, not \"?[2J\"; try 'vp --help'\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        int status = c.report ? report(c.query) : log(c.query);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(err.str(), c.err) << c.what;
        // A failed command leaves standard output empty, so a program reading it gets no half
        // result.
        EXPECT_EQ(out.str(), "") << c.what;
    }
}

TEST_F(LogCommands, ALogThatIsAPipeIsNamedForWhatItIs) {
    // Nobody writes to this pipe, so an ordinary blocking open for reading would hang the test.
    // The status is the same as for a log that is absent; the message tells the two apart.
    ASSERT_EQ(::mkfifo((dir.path() + "/WORK.log").c_str(), 0600), 0);
    for (bool asReport : {false, true}) {
        EXPECT_EQ(asReport ? report({.listName = "WORK"}) : log({.listName = "WORK"}), kExitNoInput);
        EXPECT_EQ(err.str(), "vp: cannot read WORK.log: not a plain file\n");
    }
}

TEST_F(LogCommands, LinesThatAreNoRecordsAreNamedAndTheRestIsRead) {
    dir.write("VP.log", logHeader() + "a stray line\r\n" +
                            logRecordText({"Bob", "01-02-2027", "10:00:00", "OO:O1:O1", "555-0102", {}}) +
                            "another\r\n");
    EXPECT_EQ(log({}), 0);
    EXPECT_EQ(err.str(),
              "vp: VP.log line 3: not a call record; skipped\n"
              "vp: VP.log line 7: not a call record; skipped\n");
    EXPECT_NE(out.str().find("Bob"), std::string::npos);

    // With no record at all the same kind of stray lines ends in kExitBadData instead of an empty
    // success.
    dir.write("VP.log", "just some\r\nwords\r\n");
    EXPECT_EQ(log({}), kExitBadData);
    EXPECT_NE(err.str().find("vp: VP.log holds no call records\n"), std::string::npos) << err.str();
}

TEST_F(LogCommands, OutputThatCannotBeWritten) {
    RefusingBuffer refusing;
    // A stream does not throw by default, so a failed write shows in its state. The commands are
    // called directly here because log() and report() would pass them the fixture's own stream.
    std::ostream closed(&refusing);
    EXPECT_EQ(printLog(files, {}, closed, err), kExitCannotWrite);
    EXPECT_EQ(printReport(files, {}, closed, err), kExitCannotWrite);
    EXPECT_NE(err.str().find("standard output could not be written"), std::string::npos);
}

TEST_F(LogCommands, ReportTotalsTheLog) {
    // A started minute is charged whole: the 61 seconds of January cost 2 x 0.10. December's calls
    // of 120 and 30 seconds come to 3 minutes, 0.30, with 00:02:30 in total and 00:02:00 as the
    // longest.
    ASSERT_EQ(report({.format = "csv", .by = "month", .rate = "0.10"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "month,calls,total,longest,first,last,cost\r\n"
              "2026-12,2,00:02:30,00:02:00,2026-12-24 18:00:00,2026-12-25 09:30:00,0.30\r\n"
              "2027-01,1,00:01:01,00:01:01,2027-01-02 10:00:00,2027-01-02 10:00:00,0.20\r\n");
    ASSERT_EQ(report({.since = "2027"}), 0) << err.str();
    EXPECT_EQ(out.str().substr(0, 5), "Entry");
    EXPECT_EQ(out.str().find("Müller"), std::string::npos) << "only 2027's calls\n" << out.str();
    // The line feed in the searched text makes sure that Total opens a line of its own.
    EXPECT_NE(out.str().find("\nTotal"), std::string::npos) << out.str();
}

TEST_F(LogCommands, OnlyEverRead) {
    // Gives printList a list to read, so that all three commands run against files that exist.
    dir.write("vp.lst",
              std::string(36, ' ') + " 0\r\n" + std::string(60, ' ') + "\r\n" + std::string(60, ' ') + "\r\n");
    const std::vector<std::string> before = names();
    log({.format = "json"});
    report({.format = "csv", .by = "day", .rate = "1"});
    printList(files, "vp", "json", out, err);
    // Asking for a log that does not exist must not create it. The statuses are ignored, as the
    // directory is what counts here.
    log({.listName = "NOLIST"});
    EXPECT_EQ(names(), before);
}

}  // namespace
}  // namespace vp
