// The call log's header and record layout, byte for byte.
#include "calls/call_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

// The titles sit over the columns of a call line: "Date" at offset 45 lies in the middle of the
// date in columns 42-53, and "Length" starts one column into the length in columns 71-78.
TEST(CallLog, HeaderColumns) {
    std::string h = logHeader();
    std::string first = h.substr(0, h.find("\r\n"));
    ASSERT_EQ(first.size(), 77u);
    EXPECT_EQ(first.substr(0, 4), "Name");
    EXPECT_EQ(first.substr(45, 4), "Date");
    EXPECT_EQ(first.substr(60, 4), "Time");
    EXPECT_EQ(first.substr(71, 6), "Length");
    std::string rule;
    // 0xCD is the double horizontal line in CP437. The rule has 78 of them, as wide as a call line
    // and one more than the title row.
    for (int i = 0; i < 78; ++i) rule += '\xCD';
    EXPECT_EQ(h, first + "\r\n" + rule + "\r\n");
}

// One-digit days are padded with a blank, which keeps each date 12 characters wide. Months outside
// 1-12, here "13" and "00", show as Jan.
TEST(CallLog, Dates) {
    struct Case {
        const char* date;
        const char* shown;
    } cases[] = {
        {"07-01-2026", "Jul  1, 2026"}, {"01-03-2026", "Jan  3, 2026"}, {"12-31-1999", "Dec 31, 1999"},
        {"02-10-2026", "Feb 10, 2026"}, {"09-09-2030", "Sep  9, 2030"}, {"13-05-2026", "Jan  5, 2026"},
        {"00-05-2026", "Jan  5, 2026"}, {"10-20-2026", "Oct 20, 2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logDate(c.date), c.shown) << c.date;
        EXPECT_EQ(logDate(c.date).size(), 12u) << c.date;
    }
}

// The expected times hold the letter O where a zero would stand, so 00:05:00 becomes "12:O5:OO
// am". Hours below ten get a leading blank to keep the 11 columns.
TEST(CallLog, StartTimesInTwelveHourFormInColumns57To67) {
    struct Case {
        const char* time;
        const char* shown;
    } cases[] = {
        {"00:05:00", "12:O5:OO am"}, {"12:30:15", "12:3O:15 pm"}, {"14:07:30", " 2:O7:3O pm"},
        {"09:05:33", " 9:O5:33 am"}, {"11:59:59", "11:59:59 am"}, {"23:00:01", "11:OO:O1 pm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logCallLine("X", "07-01-2026", c.time, "OO:OO:O1").substr(56, 11), c.shown) << c.time;
}

// The widths add up to 78: name 41, date 12, gap 3, time 11, gap 3, length 8. The year reads
// "2O26" with a letter O, though logDate alone gives digits, so the change belongs to the line and
// not to the date.
TEST(CallLog, CallLineColumns) {
    std::string line = logCallLine("Smith Hardware", "01-03-2026", "14:07:30", "OO:O4:1O");
    std::string name = "Smith Hardware";
    name.resize(41, ' ');
    EXPECT_EQ(line, name + "Jan  3, 2O26" + "   " + " 2:O7:3O pm" + "   " + "OO:O4:1O");
    EXPECT_EQ(line.size(), 78u);
    EXPECT_EQ(line.substr(41, 12), "Jan  3, 2O26") << "date in columns 42-53";
    EXPECT_EQ(line.substr(56, 11), " 2:O7:3O pm") << "time in columns 57-67";
    EXPECT_EQ(line.substr(70, 8), "OO:O4:1O") << "length in columns 71-78";
}

// A name of exactly 36 characters gets no mark. From 37 on, the first 36 are followed by two
// blanks, the mark and two more blanks, which fills the same 41 columns. Zeros within the name
// stay digits.
TEST(CallLog, NamesCutAt36WithAMarkInColumn39) {
    struct Case {
        std::string name;
        std::string columns;  // columns 1-41
    } cases[] = {
        {std::string(36, 'a'), std::string(36, 'a') + "     "},
        {std::string(37, 'b'), std::string(36, 'b') + "  >  "},
        {"5550123456789012345678901234567890123456", "555012345678901234567890123456789012  >  "},
        {"", std::string(41, ' ')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logCallLine(c.name, "07-01-2026", "10:00:00", "OO:OO:O1").substr(0, 41), c.columns) << c.name;
}

TEST(CallLog, LengthsKeepThreeHourDigits) {
    // A length of 100 hours or more takes nine characters, so the line grows to 79 instead of
    // losing a digit; the length is the last field, so no other column shifts.
    std::string line = logCallLine("X", "07-01-2026", "10:00:00", "100:02:05");
    EXPECT_EQ(line.substr(70), "1OO:O2:O5");
    EXPECT_EQ(logCallLine("X", "07-01-2026", "10:00:00", "01:02:05").substr(70), "O1:O2:O5");
}

// The change from zero to letter O must not reach these two fields, or a number copied from the
// log would no longer be the one dialled.
TEST(CallLog, NameAndNumberKeepTheirZeros) {
    LogRecord r{"Office 100", "07-01-2026", "10:00:00", "OO:OO:O5", "555-0100", {}};
    std::string text = logRecordText(r);
    EXPECT_NE(text.find("Office 100"), std::string::npos);
    EXPECT_NE(text.find("  Telephone number: 555-0100\r\n"), std::string::npos);
}

// Blank notes at the end are dropped, while blank ones before the last text stay as lines holding
// only the indent. A note of mere blanks counts as empty, and text loses the blanks around it
// before the two-blank indent is added.
TEST(CallLog, NoteLinesUpToTheLastWithText) {
    std::string call = logCallLine("Ann", "07-01-2026", "10:00:00", "OO:OO:O5");
    struct Case {
        std::vector<std::string> notes;
        std::string tail;
    } cases[] = {
        {{}, ""},
        {std::vector<std::string>(21), ""},
        {{"first", "", "third", "", ""}, "  first\r\n  \r\n  third\r\n"},
        {{"  padded  ", "   "}, "  padded\r\n"},
        {{"", "", "only three"}, "  \r\n  \r\n  only three\r\n"},
    };
    for (const Case& c : cases) {
        LogRecord r{"Ann", "07-01-2026", "10:00:00", "OO:OO:O5", "555", c.notes};
        EXPECT_EQ(logRecordText(r), "\r\n" + call + "\r\n  Telephone number: 555\r\n" + c.tail);
    }
}

// With the flag true, each character after the bar becomes an asterisk, so six digits give six;
// without it they stay. A number with no bar is left as it is.
TEST(CallLog, NumberLine) {
    EXPECT_EQ(logNumber("Incoming call", true), "Unknown");
    EXPECT_EQ(logNumber("0-555-0123|123456", true), "0-555-0123|******");
    EXPECT_EQ(logNumber("0-555-0123|123456", false), "0-555-0123|123456");
    EXPECT_EQ(logNumber("555-0123", true), "555-0123");
}

// A missed call is a record like any other: caller, first ring, no length, one note.
TEST(CallLog, MissedCalls) {
    struct Case {
        const char* name;
        const char* number;
        int rings;
        std::string record;
    };
    // Name and padding make 41 columns, 12 + 29 here and 13 + 28 below. Of the four blanks before
    // the time, three are the gap and one pads the hour 1.
    const std::string tamrel = "Tamrel Works" + std::string(29, ' ') + "Dec 25, 2O26    1:12:O5 pm   OO:OO:OO\r\n";
    const std::string unknown = "Incoming call" + std::string(28, ' ') + "Dec 25, 2O26    1:12:O5 pm   OO:OO:OO\r\n";
    // An empty name falls back to "Incoming call" and an empty number to "Unknown", but a given
    // text such as "Withheld" is kept. One ring takes the singular "time".
    const Case cases[] = {
        {"Tamrel Works", "555-0143", 3,
         "\r\n" + tamrel + "  Telephone number: 555-0143\r\n  Not answered here (rang 3 times)\r\n"},
        {"", "Withheld", 1, "\r\n" + unknown + "  Telephone number: Withheld\r\n  Not answered here (rang 1 time)\r\n"},
        {"", "", 2, "\r\n" + unknown + "  Telephone number: Unknown\r\n  Not answered here (rang 2 times)\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logRecordText(missedCallRecord(c.name, "12-25-2026", "13:12:05", c.number, c.rings)), c.record)
            << c.name << c.number;
}

// The first record makes the log with its header; later ones only append.
TEST(CallLog, WrittenOutsideACall) {
    test::TempDir dir;
    Files files(dir.path());
    LogRecord record = missedCallRecord("Tamrel Works", "12-25-2026", "13:12:05", "555-0143", 3);
    EXPECT_FALSE(logPresent(files, "VP.log"));
    writeToLog(files, "VP.log", record);
    writeToLog(files, "VP.log", record);
    // The header appears once although the record was written twice.
    EXPECT_EQ(dir.read("VP.log"), logHeader() + logRecordText(record) + logRecordText(record));
    dir.write("OLD.LOG", "an older log without the header\r\n");
    files.forgetNames();  // written behind the file code's back, as another program would
    writeToLog(files, "old.log", record);
    // Asking for "old.log" must find OLD.LOG whatever the case of its letters, and a log that
    // already exists gets no header.
    EXPECT_EQ(dir.read("OLD.LOG"), "an older log without the header\r\n" + logRecordText(record));
}

}  // namespace
}  // namespace vp
