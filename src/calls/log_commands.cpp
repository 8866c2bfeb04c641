/*
 * Prints a call log as CSV, JSON or JSON Lines, or the totals drawn from it. Both commands check
 * their words first, before the log is opened, then share one reading loop that filters by day and
 * passes each record to a callback. The log listing is written in pieces as it is read, while the
 * report is written only after the whole log has been read. Problems go to `err`, and the return
 * value is the exit status.
 */
#include "calls/log_commands.h"

#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include "calls/call_report.h"
#include "calls/log_reader.h"
#include "lists/text_fields.h"
#include "platform/cp437.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr size_t kFlushAt = 1 << 16;
constexpr const char* kTryHelp = "; try 'vp --help'";

// Days are compared as numbers of the form yyyymmdd, both ends included; the defaults let every
// four-digit year through.
struct DayRange {
    int from = 0, to = 99999999;
    bool holds(const CallRecord& r) const { return r.dayNumber() >= from && r.dayNumber() <= to; }
};

int daysInMonth(int year, int month) {
    // Century years are leap years only when 400 divides them: 29 days in 2000, 28 in 1900.
    if (month == 2) return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// YYYY, YYYY-MM or YYYY-MM-DD as the first or the last day it names; a day the calendar
// lacks (2026-02-30, 2026-02-29) names none.
std::optional<int> dayOf(const std::string& text, bool last) {
    // Parts the text leaves out keep these values: "2026-02" gives 20260201 as the first day and
    // 20260231 as the last. That day need not exist, as it only serves as a bound for comparing.
    int parts[3] = {0, last ? 12 : 1, last ? 31 : 1};
    size_t widths[3] = {4, 2, 2}, at = 0;
    int count = 0;
    while (count < 3 && at <= text.size()) {
        size_t end = std::min(text.find('-', at), text.size());
        if (end - at != widths[count] || text.find_first_not_of("0123456789", at) < end) return std::nullopt;
        parts[count++] = std::stoi(text.substr(at, end - at));
        // After the last part this steps past the end of the text and stops the loop. A trailing
        // "-" leaves `at` equal to the size instead: "2026-" then fails on an empty month, and
        // "2026-12-25-" on the check below.
        at = end + 1;
    }
    if (at <= text.size() || parts[1] < 1 || parts[1] > 12 || parts[2] < 1) return std::nullopt;
    // Only a day that was written out is held to its month's length; the filled-in 31 would fail
    // for February.
    if (parts[2] > (count == 3 ? daysInMonth(parts[0], parts[1]) : 31)) return std::nullopt;
    return (parts[0] * 100 + parts[1]) * 100 + parts[2];
}

// Returns false so that a check can report and fail in one statement.
bool usage(std::ostream& err, const std::string& what) {
    err << "vp: " << what << kTryHelp << "\n";
    return false;
}

bool takeRange(const LogQuery& q, DayRange& range, std::ostream& err) {
    if (!q.since.empty()) {
        auto day = dayOf(q.since, false);
        if (!day) return usage(err, "--since takes a date such as 2026-12-25, 2026-12 or 2026");
        range.from = *day;
    }
    if (!q.until.empty()) {
        auto day = dayOf(q.until, true);
        if (!day) return usage(err, "--until takes a date such as 2026-12-25, 2026-12 or 2026");
        range.to = *day;
    }
    return true;
}

// Reads the log once, handing each record in the range to `take`; 0 or the status of
// the failure, told on `err`.
int readLog(const Files& files, const LogQuery& q, const DayRange& range, std::ostream& err,
            const std::function<void(const CallRecord&)>& take) {
    const std::string wanted = q.listName + ".log";
    // When the search finds no file, the wanted name is kept so that the message below can show
    // it.
    const std::string name = files.find(wanted).value_or(wanted);
    std::unique_ptr<LineReader> lines;
    try {
        if (!files.exists(name)) {
            err << "vp: there is no call log " << name << " here\n";
            return kExitNoInput;
        }
        lines = files.openLines(name);
    } catch (const Failure& f) {
        err << "vp: cannot read " << name << ": " << f.cause() << "\n";
        return kExitNoInput;
    }
    long skipped = 0, records = 0;
    // Called for lines the reader cannot place; each is reported and reading goes on.
    LogReader reader(*lines, [&](long line) {
        ++skipped;
        err << "vp: " << name << " line " << line << ": not a call record; skipped\n";
    });
    try {
        for (CallRecord r; reader.next(r);) {
            ++records;
            if (range.holds(r)) take(r);
        }
    } catch (const Failure& f) {
        err << "vp: cannot read " << name << " to its end: " << f.cause() << "\n";
        return kExitCannotWrite;
    }
    // Records outside the range count too, so a range without calls is no error. Neither is an
    // empty log or one with only its header, since nothing was skipped there.
    if (records == 0 && skipped > 0) {
        err << "vp: " << name << " holds no call records\n";
        return kExitBadData;
    }
    return 0;
}

std::string text(std::string_view cp437Text) { return utf8FromCp437(cp437Text); }

std::string notesText(const CallRecord& r) {
    std::string notes;
    // Notes are joined by line feeds into one field, which the CSV and JSON writers then quote or
    // escape.
    for (size_t i = 0; i < r.notes.size(); ++i) notes += (i ? "\n" : "") + text(r.notes[i]);
    return notes;
}

std::string csvRecord(const CallRecord& r) {
    return isoDate(r) + "," + isoTime(r) + "," + std::to_string(r.seconds) + "," + csvField(text(r.name)) + "," +
           csvField(text(r.number)) + "," + csvField(notesText(r)) + "," + kindName(r.kind) + "\r\n";
}

std::string jsonRecord(const CallRecord& r) {
    return "{\"date\":\"" + isoDate(r) + "\",\"start\":\"" + isoTime(r) +
           "\",\"seconds\":" + std::to_string(r.seconds) + ",\"name\":" + jsonString(text(r.name)) +
           ",\"number\":" + jsonString(text(r.number)) + ",\"notes\":" + jsonString(notesText(r)) + ",\"kind\":\"" +
           kindName(r.kind) + "\"}";
}

}  // namespace

