#pragma once
#include <string_view>

#include "core/program.h"

namespace vp {

// The small services every modem exchange of the dialer uses.
void pollKey(Program& p);    // one key without waiting: sets cancelled (ESC) and enterPressed (ENTER)
void timedWait(Program& p);  // waitSeconds (at least 1), ended early by ESC or ENTER
void awaitOk(Program& p);    // the modem's OK, at most 7 seconds; ESC ends it
void hangUp(Program& p);     // the hang-up command, line by line, a second after each

// One read of what waits at the port, into lastChunk, modemReplies and the line reader.
void readModem(Program& p);
// "+++" framed by the modem's guard time: a quiet second before and after it.
void sendEscape(Program& p);
// Row 24 says so when the modem on the port has sent nothing at all since it was opened.
void noteSilence(Program& p);

// Writes to the modem; a port that has gone away throws to the trap in force.
void sendToModem(Program& p, std::string_view bytes);
void sendLine(Program& p, std::string_view line);  // with the CR every command line ends with

// The call is over and the main screen comes back without a restart: the main screen's own
// trap, not the finished call's, and the next call counts its tries from 1 again.
void callOverAtMainScreen(Program& p);

// Screen pieces the dialer's screens share.
void shade(Program& p, int firstRow, int lastRow, int firstColumn = 1, int lastColumn = 80);
void clearStatus(Program& p, int firstColumn = 1, int lastColumn = 80);  // row 25, 15 on 1
void status(Program& p, int column, std::string_view text);              // row 25, 15 on 1

}  // namespace vp
