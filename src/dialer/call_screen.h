#pragma once
#include <string>

#include "config/configuration.h"
#include "dialer/call_state.h"
#include "dialer/dial_state.h"
#include "flow/screen.h"
#include "lists/phone_list.h"

namespace vp {

// What the screens of a call work with, from dialing to the log: the list and the entry
// dialed, the settings, the call state.
struct CallScreen : Screen {
    PhoneList& list;
    Configuration& config;
    CallState& call;
    DialState& state;

    std::string listFileName() const { return state.listFileName(); }
    std::string logFileName() const { return state.logFileName(); }
};

}  // namespace vp
