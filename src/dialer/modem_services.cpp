/*
 * Runs the dialer's timed exchanges with the modem on one thread, a pass at a time. Waits go round
 * a loop that refreshes the clock, reads the port and idles until the next wake time; waitFor also
 * looks at keys and at its WaitRules. Reading and sending stamp times in the shared CallState
 * (lastReadAt, lastFinalAt, lastSentAt), and the pauses before a command line or around an escape
 * are worked out from them. A new exchange must therefore go through readModem and sendToModem, or
 * those pauses count from stale times.
 */
#include "dialer/modem_services.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialer/clock_line.h"
#include "dialer/modem_notes.h"
#include "dialer/modem_preparation.h"
#include "dialer/result_codes.h"
#include "platform/keys.h"
#include "ui/attributes.h"
#include "ui/backdrop.h"

namespace vp {
namespace {

constexpr double kMessageSeconds = 2.0;
constexpr std::uint8_t kStatusAttr = ui::colours::window;

// Until `until` (or the rules' deadline), the replies read as they come. Keys stay queued
// for the wait that follows: an escape cut short would be no escape.
void quietUntil(CallScreen p, double until, double deadline = std::numeric_limits<double>::infinity()) {
    until = std::min(until, deadline);
    while (now(p) < until) {
        refreshClock(p);
        readModem(p);
        p.platform.wakeBy(until);
        p.platform.idle();
    }
}

// One line of the hang-up command and the second after it; an escape keeps its guard time.
WaitEnd hangUpLine(CallScreen p, std::string_view line, const WaitRules& rules) {
    // A line such as "+++ATH0" goes out in two steps: the escape between its guard times, without
    // a CR, then "ATH0" as a line of its own.
    if (line.substr(0, kEscape.size()) == kEscape) {
        sendEscape(p, rules);
        line.remove_prefix(kEscape.size());
        // The second after it has passed: an ESC typed meanwhile still counts.
        if (line.empty()) return rules.keys ? pollKey(p).value_or(WaitEnd::timeUp) : WaitEnd::timeUp;
    }
    sendLine(p, line);
    return waitFor(p, kHangUpPause, rules);
}

// Takes one key off the queue each time; a key that ends nothing under these rules is used up and
// dropped.
std::optional<WaitEnd> keyEnd(CallScreen p, const WaitRules& rules) {
    switch (p.console().readKey()) {
        case key::esc: return WaitEnd::cancelled;
        case key::enter: return rules.enterEnds ? std::optional(WaitEnd::enter) : std::nullopt;
        case '+': return rules.plusCancels ? std::optional(WaitEnd::cancelled) : std::nullopt;
        default: return std::nullopt;
    }
}

// Only looks at the pending lines; they stay there for whoever takes the reply.
bool decidingReplyWaits(const ModemLines& lines) {
    return std::any_of(lines.pending().begin(), lines.pending().end(),
                       [](const std::string& line) { return outcomeOf(readReply(line)) != CallOutcome::none; });
}

// The order ranks the ends: a CONNECT is final and also decides the call, so with both rules on
// the wait reports decided, not answered.
std::optional<WaitEnd> replyEnd(CallScreen p, const WaitRules& rules) {
    const ModemLines& lines = p.call.modemLines;
    if (rules.ringing && lines.rang()) return WaitEnd::ringing;
    if (rules.decided && decidingReplyWaits(lines)) return WaitEnd::decided;
    if (rules.answered && lines.awaiting() == 0) return WaitEnd::answered;
    return std::nullopt;
}

}  // namespace

double now(CallScreen p) { return p.platform.clock().monotonicSeconds(); }

std::optional<WaitEnd> pollKey(CallScreen p) { return keyEnd(p, WaitRules{}); }

// The time is checked last, so even a wait of zero seconds looks once for a key and a reply, and a
// reply that comes at the very end still counts.
WaitEnd waitFor(CallScreen p, double seconds, const WaitRules& rules) {
    // With 7 seconds asked and the deadline 3 seconds off, the wait lasts 3 and reports timeUp
    // just the same.
    const double end = std::min(now(p) + seconds, rules.deadline);
    for (;;) {
        refreshClock(p);
        if (rules.keys)
            if (std::optional<WaitEnd> key = keyEnd(p, rules)) return *key;
        readModem(p);
        if (std::optional<WaitEnd> reply = replyEnd(p, rules)) return *reply;
        if (now(p) >= end) return WaitEnd::timeUp;
        p.platform.wakeBy(end);
        p.platform.idle();
    }
}

WaitEnd timedWait(CallScreen p, int seconds) { return waitFor(p, seconds < 1 ? 1 : seconds, WaitRules{}); }

WaitEnd restOfTheMessage(CallScreen p, double since) {
    // A message shown 0.5 s ago has 1.5 s left; after 3 s of other work nothing is left, and no
    // key is read.
    double left = kMessageSeconds - (now(p) - since);
    return left > 0 ? waitFor(p, left, WaitRules{}) : WaitEnd::timeUp;
}

// One read a pass: a flood cannot hold a wait past its end.
void readModem(CallScreen p) {
    SerialPort& port = p.platform.serial();
    if (!port.isOpen() || port.waiting() == 0) return;
    CallState& call = p.call;
    // Counted before and after the read, so that lastFinalAt moves only when a final reply was
    // among the bytes, while lastReadAt moves with whatever came.
    const long finals = call.modemLines.finals();
    call.modemLines.received(port.readAll());
    call.lastReadAt = now(p);
    if (call.modemLines.finals() != finals) call.lastFinalAt = now(p);
    if (call.noteUntilReply && call.modemLines.heardAnything()) clearNote(p);
}

// The rules come by value: the two changes here do not reach the caller's own.
WaitEnd awaitOk(CallScreen p, WaitRules rules) {
    rules.enterEnds = false;
    rules.answered = true;
    WaitEnd end = waitFor(p, kReplyPatience, rules);
    if (end == WaitEnd::timeUp) {  // as if OK had come
        p.call.modemLines.stopAwaiting();
        noteSilence(p);
    }
    return end;
}

// The guard time counts from the last byte either way: a modem just online after its
// CONNECT takes no escape yet.
void sendEscape(CallScreen p, const WaitRules& rules) {
    // Last sent at 10.0 and last read at 10.4 gives quiet until 11.4, unless the deadline comes
    // first.
    quietUntil(p, std::max(p.call.lastSentAt, p.call.lastReadAt) + kEscapeGuard, rules.deadline);
    sendToModem(p, kEscape);
    // Counted from the time sendToModem has just stamped, so a pause it made before writing takes
    // nothing from the guard.
    quietUntil(p, p.call.lastSentAt + kEscapeGuard, rules.deadline);
}

WaitEnd hangUp(CallScreen p, const WaitRules& rules) {
    const std::vector<std::string> parts = hangUpParts(p.config.settings.hangupCommand);
    // hangUpParts gives at least one part, so back() below is valid. The last line stands outside
    // the loop because its end is the result, whatever it is.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        WaitEnd end = hangUpLine(p, parts[i], rules);
        // ESC or a caller's ring leaves the remaining lines unsent; ENTER only shortens the pause
        // and the next line follows.
        if (end == WaitEnd::cancelled || end == WaitEnd::ringing) return end;
    }
    return hangUpLine(p, parts.back(), rules);
}

