#pragma once
#include <optional>
#include <string_view>

#include "dialer/call_screen.h"

namespace vp {

// How a wait of the dialer ended: its time ran out, ESC, ENTER, or the modem's answer.
enum class WaitEnd { timeUp, cancelled, enter, answered };

// The small services every modem exchange of the dialer uses.
// One key without waiting: cancelled for ESC, enter for ENTER, nothing for any other key or none.
[[nodiscard]] std::optional<WaitEnd> pollKey(CallScreen p);
// `seconds` (at least 1), ended early by ESC or ENTER.
[[nodiscard]] WaitEnd timedWait(CallScreen p, int seconds);
// answered at the modem's OK (or ERROR), timeUp after 7 seconds as if OK had come, cancelled by ESC.
[[nodiscard]] WaitEnd awaitOk(CallScreen p);
// The hang-up command, line by line, a second after each; cancelled when ESC cut it short,
// otherwise how its last pause ended.
WaitEnd hangUp(CallScreen p);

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
