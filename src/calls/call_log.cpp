/*
 * Builds the text of a call log and appends it to a file. A record goes through logRecordText,
 * which takes its first line from logCallLine and that line's date from logDate; writeToLog then
 * puts the result at the end of the log, after a header if the log is new. The text builders keep
 * no state, so only logPresent and writeToLog touch the disk.
 */
#include "calls/call_log.h"

#include "dialer/clock_line.h"
#include "dialer/dial_string.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr std::size_t kNameWidth = 36;

// The number a date or clock text begins with (8 of "08:15"), 0 when it begins with no digit.
int leadingNumber(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        // Stopping past 99999 keeps a long run of digits from overflowing the int.
        if (value > 99999) break;
    }
    return value;
}

// A position past the end gives an empty view, where substr alone would throw on a short date.
std::string_view from(std::string_view text, std::size_t oneBased) {
    return oneBased - 1 < text.size() ? text.substr(oneBased - 1) : std::string_view{};
}

}  // namespace

std::string logHeader() {
    std::string first = "Name" + std::string(41, ' ') + "Date           Time" + "       Length";
    std::string rule;
    for (int i = 0; i < 78; ++i) rule += cp437("═");
    return first + "\r\n" + rule + "\r\n";
}

// Reads the month at position 1, the day at 4 and the year from 7: "03/05/1994" gives "Mar  5,
// 1994". A month outside 1 to 12 becomes "Jan".
std::string logDate(std::string_view date) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = leadingNumber(date);
    int day = leadingNumber(from(date, 4));
    std::string text = month >= 1 && month <= 12 ? months[month - 1] : "Jan";
    if (day < 10) text += ' ';
    return text + " " + std::to_string(day) + ", " + std::string(from(date, 7));
}

std::string logCallLine(std::string_view logName, std::string_view startDate, std::string_view startTime,
                        std::string_view length) {
    std::string name(logName.substr(0, kNameWidth));
    name.resize(kNameWidth + 5, ' ');
    // The name column is 41 wide; a cut name fills 0 to 35, so the mark stands after two blanks.
    if (logName.size() > kNameWidth) name[38] = '>';
    // The start time in the 12-hour form of the status line's clock; zeros as O there too.
    return name + displayZeros(logDate(startDate)) + "   " + displayZeros(clockLineText(startTime)) + "   " +
           displayZeros(length);
}

std::string logRecordText(const LogRecord& r) {
    std::string out = "\r\n" + logCallLine(r.logName, r.startDate, r.startTime, r.length) + "\r\n";
    out += "  Telephone number: " + r.number + "\r\n";
    // Trailing blank notes are dropped but blank ones between others stay: "a", "", "b", "" gives
    // 3 lines.
    std::size_t last = 0;  // how many note lines to write
    for (std::size_t i = 0; i < r.notes.size(); ++i)
        if (!trimmed(r.notes[i]).empty()) last = i + 1;
    for (std::size_t i = 0; i < last; ++i) out += "  " + trimmed(r.notes[i]) + "\r\n";
    return out;
}

std::string logNumber(std::string_view dialNumber, bool cardUsed) {
    if (dialNumber == "Incoming call") return "Unknown";
    return maskedNumber(dialNumber, cardUsed);
}

std::string timesRung(int rings) { return rings == 1 ? "1 time" : std::to_string(rings) + " times"; }

LogRecord missedCallRecord(std::string_view name, std::string_view firstRingDate, std::string_view firstRingTime,
                           std::string_view number, int rings) {
    return LogRecord{name.empty() ? std::string("Incoming call") : std::string(name),
                     std::string(firstRingDate),
                     std::string(firstRingTime),
                     "00:00:00",
                     number.empty() ? std::string("Unknown") : std::string(number),
                     {"Not answered here (rang " + timesRung(rings) + ")"}};
}

bool logPresent(const Files& files, std::string_view logFile) {
    try {
        files.openLines(logFile);
        return true;
    } catch (const Failure&) {
        // A log that exists but can't be opened still counts as present, otherwise writeToLog
        // would replace it with a bare header.
        return files.exists(logFile);
    }
}

void writeToLog(Files& files, std::string_view logFile, const LogRecord& record) {
    if (!logPresent(files, logFile)) files.replace(logFile, logHeader());
    files.append(logFile, logRecordText(record));
}

}  // namespace vp
