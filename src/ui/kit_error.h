#pragma once

namespace vp::ui {

// Misuse of the window kit by a screen. The top level shows the numbered error box,
// waits for a key and ends the program (exit status 2).
struct KitError {
    int code;
};

// WINDDUMP's listing was read and dismissed: the program stops.
struct WindDumpDone {};

}  // namespace vp::ui
