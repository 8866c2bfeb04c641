/*
 * Groups call records into rows that hold running totals and prints them as a table or as CSV.
 * Each added call is turned into a key and a label, priced if a rate is set, and merged into the
 * row its key finds. The key also decides the order of the rows, since both outputs walk the map
 * from start to end. Text stays in code page 437 while columns are measured and cut, and becomes
 * UTF-8 on output.
 */
#include "calls/call_report.h"

#include <algorithm>
#include <vector>

#include "lists/text_fields.h"
#include "platform/cp437.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr size_t kWidth = 79;  // a line of 80 would wrap on terminals without a margin
constexpr size_t kGap = 2;
constexpr int kMaxRateDigits = 12;

// Puts the decimal point back into a whole number of units. Zeros are added in front until a digit
// stands before the point: 5 units with 2 decimals go from "5" to "005" to "0.05".
std::string amountText(std::int64_t units, int decimals) {
    std::string digits = std::to_string(units);
    if (decimals == 0) return digits;
    if (digits.size() <= static_cast<size_t>(decimals))
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
    return digits;
}

const char* labelHeading(ReportBy by) {
    switch (by) {
        case ReportBy::number: return "Number";
        case ReportBy::day: return "Day";
        case ReportBy::month: return "Month";
        case ReportBy::entry: break;
    }
    return "Entry";
}

// Widens the span of `into` and adds the sums. The two date tests must run before `calls` is
// raised: a fresh row has first = 0, which no later call would undercut. The label is left to the
// caller.
void merge(ReportRow& into, const ReportRow& row) {
    if (into.calls == 0 || row.first < into.first) into.first = row.first;
    if (into.calls == 0 || row.last > into.last) into.last = row.last;
    into.calls += row.calls;
    into.seconds += row.seconds;
    into.longest = std::max(into.longest, row.longest);
    into.cost += row.cost;
}

// The cells of a row of the text form, code page 437.
std::vector<std::string> cellsOf(const ReportRow& row, bool times, const std::optional<Rate>& rate) {
    std::vector<std::string> cells = {
        row.label, std::to_string(row.calls), lengthText(static_cast<long>(row.seconds)), lengthText(row.longest), "",
        ""};
    // A total over no calls has no first or last date, so both cells stay blank.
    if (row.calls > 0) {
        cells[4] = times ? isoTime(row.first) : isoDate(row.first);
        cells[5] = times ? isoTime(row.last) : isoDate(row.last);
    }
    if (rate) cells.push_back(amountText(row.cost, rate->decimals));
    return cells;
}

// Counts bytes as columns, which holds for code page 437 but not for UTF-8. Text that is too long
// gives up its last column to ">": "Washington" in 6 columns becomes "Washi>".
std::string padded(std::string text, size_t width, bool right) {
    if (text.size() > width) text = text.substr(0, width - 1) + ">";
    std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

}  // namespace

std::optional<ReportBy> reportByNamed(std::string_view word) {
    if (word == "entry") return ReportBy::entry;
    if (word == "number") return ReportBy::number;
    if (word == "day") return ReportBy::day;
    if (word == "month") return ReportBy::month;
    return std::nullopt;
}

