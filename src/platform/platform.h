#pragma once
#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/serial_port.h"

namespace vp {

// Hands out the operating-system services; the real one lives in platform/real/,
// the test one in tests/support/.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Console& console() = 0;
    virtual Clock& clock() = 0;
    virtual SerialPort& serial() = 0;
    virtual Files& files() = 0;
    virtual Processes& processes() = 0;

    // Where read-only data files (title.dat) are looked for after the current directory.
    virtual std::vector<std::string> dataDirectories() const { return {}; }

    // Ends every pass of every polling loop: draws what changed, then sleeps until a key,
    // a mouse event, a modem byte, a signal or the earliest moment asked for with wakeBy()
    // since the last idle(). A loop that must act at a given time asks for it on every
    // pass. Throws Terminated once after SIGTERM, SIGHUP, SIGINT or another ending signal
    // (or the too-small terminal's way out); from then on it only waits, so the line can
    // be given back. Suspends the program on Ctrl-Z or SIGTSTP (not while a dial is live)
    // and draws everything again after SIGCONT.
    virtual void idle() = 0;

    // The next idle() returns by this moment of the monotonic clock (seconds) at the latest.
    void wakeBy(double monotonicDeadline) {
        if (monotonicDeadline < wakeBy_) wakeBy_ = monotonicDeadline;
    }
    // The next idle() returns when the time of day reaches its next whole second.
    void wakeOnNextSecond() {
        Clock& c = clock();
        // A little past the second, so the clock has surely turned when we look.
        wakeBy(c.monotonicSeconds() + (1002 - c.now().millisecond) / 1000.0);
    }

protected:
    // The deadline idle() is to keep, infinity when none; forgets it for the next pass.
    double takeWakeDeadline() {
        double d = wakeBy_;
        wakeBy_ = std::numeric_limits<double>::infinity();
        return d;
    }

private:
    double wakeBy_ = std::numeric_limits<double>::infinity();
};

}  // namespace vp
