// Call totals per entry, number, day and month; the cost of started minutes.
#include "calls/call_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

// Only the hour of the start time is set, which is why the expected stamps below end in 0000:
// January 3 at hour 14 is 20260103140000.
CallRecord call(const std::string& name, const std::string& number, int month, int day, int hour, long seconds) {
    CallRecord r;
    r.year = 2026;
    r.month = month;
    r.day = day;
    r.hour = hour;
    r.name = name;
    r.number = number;
    r.seconds = seconds;
    return r;
}

// The calls are deliberately out of date order: the earliest, on January 2, comes fourth, so a
// report that took the first record added as the first call would fail. Ann Archer appears under
// two numbers, which makes the entry and number groupings differ.
const std::vector<CallRecord>& calls() {
    static const std::vector<CallRecord> all = {
        call("Ann Archer", "555-0101", 1, 3, 14, 61),  // two started minutes
        call("bob", "555-0102", 1, 3, 9, 60),
        call("Ann Archer", "555-0101", 2, 10, 8, 0),  // a missed call costs nothing
        call("Ann Archer", "9-555-0101", 1, 2, 16, 3599),
        call("Incoming call", "Unknown", 2, 11, 12, 125),
    };
    return all;
}

// The newline is left off, so ends_with can test the last column of a line.
std::string lineWith(const std::string& text, const std::string& start) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end - at);
        if (line.starts_with(start)) return line;
        at = end + 1;
    }
    return "";
}

TEST(CallReport, RowsPerEntryNumberDayAndMonth) {
    struct Row {
        const char* label;
        long calls;
        long long seconds;
        long longest;
        long long first, last;
        // Minutes are rounded up for each call before they are summed. Ann Archer's calls of 61, 0
        // and 3599 seconds make 2 + 0 + 60 = 62 minutes, while rounding their sum of 3660 would
        // give 61.
        long long cost;  // at 0.12 a minute, in cents
    };
    struct Case {
        ReportBy by;
        std::vector<Row> rows;  // in the report's order
    } cases[] = {
        {ReportBy::entry,
         {{"Ann Archer", 3, 3660, 3599, 20260102160000, 20260210080000, 12 * 62},
          {"bob", 1, 60, 60, 20260103090000, 20260103090000, 12},
          {"Incoming call", 1, 125, 125, 20260211120000, 20260211120000, 36}}},
        {ReportBy::number,
         {{"555-0101", 2, 61, 61, 20260103140000, 20260210080000, 24},
          {"555-0102", 1, 60, 60, 20260103090000, 20260103090000, 12},
          {"9-555-0101", 1, 3599, 3599, 20260102160000, 20260102160000, 720},
          {"Unknown", 1, 125, 125, 20260211120000, 20260211120000, 36}}},
        {ReportBy::day,
         {{"2026-01-02", 1, 3599, 3599, 20260102160000, 20260102160000, 720},
          {"2026-01-03", 2, 121, 61, 20260103090000, 20260103140000, 36},
          {"2026-02-10", 1, 0, 0, 20260210080000, 20260210080000, 0},
          {"2026-02-11", 1, 125, 125, 20260211120000, 20260211120000, 36}}},
        {ReportBy::month,
         {{"2026-01", 3, 3720, 3599, 20260102160000, 20260103140000, 756},
          {"2026-02", 2, 125, 125, 20260210080000, 20260211120000, 36}}},
    };
    for (const Case& c : cases) {
        // The rate is a whole number with a count of decimals, so 12 and 2 mean 0.12 and costs
        // come out in cents.
        CallReport report(c.by, Rate{12, 2});
        for (const CallRecord& r : calls()) report.add(r);
        std::vector<ReportRow> rows;
        // Taken in the report's own order, which is part of the check: "bob" comes before
        // "Incoming call", so entries sort without regard to case.
        for (const auto& [key, row] : report.rows()) rows.push_back(row);
        // Must stop the test on a mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(rows.size(), c.rows.size()) << static_cast<int>(c.by);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& want = c.rows[i];
            EXPECT_EQ(rows[i].label, want.label);
            EXPECT_EQ(rows[i].calls, want.calls) << want.label;
            EXPECT_EQ(rows[i].seconds, want.seconds) << want.label;
            EXPECT_EQ(rows[i].longest, want.longest) << want.label;
            EXPECT_EQ(rows[i].first, want.first) << want.label;
            EXPECT_EQ(rows[i].last, want.last) << want.label;
            EXPECT_EQ(rows[i].cost, want.cost) << want.label;
        }
        // The totals do not depend on the grouping: 3660 + 60 + 125 = 3845 seconds, and 62 + 1 + 3
        // = 66 started minutes at 12 cents make 792.
        ReportRow total = report.total();
        EXPECT_EQ(total.calls, 5);
        EXPECT_EQ(total.seconds, 3845);
        EXPECT_EQ(total.cost, 792);
    }
}

