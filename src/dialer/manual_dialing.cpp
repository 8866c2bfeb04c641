/*
 * Lets the user type a phone number in a popup window and loads it into the call state for
 * dialing. manualDialing runs the input box and passes its text to dialByHand, which either fills
 * the call fields and returns Point::dialNumberNow, or beeps and returns Point::manualDialing. The
 * text survives that second trip in lastManualNumber, which fills the box again.
 */
#include "dialer/manual_dialing.h"

#include <string>

#include "dialer/modem_services.h"
#include "flow/screen_layout.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

// Only digits, pause signs and layout can be dialed by hand.
bool dialableByHand(const std::string& number) {
    // "~9 (555) 123-4567" passes, "555#12" fails at the '#'. An empty string passes too, so
    // manualDialing turns empty input away first.
    return number.find_first_not_of(" ~0123456789-()") == std::string::npos;
}

void drawManualWindow(CallScreen p) {
    ui::WindowManager& w = p.kit.wind;
    p.console().placeMouse(11, 2);
    shade(p, areas::belowBanner);
    p.console().hideCursor();
    const std::string title = cp437("@╡ Manual Dialing ╞");
    w.replaceWindow(Windows::popup, {.title = title,
                                     .top = 10,
                                     .left = 2,
                                     .width = 77,
                                     .rows = 4,
                                     .colour = ui::colours::field,
                                     .border = ui::borders::shadowed});
    w.PRNTWIND("Type a phone number.  Use ~ to pause " + std::to_string(p.config.settings.pauseSecondsNumber) +
                   " sec.  Press ENTER to dial.",
               1, ui::centred);
}

}  // namespace

Point manualDialing(CallScreen p) {
    drawManualWindow(p);
    CallState& call = p.call;
    call.dialNumber = call.lastManualNumber;
    ui::InputKit& in = p.kit.input;
    in.BOXKEYS("", "~#*()-0123456789ABCDEFGHIJT");
    ui::End end = in.INPTBOX({.type = "U",
                              .row = 12,
                              .column = 11,
                              .width = 60,
                              .colour = ui::colours::field,
                              .fieldColour = ui::colours::field},
                             call.dialNumber);
    in.SHUTBOX(0);
    // Stored before the ESC test, so what the box left in dialNumber is offered again even after
    // the user backs out.
    call.lastManualNumber = call.dialNumber;

    if (call.dialNumber.empty() || end == ui::End::esc) {
        p.kit.wind.DROPWIND(Windows::popup);
        shade(p, 9, 15);
        return Point::returnToMainScreen;
    }
    return dialByHand(p, call.dialNumber);
}

Point dialByHand(CallScreen p, const std::string& number) {
    CallState& call = p.call;
    call.lastManualNumber = number;
    // manualDialing passes this very string, so the assignment can be to itself, which std::string
    // allows.
    call.dialNumber = number;
    if (!dialableByHand(number)) {
        p.console().beep();
        return Point::manualDialing;
    }
    call.callName = "Dialing";
    call.callLogName = number;
    call.callDescription.clear();
    // Entries count from 1, so 0 ties the call to none.
    call.callEntry = 0;
    return Point::dialNumberNow;
}

}  // namespace vp
