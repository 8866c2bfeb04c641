#pragma once
#include <string>
#include <string_view>

#include "dialer/call_screen.h"

namespace vp {

// Every digit 0 shown as the letter O, as the status line has always done.
std::string displayZeros(std::string_view text);

// The texts of the status line, from the clock's "mm-dd-yyyy" and "hh:mm:ss".
std::string dateLineText(std::string_view date);        // "  January 5, 2026"
std::string clockLineText(std::string_view timeOfDay);  // " 9:05:33 am"
std::string callTimerText(long elapsedSeconds);         // "01:02:05"
// Seconds from one time of day to another; a call past midnight adds one day.
long elapsedSeconds(std::string_view startTime, std::string_view nowTime);

// Row 25: the date ending at column 58, the time at columns 61-79, the timer from column 14.
void refreshDate(CallScreen p);
void refreshClock(CallScreen p);
void refreshCallTimer(CallScreen p);

}  // namespace vp
