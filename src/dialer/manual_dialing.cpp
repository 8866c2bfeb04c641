#include "dialer/manual_dialing.h"

#include <string>

#include "dialer/modem_services.h"
#include "platform/cp437.h"
#include "platform/keys.h"

namespace vp {
namespace {

// Only digits, pause signs and layout can be dialed by hand.
bool dialableByHand(const std::string& number) {
    return number.find_first_not_of(" ~0123456789-()") == std::string::npos;
}

void drawManualWindow(CallScreen p) {
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(3);
    p.console().placeMouse(11, 2);
    shade(p, 9, 25);
    p.console().hideCursor();
    w.MAKEWIND(3, cp437("@╡ Manual Dialing ╞"), 10, 2, 77, 4, 112, 12);
    w.PRNTWIND("Type a phone number.  Use ~ to pause " + std::to_string(p.config.settings.pauseSecondsNumber) +
                   " sec.  Press ENTER to dial.",
               1, 100);
}

}  // namespace

Point manualDialing(CallScreen p) {
    drawManualWindow(p);
    CallState& call = p.call;
    call.dialNumber = call.lastManualNumber;
    ui::InputKit& in = p.kit.input;
    in.BOXKEYS("", "~#*()-0123456789ABCDEFGHIJT");
    int exitKey = 0;
    in.INPTBOX("", "U", 12, 11, 60, 112, 112, call.dialNumber, exitKey, 0, 0);
    in.SHUTBOX(0);
    call.lastManualNumber = call.dialNumber;

    if (call.dialNumber.empty() || exitKey == key::esc) {
        p.kit.wind.DROPWIND(3);
        shade(p, 9, 15);
        return Point::returnToMainScreen;
    }
    if (!dialableByHand(call.dialNumber)) {
        p.console().beep();
        return Point::manualDialing;
    }
    call.callName = "Dialing";
    call.callLogName = call.dialNumber;
    call.callDescription.clear();
    call.callEntry = 0;
    return Point::dialNumberNow;
}

}  // namespace vp
