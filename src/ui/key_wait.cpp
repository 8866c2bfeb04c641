/*
 * Polls the console, either until a key comes or, for ESC, at a limited rate within running work.
 */
#include "ui/key_wait.h"

#include "platform/keys.h"

namespace vp::ui {

int waitForKey(Platform& platform) {
    for (;;) {
        if (int key = platform.console().readKey()) return key;
        platform.idle();
    }
}

bool EscWatch::pressed() {
    // The count starts at 0, so calls 1, 65 and 129 go on to the clock.
    if (calls_++ % callsPerClockRead != 0) return false;
    double now = clock_.monotonicSeconds();
    if (looked_ && now < nextLook_) return false;
    looked_ = true;
    nextLook_ = now + interval;
    for (int key = console_.readKey(); key != 0; key = console_.readKey())
        if (key == key::esc) return true;
    return false;
}

}  // namespace vp::ui
