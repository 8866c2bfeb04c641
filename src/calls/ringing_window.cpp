/*
 * Runs the pop-up for a call that is ringing in, as a loop that ends by naming the next Point.
 * Each round reads a key first and then gives the listening its turn through listenTurn, which
 * reports whether the call has ended and whether there is something to redraw. The caller and the
 * rings live in p.state.listening and are read from there at each redraw. ENTER moves the caller
 * into CallState and stops the listening; ESC closes just the window and does not stop it.
 */
#include "calls/ringing_window.h"

#include <string>

#include "calls/call_log.h"
#include "calls/incoming_calls.h"
#include "dialer/clock_line.h"
#include "dialer/listening.h"
#include "dialer/modem_dialing.h"
#include "flow/screen_layout.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr int kRows = 8;
// Leaves two blanks on each side of the 64 columns inside the border.
constexpr std::size_t kTextWidth = 60;

std::string fitted(std::string text) { return text.size() > kTextWidth ? text.substr(0, kTextWidth) : text; }

std::string ringsText(const RingingCall& call) {
    std::string at = clockLineText(call.firstRingTime);
    return "Rang " + timesRung(call.rings) + " since " + displayZeros(withoutLeadingBlanks(at));
}

void makeWindow(CallScreen p) {
    ui::WindowManager& w = p.kit.wind;
    w.MAKEWIND(Windows::popup, {.top = 10,
                                .left = ui::centred,
                                .width = 66,
                                .rows = kRows,
                                .colour = ui::colours::window,
                                .border = ui::borders::shadowed});
    w.COLRWIND(ui::colours::heading);
    w.PRNTWIND("Incoming call", 1, ui::centred);
    w.COLRWIND(ui::colours::window);
    w.allowBorderWrite();
    // Row 7 is the bottom border of the 8-row window, hence allowBorderWrite before it.
    w.PRNTWIND(" ENTER=answered here   ESC=close ", kRows - 1, ui::centred);
}

// The caller and the rings, as they are now.
void writeCaller(CallScreen p) {
    ui::WindowManager& w = p.kit.wind;
    const ListenState& l = p.state.listening;
    const std::string blank(kTextWidth + 4, ' ');
    // All four rows are blanked first: a shorter name or number would leave the end of the old one
    // standing, and row 6 is not rewritten once nothing is ringing.
    for (int row = 3; row <= 6; ++row) w.PRNTWIND(blank, row, 1);
    w.PRNTWIND(fitted(l.caller.shownName()), 3, ui::centred);
    w.PRNTWIND(fitted(displayZeros(l.caller.description)), 4, ui::centred);
    w.PRNTWIND(fitted(displayZeros(l.caller.number)), 5, ui::centred);
    if (l.rings.ringing()) w.PRNTWIND(ringsText(l.rings.call()), 6, ui::centred);
}

void closeWindow(CallScreen p) { p.kit.wind.SHUTWIND(Windows::popup, 1); }

// Answered on the telephone: timed at once, as the call timer of the options menu does,
// with the caller in the call window and in the log.
Point answeredHere(CallScreen p) {
    ListenState& l = p.state.listening;
    // A copy, taken before stopListening is handed the state it lives in, so the lines below do
    // not depend on what that call leaves there.
    const CallerShown who = l.caller;
    stopListening(l);
    CallState& c = p.call;
    c.callName = who.name.empty() ? who.shownName() : who.name;
    c.callDescription = who.description;
    c.dialNumber = who.number.empty() ? "Incoming call" : who.number;  // the log says "Unknown" then
    c.callLogName = who.logName();
    c.callEntry = 0;  // no entry's count changes
    c.maskCard = false;
    drawCallWindow(p);
    return Point::talkScreen;
}

}  // namespace

Point ringingWindow(CallScreen p) {
    makeWindow(p);
    writeCaller(p);
    for (;;) {
        int k = p.console().readKey();
        // The window stays open on this way out; talkScreen puts its own into Windows::popup.
        if (k == key::enter) return answeredHere(p);
        if (k == key::esc) {
            closeWindow(p);
            p.state.listening.windowClosed = true;
            return Point::showList;
        }
        ListenTurn turn = listenTurn(p);
        std::string notice = turn.infoLine();
        if (!notice.empty()) p.kit.wind.noticeOnInfo(notice);  // on the list, when it is back
        if (turn.ended) {
            closeWindow(p);
            return Point::showList;
        }
        if (turn.update) writeCaller(p);
        p.platform.idle();
    }
}

}  // namespace vp
