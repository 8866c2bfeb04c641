#include "dialer/call_outcomes.h"

#include <chrono>
#include <string>

#include "dialer/clock_line.h"
#include "dialer/line_release.h"
#include "dialer/modem_notes.h"
#include "dialer/modem_services.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"

namespace vp {
namespace {

Point redialDecision(CallScreen p, WaitEnd end) {
    if (end != WaitEnd::cancelled && p.config.options.useRedial != 0) {
        ++p.call.tryNumber;
        return Point::redialNow;
    }
    return backToTheList(p);
}

// After the result message or the redial pause: the next marked entry, or the same number.
Point afterPause(CallScreen p, WaitEnd end) {
    if (end == WaitEnd::cancelled) return cancelCall(p);
    if (p.state.lastMarkDialed != 0) {
        ++p.call.tryNumber;
        return Point::dialSelected;
    }
    return redialDecision(p, end);
}

std::string countdownText(long seconds) {
    std::string text = "Next try in " + std::to_string(seconds) + (seconds == 1 ? " second..." : " seconds...");
    text.resize(35, ' ');  // over the longest message before it, short of the date
    return text;
}

double configuredRedialPause(CallScreen p) {
    return static_cast<double>(numberAfterBlanks(p.config.settings.redialPause));
}

// The pause before the next try, `pause` seconds counted from the outcome at `since`:
// whatever the result message has not already waited, with the seconds left on row 25.
// The figure is the seconds left rounded up, so it never reads 0 while the pause lasts.
WaitEnd redialPause(CallScreen p, double since, double pause) {
    long shown = -1;
    for (double left = pause - (now(p) - since); left > 0; left = pause - (now(p) - since)) {
        Countdown countdown = countdownAt(left);
        if (countdown.shown != shown) status(p, 2, countdownText(shown = countdown.shown));
        refreshClock(p);
        if (pollKey(p) == WaitEnd::cancelled) return WaitEnd::cancelled;
        readModem(p);
        p.platform.wakeBy(now(p) + countdown.nextChange);
        p.platform.idle();
    }
    return WaitEnd::timeUp;
}

Point outcomeWait(CallScreen p, const char* message) {
    const double since = now(p);
    clearStatus(p);
    status(p, 2, message);
    WaitEnd end = timedWait(p, 2);
    bool dialsAgain = p.state.lastMarkDialed != 0 || p.config.options.useRedial != 0;
    if (end != WaitEnd::cancelled && dialsAgain) end = redialPause(p, since, configuredRedialPause(p));
    return afterPause(p, end);
}

// The modem refused to dial (ERROR to the dial or the tones, a number it holds back): a
// message, the line given back, and no redial. A call already timed is logged.
Point refusedWait(CallScreen p, const char* message) {
    clearStatus(p);
    status(p, 2, message);
    if (timedWait(p, 2) == WaitEnd::cancelled || p.call.callStarted) return cancelCall(p);
    return backToTheList(p);
}

// A modem or fax took the call: it is called back to command mode and hung up, whatever
// fails meanwhile, and said so; then the number is tried again if redial is on.
Point modemAnswered(CallScreen p, std::string_view reply) {
    const double since = now(p);
    clearStatus(p, 1, 38);
    showNote(p, "A modem or fax answered (" + std::string(reply) + "): hung up.");  // longer than row 25 holds
    {
        TrapScope hangingUp(p.trap, Point::abandonCall);
        sendEscape(p);
        hangUpDial(p, byTheUser());
    }
    p.trap = Point::modemProblem;  // the call goes on to a redial, or leaves
    WaitEnd end = restOfTheMessage(p, since);
    clearNote(p);
    if (end == WaitEnd::cancelled) return cancelCall(p);
    return redialDecision(p, end);
}

}  // namespace

Countdown countdownAt(double left) {
    // Whole seconds rounded up, by the clock library: the program needs no maths library.
    long shown =
        static_cast<long>(std::chrono::ceil<std::chrono::seconds>(std::chrono::duration<double>(left)).count());
    if (shown < 1) shown = 1;
    return {shown, left - static_cast<double>(shown - 1)};
}

// A port that has gone away while the call is given up still ends where the cancel
// leads: resuming the poll loop would leave ESC without effect for the rest of the call.
Point cancelCall(CallScreen p) {
    if (!p.call.callStarted) return returnToTheMenu(p);
    refreshCallTimer(p);        // a cancel in the pause after the first tones comes before any refresh
    p.trap = Point::endOfCall;  // held on through the end of the call
    if (p.state.noHangup) {
        p.platform.serial().setDialLive(false);  // "/H": the line stays with the handset
    } else {
        hangUpDial(p, byTheUser());
    }
    return Point::endOfCall;
}

Point decideCall(CallScreen p, CallOutcome outcome, std::string_view reply) {
    switch (outcome) {
        case CallOutcome::busy: return outcomeWait(p, "Busy!");
        case CallOutcome::noAnswer: return outcomeWait(p, "No answer.");
        case CallOutcome::noDialTone: return outcomeWait(p, "No dial tone.");
        case CallOutcome::dataConnection: return modemAnswered(p, reply);
        case CallOutcome::refused: return refusedWait(p, "Modem said ERROR: command refused.");
        case CallOutcome::blacklisted: return refusedWait(p, "Modem said BLACKLISTED: not dialed.");
        case CallOutcome::delayed: return refusedWait(p, "Modem said DELAYED: try later.");
        case CallOutcome::none: break;
    }
    return Point::end;  // not reached
}

Point manualRedial(CallScreen p) {
    shade(p, areas::callBox);
    clearStatus(p, 1, 38);
    status(p, 2, "Pausing before redialing...");
    hangUpDial(p, byTheUser());  // ESC here only cuts the hang-up short: the pause polls afresh
    return afterPause(p, timedWait(p, 2));
}

}  // namespace vp