TEST(CallReport, TextFitsEightyColumnsWithATotalLine) {
    CallReport report(ReportBy::entry, Rate{125, 3});
    for (const CallRecord& r : calls()) report.add(r);
    // Strains two columns at once: a 36-character name, and 360125 seconds, which is 100:02:05.
    report.add(call(std::string(36, 'W'), "555", 3, 1, 10, 360125));
    const std::string text = report.text();
    // The length excludes the newline; at most 79 characters leaves the last of 80 columns free.
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        EXPECT_LE(end - at, 79u) << text.substr(at, end - at);
    EXPECT_EQ(lineWith(text, "Entry").substr(0, 5), "Entry");
    EXPECT_NE(lineWith(text, "Entry").find("Cost"), std::string::npos) << text;
    // Longest name cut with a mark; three-digit hours kept whole.
    std::string longest = lineWith(text, "WWW");
    EXPECT_NE(longest.find("W>"), std::string::npos) << text;
    EXPECT_NE(longest.find("100:02:05"), std::string::npos) << text;
    std::string ann = lineWith(text, "Ann Archer");
    EXPECT_NE(ann.find("01:01:00"), std::string::npos) << text;
    EXPECT_NE(ann.find("2026-01-02  2026-02-10"), std::string::npos) << text;
    EXPECT_TRUE(ann.ends_with("7.750")) << ann;  // 62 started minutes at 0.125
    std::string total = lineWith(text, "Total");
    // Five shared calls and the long one. Its 6003 started minutes and the other 66 make 6069,
    // which at 0.125 is the 758.625 expected below.
    EXPECT_NE(total.find(" 6 "), std::string::npos) << total;
    EXPECT_NE(total.find("101:06:10"), std::string::npos) << total;
    EXPECT_TRUE(total.ends_with("758.625")) << total;
    EXPECT_NE(text.find("\n-----"), std::string::npos) << "a rule above the total\n" << text;
}

// In a day report the label already gives the date, so the first and last columns show times. The
// total spans several days and shows dates instead.
TEST(CallReport, DaysShowTheTimesOfTheirFirstAndLastCall) {
    CallReport report(ReportBy::day, std::nullopt);
    for (const CallRecord& r : calls()) report.add(r);
    const std::string text = report.text();
    std::string day = lineWith(text, "2026-01-03");
    ASSERT_NE(day.find("09:00:00"), std::string::npos) << text;
    EXPECT_GT(day.find("14:00:00"), day.find("09:00:00")) << text;
    EXPECT_NE(lineWith(text, "Total").find("2026-01-02  2026-02-11"), std::string::npos) << text;
    EXPECT_EQ(lineWith(text, "Day").find("Cost"), std::string::npos) << "no rate, no cost\n" << text;
}

// An empty report still has its title and total lines, and its CSV is the header alone. Without a
// rate the cost column is left out of the CSV too.
TEST(CallReport, NoCallsGiveATotalOfNothing) {
    CallReport report(ReportBy::month, std::nullopt);
    std::string text = report.text();
    EXPECT_EQ(text.substr(0, 5), "Month");
    std::string total = lineWith(text, "Total");
    EXPECT_NE(total.find("0  00:00:00"), std::string::npos) << text;
    EXPECT_EQ(report.csv(), "month,calls,total,longest,first,last\r\n");
}

// The comma inside the number forces quotes around that field. The 61 seconds are two started
// minutes at 5, and a rate without decimals gives a plain 10.
TEST(CallReport, Csv) {
    CallReport report(ReportBy::number, Rate{5, 0});
    report.add(call("Ann", "555-0101, ext 2", 1, 3, 14, 61));
    EXPECT_EQ(report.csv(),
              "number,calls,total,longest,first,last,cost\r\n"
              "\"555-0101, ext 2\",1,00:01:01,00:01:01,2026-01-03 14:00:00,2026-01-03 14:00:00,10\r\n");
}

// Either a point or a comma may mark the decimals, and "/min" or "/minute" may follow. Decimals
// count the digits after the mark, so ".5" is 5 with one decimal and "1." is 1 with none. Signs,
// currency marks, other units and a 13-digit number are refused.
TEST(CallReport, Rates) {
    struct Case {
        const char* text;
        bool valid;
        long long units;
        int decimals;
        // clang-format off
    } cases[] = {
        {"0.12", true, 12, 2},     {"0,12", true, 12, 2},       {"0.12/minute", true, 12, 2},
        {"0.12/min", true, 12, 2}, {"3", true, 3, 0},           {".5", true, 5, 1},
        {"1.", true, 1, 0},        {"0.125", true, 125, 3},     {"", false, 0, 0},
        {"-1", false, 0, 0},       {"1.2.3", false, 0, 0},      {"0.12/hour", false, 0, 0},
        {"€0.12", false, 0, 0},    {"1234567890123", false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::optional<Rate> r = parseRate(c.text);
        // Stops at a wrong verdict, so the values below are read only from a rate that exists; for
        // refused texts the zeros in the table are never compared.
        ASSERT_EQ(r.has_value(), c.valid) << c.text;
        if (!r) continue;
        EXPECT_EQ(r->units, c.units) << c.text;
        EXPECT_EQ(r->decimals, c.decimals) << c.text;
    }
    EXPECT_EQ(reportByNamed("day"), ReportBy::day);
    // An unknown grouping name gives no value instead of falling back to a default.
    EXPECT_EQ(reportByNamed("week"), std::nullopt);
}

}  // namespace
}  // namespace vp