int printLog(const Files& files, const LogQuery& q, std::ostream& out, std::ostream& err) {
    const std::string format = q.format.empty() ? "csv" : q.format;
    if (format != "csv" && format != "json" && format != "jsonl") {
        usage(err, "--log writes csv, json or jsonl, not \"" + shownOnTerminal(format) + "\"");
        return kExitUsage;
    }
    DayRange range;
    if (!takeRange(q, range, err)) return kExitUsage;

    // What has to stand before the first record: the CSV header row, the opening bracket of the
    // JSON array, or nothing for JSON Lines.
    std::string buffer = format == "csv"    ? "date,start,seconds,name,number,notes,kind\r\n"
                         : format == "json" ? "["
                                            : "";
    bool first = true;
    int status = readLog(files, q, range, err, [&](const CallRecord& r) {
        if (format == "csv") buffer += csvRecord(r);
        // The comma goes in front of every record but the first, so none is left dangling before
        // the closing bracket.
        if (format == "json") buffer += (first ? "\n" : ",\n") + jsonRecord(r);
        if (format == "jsonl") buffer += jsonRecord(r) + "\n";
        first = false;
        // Writing out at 64 KiB keeps memory use flat however long the log is.
        if (buffer.size() >= kFlushAt) {
            out << buffer;
            buffer.clear();
        }
    });
    if (status != 0) return status;
    // With no records in the range this still closes a valid, empty array.
    if (format == "json") buffer += "\n]\n";
    out << buffer;
    return outputStatus(out, err);
}

int printReport(const Files& files, const LogQuery& q, std::ostream& out, std::ostream& err) {
    const std::string format = q.format.empty() ? "text" : q.format;
    if (format != "text" && format != "csv") {
        usage(err, "--report writes text or csv, not \"" + shownOnTerminal(format) + "\"");
        return kExitUsage;
    }
    std::optional<ReportBy> by = reportByNamed(q.by);
    if (!by) {
        usage(err, "--by takes entry, number, day or month, not \"" + shownOnTerminal(q.by) + "\"");
        return kExitUsage;
    }
    std::optional<Rate> rate;
    // Parsed only when given: an empty rate stays unset and leaves out the cost column, while one
    // that does not parse is a usage error.
    if (!q.rate.empty() && !(rate = parseRate(q.rate))) {
        usage(err,
              "--rate takes an amount per minute such as 0.12 or 0.12/minute, not \"" + shownOnTerminal(q.rate) + "\"");
        return kExitUsage;
    }
    DayRange range;
    if (!takeRange(q, range, err)) return kExitUsage;
    CallReport report(*by, rate);
    int status = readLog(files, q, range, err, [&](const CallRecord& r) { report.add(r); });
    // Nothing has gone to `out` yet, so a log that fails midway prints no partial totals.
    if (status != 0) return status;
    out << (format == "csv" ? report.csv() : report.text());
    return outputStatus(out, err);
}

}  // namespace vp
