#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "dialer/modem_preparation.h"
#include "dialer/ring_watch.h"

namespace vp {

// Who is calling, as the screens, the log and --watch show it.
struct CallerShown {
    std::string name;         // the list entry's, else the network's; "" when neither
    std::string listName;     // the other list the entry is in; "" for the list in use
    std::string description;  // the entry's, "" without one
    std::string number;       // the entry's, else the network's ("Withheld", ...); "" when none came

    // "Tamrel Works [WORK]", the network's name, or "Unknown caller".
    std::string shownName() const;
    // The log's Name column: the name, or "Incoming call".
    std::string logName() const { return name.empty() ? "Incoming call" : name; }
};

// Listening for calls (--listen, --watch): the port held and the modem prepared while the
// main screen waits, then the rings followed. Kept for the whole run.
struct ListenState {
    enum class Stage { closed, preparing, listening };

    bool wanted = false;  // --listen or --watch
    Stage stage = Stage::closed;
    double retryAt = 0;  // monotonic seconds: a port that failed is tried again then

    // The preparation, a line at a time.
    std::vector<PreparationLine> lines;
    std::size_t next = 0;   // the line being sent or waited for
    std::size_t askAt = 0;  // where the caller ID commands begin
    bool sent = false;
    double sentAt = 0;
    bool answered = false, refused = false;  // its OK, or ERROR, came
    bool noCallerId = false;                 // the modem took neither command: rings come alone (once a run)

    RingWatch rings;
    CallerShown caller;         // of the call ringing now
    bool windowClosed = false;  // ESC: this call's window stays closed
};

}  // namespace vp
