#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vp {

// One call as the log holds it; the texts in code page 437.
struct CallRecord {
    enum class Kind { dialed, incoming, missed };

    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;  // the start, on the 24-hour clock
    long seconds = 0;                      // the length
    std::string name;                      // the Name column; a cut name keeps its 36 characters
    bool nameCut = false;
    std::string number;              // the number line's text: masked card digits, "Unknown"...
    std::vector<std::string> notes;  // up to the last one with text
    Kind kind = Kind::dialed;

    int dayNumber() const { return (year * 100 + month) * 100 + day; }  // 20261225
    long long startNumber() const { return dayNumber() * 1000000LL + (hour * 100 + minute) * 100 + second; }
};

// The day and the time of day of a CallRecord::startNumber: "2026-12-25", "14:07:30".
std::string isoDate(long long start);
std::string isoTime(long long start);
inline std::string isoDate(const CallRecord& r) { return isoDate(r.startNumber()); }
inline std::string isoTime(const CallRecord& r) { return isoTime(r.startNumber()); }
std::string lengthText(long seconds);         // "00:04:10", "123:00:05"
const char* kindName(CallRecord::Kind kind);  // "dialed", "incoming", "missed"

// The call line of a record ("Smith Hardware ... Jan  3, 2O26    2:O7:3O pm   OO:O4:1O"),
// whichever way its zeros are written; nullopt for any other line.
std::optional<CallRecord> parseCallLine(std::string_view line);

// Reads the records of a call log one by one, in one pass, holding one record at a time.
// It takes every shape the log has had: header lines anywhere, zeros as O or 0, the 12-hour
// clock, three-digit hours, cut names, empty note lines written as blanks or lost, CR or LF
// alone (the LineReader's part, with a closing Ctrl-Z).
class LogReader {
public:
    // `skipped` is told the number (from 1) of every line that is no part of a record.
    LogReader(LineReader& lines, std::function<void(long line)> skipped)
        : lines_(lines), skipped_(std::move(skipped)) {}

    bool next(CallRecord& record);

private:
    const std::string* peek();  // the next line, held until consumed; null at the end
    void consume() { held_ = false; }
    void readNotes(CallRecord& record);

    LineReader& lines_;
    std::function<void(long)> skipped_;
    std::string line_;
    bool held_ = false;
    long lineNumber_ = 0;
};

}  // namespace vp
