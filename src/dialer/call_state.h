#pragma once
#include <array>
#include <string>

#include "dialer/modem_lines.h"

namespace vp {

// Lives from dialSelected to the end of the call; restart clears part of it.
struct CallState {
    std::string callName;
    std::string callDescription;
    std::string callLogName;
    std::string dialNumber;
    int tryNumber = 1;
    int callEntry = 0;             // the entry dialSelected chose, for its call count; 0 for other calls
    bool maskCard = false;         // the card option was on when the number was expanded
    std::string lastManualNumber;  // offered again by the next manual dialing of this run
    bool showProgress = false;     // callProgress draws its screen; a resumed loop only when something covered it
    bool callStarted = false;      // the call is being timed, from its start time on
    std::string callStartTime;
    std::string callStartDate;
    std::string callLength;
    ModemLines modemLines;        // the replies as lines, shared by the waits for OK and the progress loop
    double lastSentAt = -1e9;     // monotonic time of the last byte sent, for the escape's guard time
    double lastReadAt = -1e9;     // ... and of the last bytes read: the line was quiet since
    double lastFinalAt = -1e9;    // monotonic time the last final reply was read
    std::string note;             // on rows 23-24 while the call window is up: what the modem's replies mean
    bool noteUntilReply = false;  // the note is about silence: the first reply takes it away
    std::array<std::string, 21> notesLines;
    int notesCount = 0;
    int notesReady = 0;
};

}  // namespace vp
