/*
 * Connects the modem simulator to the test port through its two callbacks, one run on writes and
 * one on idle passes.
 */
#include "hayes_adapter.h"

#include <string>
#include <string_view>
#include <utility>

namespace vp::test {

void attachHayesModem(TestPlatform& platform, hayes::HayesModem& modem) {
    TestSerialPort& port = platform.port();
    port.responder = [&platform, &modem](std::string_view bytes, TestSerialPort& p) {
        p.queueReply(modem.feed(bytes, platform.now()));
    };
    port.ticker = [&modem](double now, TestSerialPort& p) {
        // Stepped even while the port is closed, so late replies do not pile up.
        std::string due = modem.step(now);
        if (!due.empty() && p.isOpen()) p.queueReply(std::move(due));
    };
}

}  // namespace vp::test
