#pragma once
#include <optional>
#include <string>

#include "dialer/call_screen.h"
#include "dialer/ring_watch.h"

namespace vp {

// What one pass of listening heard.
struct ListenNews {
    bool firstRing = false;            // a call began ringing
    bool ring = false;                 // it rang again
    bool callerId = false;             // the network said who is calling
    std::optional<RingingCall> ended;  // the rings stopped (or the port went away while they came)
    bool noCallerId = false;           // the modem takes no caller ID command (said once a run)
    std::string portProblem;           // the port failed; it is tried again in kListenRetry

    bool any() const { return firstRing || ring || callerId || ended || noCallerId || !portProblem.empty(); }
};

inline constexpr double kListenRetry = 30.0;

// One pass, never waiting: opens the port and prepares the modem a line at a time (as a
// call does, then AT+VCID=1, or AT#CID=1 after ERROR), reads what came, follows the rings;
// asks idle() to wake at its next deadline. Port failures are caught and reported.
ListenNews listenPass(CallScreen p);

// The port is taken for something else (a call) or given up: listening starts afresh with
// the next pass, and what was heard of a call is forgotten. True when listening held the port.
bool stopListening(ListenState& listening);

// The hang-up command and its OK, as the program's end waits for them (3 s at most, no
// keys): the last thing a listening modem is told. A port that fails is left alone.
void hangUpBeforeLeaving(CallScreen p);

}  // namespace vp
