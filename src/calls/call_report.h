#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "calls/log_reader.h"

namespace vp {

// What a report puts together: one row per entry (the Name column), number, day or month.
enum class ReportBy { entry, number, day, month };
std::optional<ReportBy> reportByNamed(std::string_view word);

// A price per minute as a decimal fraction held exactly: `units` of 10^-`decimals`.
struct Rate {
    std::int64_t units = 0;
    int decimals = 0;
};
// "0.12", "0,12", "0.12/minute" or "0.12/min"; nullopt for anything else.
std::optional<Rate> parseRate(std::string_view text);

// The totals of one row.
struct ReportRow {
    std::string label;  // code page 437
    long calls = 0;
    long long seconds = 0;
    long longest = 0;
    long long first = 0, last = 0;  // CallRecord::startNumber of the first and last call
    std::int64_t cost = 0;          // in the rate's units: each call's started minutes
};

// Adds calls one by one; holds one row per group, never the calls.
class CallReport {
public:
    CallReport(ReportBy by, std::optional<Rate> rate) : by_(by), rate_(rate) {}
    void add(const CallRecord& call);

    // Fits 80 columns: a heading, a line per row, a rule and the total line. UTF-8.
    std::string text() const;
    // A header row, then a row per group; UTF-8, CR LF.
    std::string csv() const;

    ReportRow total() const;
    const std::map<std::string, ReportRow>& rows() const { return rows_; }

private:
    std::string keyOf(const CallRecord& call, std::string& label) const;
    ReportBy by_;
    std::optional<Rate> rate_;
    std::map<std::string, ReportRow> rows_;  // in the order the report shows them
};

}  // namespace vp
