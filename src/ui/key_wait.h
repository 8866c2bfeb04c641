// Waiting for a key, and watching for ESC during work that never waits.
#pragma once
#include "platform/platform.h"

namespace vp::ui {

// Waits for any key (polling, each pass ending in idle) and returns its code.
int waitForKey(Platform& platform);

// Watches for ESC during work that never waits, such as the sort's passes. Looking at the
// keyboard costs a system call, so it looks at most once every 10 ms of the monotonic clock
// (a person cannot tell), and at the first call, so an ESC typed ahead stops the work
// before it starts. Every other key waiting is thrown away.
class EscWatch {
public:
    explicit EscWatch(Platform& platform) : console_(platform.console()), clock_(platform.clock()) {}

    // Called as often as the work likes; true when ESC was found.
    bool pressed();

private:
    static constexpr double interval = 0.01;
    // Even the clock costs more than a step of the work: it is read once every so many calls.
    static constexpr int callsPerClockRead = 64;

    Console& console_;
    Clock& clock_;
    int calls_ = 0;
    double nextLook_ = 0;
    bool looked_ = false;
};

}  // namespace vp::ui
