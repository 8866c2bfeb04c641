#include "dialer/modem_services.h"

#include <cstdint>
#include <optional>
#include <string>

#include "dialer/clock_line.h"
#include "dialer/result_codes.h"
#include "platform/keys.h"
#include "ui/attributes.h"
#include "ui/backdrop.h"

namespace vp {
namespace {

constexpr double kOkPatience = 7.0;
constexpr double kGuardTime = 1.0;
constexpr std::size_t kRepliesKept = 100;
constexpr std::uint8_t kStatusAttr = ui::colours::window;
constexpr std::uint8_t kWarningAttr = ui::colours::warning;
constexpr std::string_view kEscape = "+++";

// Waits until the line has been quiet for the guard time since `lastSentAt`. Keys stay
// queued for the wait that follows: an escape cut short would be no escape.
void quietWait(CallScreen p, double lastSentAt) {
    Clock& clock = p.platform.clock();
    while (clock.monotonicSeconds() - lastSentAt < kGuardTime) {
        refreshClock(p);
        p.platform.wakeBy(lastSentAt + kGuardTime);
        p.platform.idle();
    }
}

// One line of the hang-up command and the second after it; an escape keeps its guard time.
WaitEnd hangUpLine(CallScreen p, std::string_view line) {
    if (line.substr(0, kEscape.size()) == kEscape) {
        sendEscape(p);
        line.remove_prefix(kEscape.size());
        // The second after it has passed: an ESC typed meanwhile still counts.
        if (line.empty()) return pollKey(p).value_or(WaitEnd::timeUp);
    }
    sendLine(p, line);
    return timedWait(p, 1);
}

bool isFinal(ModemReply reply) { return reply == ModemReply::ok || reply == ModemReply::error; }

}  // namespace

std::optional<WaitEnd> pollKey(CallScreen p) {
    switch (p.console().readKey()) {
        case key::esc: return WaitEnd::cancelled;
        case key::enter: return WaitEnd::enter;
        default: return std::nullopt;
    }
}

WaitEnd timedWait(CallScreen p, int seconds) {
    const double length = seconds < 1 ? 1 : seconds;
    const double start = p.platform.clock().monotonicSeconds();
    for (;;) {
        refreshClock(p);
        if (std::optional<WaitEnd> end = pollKey(p)) return *end;
        if (p.platform.clock().monotonicSeconds() - start >= length) return WaitEnd::timeUp;
        p.platform.wakeBy(start + length);
        p.platform.idle();
    }
}

void readModem(CallScreen p) {
    SerialPort& port = p.platform.serial();
    if (port.waiting() == 0) return;
    CallState& call = p.call;
    call.lastChunk = port.readAll();  // one read a pass: a flood cannot hold a wait past its end
    call.modemReplies += call.lastChunk;
    if (call.modemReplies.size() > kRepliesKept) call.modemReplies.erase(0, call.modemReplies.size() - kRepliesKept);
    call.modemLines.received(call.lastChunk);
}

// Ends at the modem's OK or ERROR (either way it has answered); every line read so far is
// taken, so no stale reply is left for the next command.
WaitEnd awaitOk(CallScreen p) {
    p.call.lastChunk.clear();
    const double start = p.platform.clock().monotonicSeconds();
    for (;;) {
        refreshClock(p);
        if (pollKey(p) == WaitEnd::cancelled) return WaitEnd::cancelled;  // ENTER is read and dropped
        readModem(p);
        bool answered = false;
        while (std::optional<std::string> line = p.call.modemLines.next()) answered |= isFinal(readReply(*line));
        if (answered) return WaitEnd::answered;
        if (p.platform.clock().monotonicSeconds() - start >= kOkPatience) {  // as if OK had come
            noteSilence(p);
            return WaitEnd::timeUp;
        }
        p.platform.wakeBy(start + kOkPatience);
        p.platform.idle();
    }
}

void sendEscape(CallScreen p) {
    quietWait(p, p.call.lastSentAt);
    sendToModem(p, kEscape);
    quietWait(p, p.call.lastSentAt);
}

void noteSilence(CallScreen p) {
    if (p.call.modemLines.heardAnything()) return;
    std::string line = " No reply came from the modem on " + p.platform.serial().deviceName() + ". ";
    if (line.size() > 78) line = line.substr(0, 78);
    p.console().putText(24, 2, line, kWarningAttr);
}

WaitEnd hangUp(CallScreen p) {
    std::string working = p.config.settings.hangupCommand;  // the setting itself never changes
    for (std::size_t at = working.find("^M"); at != std::string::npos && at + 2 < working.size();
         at = working.find("^M")) {
        WaitEnd end = hangUpLine(p, working.substr(0, at));
        working.erase(0, at + 2);
        if (end == WaitEnd::cancelled) return end;
    }
    for (char& c : working)
        if (c == '~') c = ',';
    if (working.size() >= 2 && working.compare(working.size() - 2, 2, "^M") == 0) working.resize(working.size() - 2);
    return hangUpLine(p, working);
}

void callOverAtMainScreen(CallScreen p) {
    p.call.tryNumber = 1;
    p.trap = Point::enterMainScreen;
}

void sendToModem(CallScreen p, std::string_view bytes) {
    p.platform.serial().write(bytes);
    p.call.modemLines.sent(bytes);
    p.call.lastSentAt = p.platform.clock().monotonicSeconds();
}

void sendLine(CallScreen p, std::string_view line) { sendToModem(p, std::string(line) + '\r'); }

void shade(CallScreen p, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    ui::shadeArea(p.console(), firstRow, lastRow, firstColumn, lastColumn);
}

void clearStatus(CallScreen p, int firstColumn, int lastColumn) {
    p.console().putText(25, firstColumn, std::string(static_cast<std::size_t>(lastColumn - firstColumn + 1), ' '),
                        kStatusAttr);
}

void status(CallScreen p, int column, std::string_view text) { p.console().putText(25, column, text, kStatusAttr); }

}  // namespace vp
