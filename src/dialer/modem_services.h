#pragma once
#include <string_view>

#include "dialer/call_screen.h"

namespace vp {

// The small services every modem exchange of the dialer uses.
void pollKey(CallScreen p);    // one key without waiting: sets cancelled (ESC) and enterPressed (ENTER)
void timedWait(CallScreen p);  // waitSeconds (at least 1), ended early by ESC or ENTER
void awaitOk(CallScreen p);    // the modem's OK, at most 7 seconds; ESC ends it
void hangUp(CallScreen p);     // the hang-up command, line by line, a second after each

// One read of what waits at the port, into lastChunk, modemReplies and the line reader.
void readModem(CallScreen p);
// "+++" framed by the modem's guard time: a quiet second before and after it.
void sendEscape(CallScreen p);
// Row 24 says so when the modem on the port has sent nothing at all since it was opened.
void noteSilence(CallScreen p);

// Writes to the modem; a port that has gone away throws to the trap in force.
void sendToModem(CallScreen p, std::string_view bytes);
void sendLine(CallScreen p, std::string_view line);  // with the CR every command line ends with

// The call is over and the main screen comes back without a restart: the main screen's own
// trap, not the finished call's, and the next call counts its tries from 1 again.
void callOverAtMainScreen(CallScreen p);

// Screen pieces the dialer's screens share.
void shade(CallScreen p, int firstRow, int lastRow, int firstColumn = 1, int lastColumn = 80);
void clearStatus(CallScreen p, int firstColumn = 1, int lastColumn = 80);  // row 25, 15 on 1
void status(CallScreen p, int column, std::string_view text);              // row 25, 15 on 1

}  // namespace vp
