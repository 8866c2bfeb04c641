#include "dialer/line_release.h"

#include "dialer/modem_notes.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "platform/failure.h"

namespace vp {
namespace {

constexpr double kEndingBudget = 3.0;  // a signal must not keep the program for long
constexpr double kAbortPatience = 1.0;

// A CR while the dial still waits for its result; the result (NO CARRIER, OK) or a second.
WaitEnd abortDial(CallScreen p, const WaitRules& rules) {
    ModemLines& lines = p.call.modemLines;
    if (lines.awaiting() == 0) return WaitEnd::answered;
    sendLine(p, "");
    WaitRules abort = rules;
    abort.answered = true;
    abort.enterEnds = false;
    WaitEnd end = waitFor(p, kAbortPatience, abort);
    lines.stopAwaiting();
    return end;
}

}  // namespace

WaitRules byTheUser() { return WaitRules{}; }

WaitRules atTheEnd(CallScreen p) { return WaitRules{.keys = false, .deadline = now(p) + kEndingBudget}; }

WaitEnd hangUpDial(CallScreen p, const WaitRules& rules) {
    SerialPort& port = p.platform.serial();
    // A port that has failed takes no command: closing it drops DTR instead.
    if (!port.isOpen() || !port.dialLive() || !port.problem().empty()) return WaitEnd::timeUp;
    WaitEnd end = abortDial(p, rules);
    if (end == WaitEnd::cancelled) return end;
    end = hangUp(p, rules);
    if (end == WaitEnd::cancelled) return end;
    end = awaitOk(p, rules);
    if (end == WaitEnd::answered) port.setDialLive(false);
    return end;
}

void releaseLine(CallScreen p, const WaitRules& rules) {
    try {
        hangUpDial(p, rules);
    } catch (const Failure&) {
        // The port went away meanwhile: closing it is all that is left.
    }
    p.platform.serial().close();
}

Point returnToTheMenu(CallScreen p) {
    shade(p, areas::callBox);
    clearStatus(p, 1, 38);
    status(p, 2, "Returning to the menu...");
    TrapScope releasing(p.trap, Point::restart);
    releaseLine(p, byTheUser());
    p.call.note.clear();
    shade(p, areas::belowBanner);
    return Point::restart;
}

Point backToTheList(CallScreen p) {
    releaseLine(p, byTheUser());
    p.call.note.clear();
    shade(p, 24, 24);
    p.kit.wind.DROPWIND(Windows::popup);
    shade(p, areas::belowBanner);
    callOverAtMainScreen(p);
    return Point::redrawMainScreen;
}

Point lineRinging(CallScreen p) {
    const double since = now(p);
    clearStatus(p, 1, 38);
    showNote(p, "The line is ringing: an incoming call.");  // longer than row 25 holds before the date
    p.trap = Point::restart;                                // until the list is back, under the main screen's
    if (p.platform.serial().dialLive()) {
        hangUpDial(p, byTheUser());
    } else {
        hangUp(p);
    }
    (void)restOfTheMessage(p, since);
    return backToTheList(p);
}

}  // namespace vp
