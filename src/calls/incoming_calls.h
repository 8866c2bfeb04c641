#pragma once
#include <optional>
#include <string>

#include "dialer/call_screen.h"
#include "dialer/caller_id.h"
#include "dialer/listen_state.h"
#include "dialer/ring_watch.h"

namespace vp {

// Who is calling: the list entry with the caller's number (in the list in use, then in the
// directory's other lists, each entry's macros and prefixes expanded), else the name the
// network sent.
CallerShown callerFor(CallScreen p, const CallerId& id);

// What a pass of listening brought for the screen.
struct ListenTurn {
    bool openWindow = false;           // a call began ringing
    bool update = false;               // the ringing call rang again or said who it is
    std::optional<RingingCall> ended;  // its rings stopped: a missed call, logged
    CallerShown endedCaller;           // who that was
    std::string logProblem;            // what kept it out of the log, "" when it is there
    std::string portProblem;           // the port failed: tried again in 30 seconds
    bool noCallerId = false;           // the modem takes no caller ID command (once a run)

    // The info line's text for it, "" when there is nothing to say.
    std::string infoLine() const;
};

// One pass of listening and what follows from it: the caller looked up, a missed call logged.
ListenTurn listenTurn(CallScreen p);

}  // namespace vp