void openModemPort(CallScreen p) {
    const Settings& s = p.config.settings;
    p.platform.serial().close();
    p.platform.serial().open("COM" + s.comPort + ":" + s.baudRate);
    forgetModemLines(p);
}

void forgetModemLines(CallScreen p) {
    p.call.modemLines.reset();
    // Far enough in the past that neither a command line nor an escape waits on account of the old
    // port's replies.
    p.call.lastFinalAt = p.call.lastReadAt = -1e9;
}

void callOverAtMainScreen(CallScreen p) {
    p.call.tryNumber = 1;
    // Assigned without a TrapScope, so it stays in force after this returns.
    p.trap = Point::enterMainScreen;
}

void sendToModem(CallScreen p, std::string_view bytes) {
    // A final reply at 5.00 holds a line sent at 5.03 until 5.10. Bytes that continue a line are
    // not held up.
    if (p.call.modemLines.betweenLines()) quietUntil(p, p.call.lastFinalAt + kAfterReply);
    p.platform.serial().write(bytes);
    // Recorded after the write: if that throws, no reply is awaited for bytes that did not go out.
    p.call.modemLines.sent(bytes);
    p.call.lastSentAt = now(p);
}

// Text and CR go in one write, so the pause after a reply can fall only before the line, not
// inside it.
void sendLine(CallScreen p, std::string_view line) { sendToModem(p, std::string(line) + '\r'); }

void shade(CallScreen p, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    ui::shadeArea(p.console(), firstRow, lastRow, firstColumn, lastColumn);
}

void shade(CallScreen p, const ui::ScreenArea& area) { ui::shadeArea(p.console(), area); }

void clearStatus(CallScreen p, int firstColumn, int lastColumn) {
    // Both end columns are included, hence the 1: columns 1 to 80 take 80 blanks.
    p.console().putText(25, firstColumn, std::string(static_cast<std::size_t>(lastColumn - firstColumn + 1), ' '),
                        kStatusAttr);
}

void status(CallScreen p, int column, std::string_view text) { p.console().putText(25, column, text, kStatusAttr); }

}  // namespace vp
