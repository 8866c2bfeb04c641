#pragma once
#include <string>

#include "config/config_screen.h"
#include "config/configuration.h"
#include "dialer/call_screen.h"
#include "dialer/call_state.h"
#include "dialer/dial_state.h"
#include "flow/point.h"
#include "flow/screen.h"
#include "lists/list_screen.h"
#include "lists/phone_list.h"
#include "platform/platform.h"
#include "ui/kit.h"

namespace vp {

// State of the main screen and the restart sequence that survives between activities:
// the list's and the dialer's state (owned by those layers) and the core's own.
struct CoreState : DialState {
    bool sampleMenuPending = false;
    bool showNumbers = false;     // the help line under the list shows numbers, not descriptions
    std::string bannerImage;      // 960 bytes of title.dat
    std::string longFileNoticed;  // the list file and size last said to be longer than the list
    // What listening brought while the list waited: a line for the info line, the window due.
    std::string listenNotice;
    bool ringingWindowDue = false;
    std::string listRead;     // the list whose file the list in memory was last read from
    std::string dialRequest;  // --dial WHAT, until the main screen first answers it
};

// The program-wide state records. The loop that runs the activities is in core/run.cpp;
// the activities live in the folders of their subsystems and see these records through the
// small structs of references their layers define (ListScreen, CallScreen, ConfigScreen).
struct Program {
    explicit Program(Platform& p) : platform(p), kit(p) {}

    Platform& platform;
    ui::Kit kit;
    CoreState core;
    PhoneList list;
    Configuration config;
    CallState call;

    // Where a Failure leads: a block's trap is a TrapScope; one that holds past its activity
    // (the main screen's, a call's) is assigned.
    Point trap = Point::end;
    int exitStatus = 0;
    // What the last failure was refused on, for the not-allowed screen's command.
    std::string refusedFile;
    bool refusedRead = false;

    Console& console() { return platform.console(); }
    Files& files() { return platform.files(); }
    std::string listFileName() const { return core.listFileName(); }
    std::string logFileName() const { return core.logFileName(); }

    // Each layer's activities are handed the records they use, taken from these.
    operator Screen() { return {platform, kit, trap}; }
    operator ConfigScreen() { return {{platform, kit, trap}, config}; }
    operator ListScreen() { return {{platform, kit, trap}, list, core}; }
    operator CallScreen() { return {{platform, kit, trap}, list, config, call, core}; }
};

}  // namespace vp
