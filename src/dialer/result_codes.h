#pragma once
#include <string>
#include <string_view>

#include "dialer/modem_reply.h"

namespace vp {

// The number a text begins with (a modem reply, a clock text, the speed setting): blanks,
// tabs and line feeds skipped; 0 when it begins with anything else, a carriage return
// included (word replies do). A run of digits too long for a long stays at the largest.
long numberAfterBlanks(std::string_view text);

// One reply line, echo already dropped: a word (upper case, extended forms such as
// "CONNECT 2400/ARQ" or "NO DIAL TONE" read as their base word) or a bare numeric code.
ModemReply readReply(std::string_view line);

// What a reply means for a call being dialed; none for replies that decide nothing.
CallOutcome outcomeOf(ModemReply reply);

// The reply that ends a command line (OK, ERROR, CONNECT, BUSY...): each line gets one.
bool isFinal(ModemReply reply);

// The keypad tones command: the modem sends the tones and stays in command mode.
std::string keypadTonesCommand(std::string_view digits);

}  // namespace vp
