#pragma once
#include <string_view>

#include "dialer/call_screen.h"
#include "dialer/result_codes.h"

namespace vp {

// How a watched call goes on after the modem's verdict, a cancel or the redial key.

// ESC or "+": a started call is logged, one not started returns to the menu.
Point cancelCall(CallScreen p);
// The reply that decided the call (as the modem sent it) and what it means.
Point decideCall(CallScreen p, CallOutcome outcome, std::string_view reply);
// "R" with keypad tones and redial on: the line hung up, a pause, the number again.
Point manualRedial(CallScreen p);

// The redial countdown with `left` seconds to go: the figure shown (whole seconds, rounded
// up) and the seconds until it next changes.
struct Countdown {
    long shown;
    double nextChange;
};
Countdown countdownAt(double left);

}  // namespace vp
