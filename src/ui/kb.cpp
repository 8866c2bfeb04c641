/*
 * Polls the console for a key, idling after each empty look.
 */
#include "ui/kb.h"

namespace vp::ui {

int waitForKey(Platform& platform) {
    for (;;) {
        if (int key = platform.console().readKey()) return key;
        platform.idle();
    }
}

}  // namespace vp::ui
