#include "dialer/modem_services.h"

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

// Waits until the line has been quiet for the guard time since the last byte sent. Keys
// stay queued for the wait that follows: an escape cut short would be no escape.
void quietWait(Program& p) {
    Clock& clock = p.platform.clock();
    while (clock.monotonicSeconds() - p.call.lastSentAt < kGuardTime) {
        refreshClock(p);
        p.platform.wakeBy(p.call.lastSentAt + kGuardTime);
        p.platform.idle();
    }
}

// One line of the hang-up command and the second after it; an escape keeps its guard time.
void hangUpLine(Program& p, std::string_view line) {
    if (line.substr(0, kEscape.size()) == kEscape) {
        sendEscape(p);
        line.remove_prefix(kEscape.size());
        if (line.empty()) {
            pollKey(p);  // the second after it has passed: an ESC typed meanwhile still counts
            return;
        }
    }
    sendLine(p, line);
    p.call.waitSeconds = 1;
    timedWait(p);
}

bool isFinal(ModemReply reply) { return reply == ModemReply::ok || reply == ModemReply::error; }

}  // namespace

void pollKey(Program& p) {
    int k = p.console().readKey();
    p.core.cancelled = k == key::esc;
    p.call.enterPressed = k == key::enter;
}

void timedWait(Program& p) {
    const double seconds = p.call.waitSeconds < 1 ? 1 : p.call.waitSeconds;
    const double start = p.platform.clock().monotonicSeconds();
    for (;;) {
        refreshClock(p);
        pollKey(p);
        if (p.core.cancelled || p.call.enterPressed) break;
        if (p.platform.clock().monotonicSeconds() - start >= seconds) break;
        p.platform.wakeBy(start + seconds);
        p.platform.idle();
    }
    p.call.waitSeconds = 0;
}

void readModem(Program& p) {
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
void awaitOk(Program& p) {
    p.call.lastChunk.clear();
    const double start = p.platform.clock().monotonicSeconds();
    for (;;) {
        refreshClock(p);
        pollKey(p);
        if (p.core.cancelled) return;
        readModem(p);
        bool answered = false;
        while (std::optional<std::string> line = p.call.modemLines.next()) answered |= isFinal(readReply(*line));
        if (answered) return;
        if (p.platform.clock().monotonicSeconds() - start >= kOkPatience) {  // as if OK had come
            noteSilence(p);
            return;
        }
        p.platform.wakeBy(start + kOkPatience);
        p.platform.idle();
    }
}

void sendEscape(Program& p) {
    quietWait(p);
    sendToModem(p, kEscape);
    quietWait(p);
}

void noteSilence(Program& p) {
    if (p.call.modemLines.heardAnything()) return;
    std::string line = " No reply came from the modem on " + p.platform.serial().deviceName() + ". ";
    if (line.size() > 78) line = line.substr(0, 78);
    p.console().putText(24, 2, line, kWarningAttr);
}

void hangUp(Program& p) {
    std::string working = p.config.settings.hangupCommand;  // the setting itself never changes
    for (std::size_t at = working.find("^M"); at != std::string::npos && at + 2 < working.size();
         at = working.find("^M")) {
        hangUpLine(p, working.substr(0, at));
        working.erase(0, at + 2);
        if (p.core.cancelled) return;
    }
    for (char& c : working)
        if (c == '~') c = ',';
    if (working.size() >= 2 && working.compare(working.size() - 2, 2, "^M") == 0) working.resize(working.size() - 2);
    hangUpLine(p, working);
}

void callOverAtMainScreen(Program& p) {
    p.call.tryNumber = 1;
    p.trap = Point::enterMainScreen;
}

void sendToModem(Program& p, std::string_view bytes) {
    p.platform.serial().write(bytes);
    p.call.modemLines.sent(bytes);
    p.call.lastSentAt = p.platform.clock().monotonicSeconds();
}

void sendLine(Program& p, std::string_view line) { sendToModem(p, std::string(line) + '\r'); }

void shade(Program& p, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    ui::shadeArea(p.console(), firstRow, lastRow, firstColumn, lastColumn);
}

void clearStatus(Program& p, int firstColumn, int lastColumn) {
    p.console().putText(25, firstColumn, std::string(static_cast<std::size_t>(lastColumn - firstColumn + 1), ' '),
                        kStatusAttr);
}

void status(Program& p, int column, std::string_view text) { p.console().putText(25, column, text, kStatusAttr); }

}  // namespace vp
