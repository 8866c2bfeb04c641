#pragma once
#include "dialer/listen_state.h"
#include "lists/list_state.h"

namespace vp {

// The list state as the dialer sees it, with the dialer's own flags of the whole run.
struct DialState : ListState {
    bool noHangup = false;   // "/H": the hang-up command is never sent
    int lastMarkDialed = 0;  // the marked entry dialed last; the next call goes on from it
    bool cancelled = false;  // ESC cut the talk hang-up short: the talk screen restarts
    ListenState listening;
};

}  // namespace vp