// Collects the digits in one integer and counts those behind the point, so "0.12/min" gives units
// 12 and decimals 2. A second point, a sign, a blank or a 13th digit (leading zeros count) refuses
// the text, and so does a text without digits.
std::optional<Rate> parseRate(std::string_view text) {
    for (std::string_view unit : {"/minute", "/min"})
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            break;
        }
    Rate rate;
    bool point = false, digit = false;
    int count = 0;
    for (char c : text) {
        if ((c == '.' || c == ',') && !point) {
            point = true;
        } else if (c >= '0' && c <= '9' && ++count <= kMaxRateDigits) {
            digit = true;
            rate.units = rate.units * 10 + (c - '0');
            if (point) ++rate.decimals;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return rate;
}

std::string CallReport::keyOf(const CallRecord& call, std::string& label) const {
    switch (by_) {
        // Sorting by the upper-case name ignores case, and the name added behind it keeps "Bob"
        // and "BOB" in separate rows. The \x01 sorts below printable characters, so "Bob" comes
        // before "Bobby".
        case ReportBy::entry: label = call.name; return upperAscii(call.name) + '\x01' + call.name;
        case ReportBy::number: label = call.number; return call.number;
        case ReportBy::day: label = isoDate(call); return label;
        case ReportBy::month: label = isoDate(call).substr(0, 7); return label;
    }
    return {};
}

void CallReport::add(const CallRecord& call) {
    std::string label;
    std::string key = keyOf(call, label);
    ReportRow one{label, 1, call.seconds, call.seconds, call.startNumber(), call.startNumber(), 0};
    // Integer division rounds up to started minutes: 60 seconds cost one minute, 61 cost two and 0
    // cost none. Rounding is done per call, before the sum.
    if (rate_) one.cost = (call.seconds + 59) / 60 * rate_->units;
    ReportRow& row = rows_[key];
    // A row that operator[] has just made still has no calls, and merge() sets no label.
    if (row.calls == 0) row.label = label;
    merge(row, one);
}

ReportRow CallReport::total() const {
    ReportRow total;
    total.label = "Total";
    for (const auto& [key, row] : rows_) merge(total, row);
    return total;
}

std::string CallReport::text() const {
    std::vector<std::string> heading = {labelHeading(by_), "Calls", "Total", "Longest", "First", "Last"};
    if (rate_) heading.emplace_back("Cost");
    std::vector<std::vector<std::string>> lines;
    // Rows by day show clock times under First and Last because the label already gives the date;
    // the total may span several days and shows dates.
    for (const auto& [key, row] : rows_) lines.push_back(cellsOf(row, by_ == ReportBy::day, rate_));
    std::vector<std::string> totals = cellsOf(total(), false, rate_);

    std::vector<size_t> widths(heading.size());
    for (size_t c = 0; c < heading.size(); ++c) {
        widths[c] = heading[c].size();
        for (const auto& line : lines) widths[c] = std::max(widths[c], line[c].size());
        widths[c] = std::max(widths[c], totals[c].size());
    }
    size_t rest = 0;
    for (size_t c = 1; c < widths.size(); ++c) rest += kGap + widths[c];
    // The label column gets what the others leave of the 79. With columns of 5, 8, 8, 10 and 10
    // and five gaps, 51 are taken and 28 remain. It never shrinks below its heading nor grows
    // beyond its longest label; as widths[0] starts at the heading's size, the clamp's bounds
    // cannot cross.
    widths[0] = std::clamp(kWidth > rest ? kWidth - rest : 0, heading[0].size(), widths[0]);

    auto render = [&](const std::vector<std::string>& cells) {
        std::string line = padded(cells[0], widths[0], false);
        for (size_t c = 1; c < cells.size(); ++c) {
            // First and Last are set left like the label; counts, lengths and cost are set right.
            bool dates = c == 4 || c == 5;
            line += std::string(kGap, ' ') + padded(cells[c], widths[c], !dates);
        }
        return utf8FromCp437(withoutTrailingBlanks(line)) + "\n";
    };
    std::string out = render(heading);
    for (const auto& line : lines) out += render(line);
    size_t ruleWidth = widths[0];
    for (size_t c = 1; c < widths.size(); ++c) ruleWidth += kGap + widths[c];
    out += std::string(ruleWidth, '-') + "\n";
    return out + render(totals);
}

std::string CallReport::csv() const {
    std::string out =
        lowerAscii(labelHeading(by_)) + ",calls,total,longest,first,last" + (rate_ ? ",cost" : "") + "\r\n";
    // Each row here has at least one call, so first and last are real dates. No total row is
    // written.
    for (const auto& [key, row] : rows_) {
        out += csvField(utf8FromCp437(row.label)) + "," + std::to_string(row.calls) + "," +
               lengthText(static_cast<long>(row.seconds)) + "," + lengthText(row.longest) + "," + isoDate(row.first) +
               " " + isoTime(row.first) + "," + isoDate(row.last) + " " + isoTime(row.last);
        if (rate_) out += "," + amountText(row.cost, rate_->decimals);
        out += "\r\n";
    }
    return out;
}

}  // namespace vp
