#pragma once
#include <limits>
#include <optional>
#include <string_view>

#include "dialer/call_screen.h"
#include "ui/backdrop.h"

namespace vp {

// How a wait of the dialer ended: its time ran out, ESC (or "+" where it cancels), ENTER,
// the modem answered every command line sent, a RING came, or a reply decides the call.
enum class WaitEnd { timeUp, cancelled, enter, answered, ringing, decided };

// What may end a wait before its time; every wait reads the modem's replies as they come.
struct WaitRules {
    bool keys = true;  // ESC ends it, and ENTER too unless enterEnds is off
    bool enterEnds = true;
    bool plusCancels = false;
    bool answered = false;                                      // every command line sent has had its final reply
    bool decided = false;                                       // a reply that decides the call is waiting to be taken
    bool ringing = false;                                       // a RING came: a caller wants the line
    double deadline = std::numeric_limits<double>::infinity();  // a way out's budget
};

// The small services every modem exchange of the dialer uses.
// The monotonic clock's seconds, which every wait counts in.
[[nodiscard]] double now(CallScreen p);
// One key without waiting: cancelled for ESC, enter for ENTER, nothing for any other key or none.
[[nodiscard]] std::optional<WaitEnd> pollKey(CallScreen p);
// `seconds`, or until one of the rules ends it.
[[nodiscard]] WaitEnd waitFor(CallScreen p, double seconds, const WaitRules& rules);
// `seconds` (at least 1), ended early by ESC or ENTER.
[[nodiscard]] WaitEnd timedWait(CallScreen p, int seconds);
// answered once every command line sent has its final reply (OK, ERROR...); timeUp after
// 7 seconds as if OK had come; cancelled by ESC. ENTER has no effect.
[[nodiscard]] WaitEnd awaitOk(CallScreen p, WaitRules rules = {});
// A message shown since `since` stays two seconds in all, whatever was done meanwhile;
// ESC or ENTER ends it early.
[[nodiscard]] WaitEnd restOfTheMessage(CallScreen p, double since);
// The hang-up command, line by line, a second after each; cancelled when ESC cut it short,
// otherwise how its last pause ended.
WaitEnd hangUp(CallScreen p, const WaitRules& rules = {});

// Whatever waits at the port, into the line reader.
void readModem(CallScreen p);
// "+++" framed by the modem's guard time: a quiet second before and after it.
void sendEscape(CallScreen p, const WaitRules& rules = {});

// Writes to the modem; a port that has gone away throws to the trap in force. A command
// line starts no sooner than 100 ms after the last final reply: some modems drop what
// comes right after they answer.
void sendToModem(CallScreen p, std::string_view bytes);
void sendLine(CallScreen p, std::string_view line);  // with the CR every command line ends with

// The modem's port opened anew as the configuration names it, nothing heard or owed on it yet.
void openModemPort(CallScreen p);
// What was read and sent so far belongs to no command any more: the port serves afresh.
void forgetModemLines(CallScreen p);

// The call is over and the main screen comes back without a restart: the main screen's own
// trap, not the finished call's, and the next call counts its tries from 1 again.
void callOverAtMainScreen(CallScreen p);

// Screen pieces the dialer's screens share.
void shade(CallScreen p, int firstRow, int lastRow, int firstColumn = 1, int lastColumn = 80);
void shade(CallScreen p, const ui::ScreenArea& area);
void clearStatus(CallScreen p, int firstColumn = 1, int lastColumn = 80);  // row 25, 15 on 1
void status(CallScreen p, int column, std::string_view text);              // row 25, 15 on 1

}  // namespace vp
