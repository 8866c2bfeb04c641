#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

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
    std::string logName;             // callLogName
    std::string startDate;           // mm-dd-yyyy
    std::string startTime;           // hh:mm:ss
    std::string length;              // callLength
    std::string number;              // the number line's text, already masked or "Unknown"
    std::vector<std::string> notes;  // the note lines to look at (notesCount of them)
};

// Empty line, call line, number line, note lines up to the last one that holds text.
std::string logRecordText(const LogRecord& record);

// The number as the log shows it: "Unknown" for an answered call, the card masked.
std::string logNumber(std::string_view dialNumber, bool cardUsed);

// How often a call rang: "1 time", "3 times".
std::string timesRung(int rings);

// A call that rang here and was answered nowhere near the program: the caller's name (or
// "Incoming call"), the date and time of its first ring, no length, its number ("Unknown"
// when none came) and one note saying how often it rang.
LogRecord missedCallRecord(std::string_view name, std::string_view firstRingDate, std::string_view firstRingTime,
                           std::string_view number, int rings);

// Whether the log is there: one that cannot be read is still the user's log, never made anew.
bool logPresent(const Files& files, std::string_view logFile);
// A record at the end of the log, which is first made with its header when there is none.
void writeToLog(Files& files, std::string_view logFile, const LogRecord& record);

}  // namespace vp
