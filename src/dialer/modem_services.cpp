#include "dialer/modem_services.h"

#include <string>

#include "dialer/clock_line.h"
#include "platform/keys.h"
#include "ui/backdrop.h"

namespace vp {
namespace {

constexpr double kOkPatience = 7.0;
constexpr std::uint8_t kStatusAttr = 0x1F;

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

void awaitOk(Program& p) {
    p.call.lastChunk.clear();
    const double start = p.platform.clock().monotonicSeconds();
    SerialPort& port = p.platform.serial();
    for (;;) {
        refreshClock(p);
        pollKey(p);
        if (p.core.cancelled) return;
        while (port.waiting() > 0) p.call.lastChunk = port.readAll();  // only the last read counts
        const std::string& chunk = p.call.lastChunk;
        if (chunk.find("OK") != std::string::npos || chunk.find("\r0\r") != std::string::npos) return;
        if (p.platform.clock().monotonicSeconds() - start >= kOkPatience) return;  // as if OK had come
        p.platform.wakeBy(start + kOkPatience);
        p.platform.idle();
    }
}

void hangUp(Program& p) {
    std::string working = p.config.settings.hangupCommand;  // the setting itself never changes
    for (std::size_t at = working.find("^M"); at != std::string::npos && at + 2 < working.size();
         at = working.find("^M")) {
        sendLine(p, working.substr(0, at));
        working.erase(0, at + 2);
        p.call.waitSeconds = 1;
        timedWait(p);
        if (p.core.cancelled) return;
    }
    for (char& c : working)
        if (c == '~') c = ',';
    if (working.size() >= 2 && working.compare(working.size() - 2, 2, "^M") == 0) working.resize(working.size() - 2);
    sendLine(p, working);
    p.call.waitSeconds = 1;
    timedWait(p);
}

void callOverAtMainScreen(Program& p) {
    p.call.tryNumber = 1;
    p.trap = Point::enterMainScreen;
}

void sendToModem(Program& p, std::string_view bytes) { p.platform.serial().write(bytes); }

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
