#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vp {

// The two lines a new call log starts with, CR LF after each.
std::string logHeader();

// "Jul  1, 2026" from "07-01-2026": always 12 characters, zeros still digits.
std::string logDate(std::string_view date);

// The 78-column call line (79 once a call passes 99 hours), zeros in date, time and
// length shown as O; the name is written as it is.
std::string logCallLine(std::string_view logName, std::string_view startDate, std::string_view startTime,
                        std::string_view length);

struct LogRecord {
    std::string logName;    // callLogName
    std::string startDate;  // mm-dd-yyyy
    std::string startTime;  // hh:mm:ss
    std::string length;     // callLength
    std::string number;     // the number line's text, already masked or "Unknown"
    std::vector<std::string> notes;  // the note lines to look at (notesCount of them)
};

// Empty line, call line, number line, note lines up to the last one that holds text.
std::string logRecordText(const LogRecord& record);

// The number as the log shows it: "Unknown" for an answered call, the card masked.
std::string logNumber(std::string_view dialNumber, bool cardUsed);

}  // namespace vp
