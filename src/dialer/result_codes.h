#pragma once
#include <string>
#include <string_view>

namespace vp {

enum class CallOutcome { none, busy, noAnswer, noDialTone, dataConnection };

// The number a text begins with (a modem reply, a clock text, the speed setting): blanks,
// tabs and line feeds skipped; 0 when it begins with anything else, a carriage return
// included (word replies do). A run of digits too long for a long stays at the largest.
long leadingNumber(std::string_view text);

// The modem's verdict on the call, from the words received and the codes of the last read.
CallOutcome decideOutcome(std::string_view modemReplies, std::string_view lastChunk);

// The keypad tones command: the modem sends the tones and stays in command mode.
std::string keypadTonesCommand(std::string_view digits);

}  // namespace vp
