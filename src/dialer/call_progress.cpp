#include "dialer/call_progress.h"

#include <optional>
#include <string>
#include <utility>

#include "dialer/call_outcomes.h"
#include "dialer/clock_line.h"
#include "dialer/line_release.h"
#include "dialer/modem_notes.h"
#include "dialer/modem_services.h"
#include "dialer/result_codes.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "platform/keys.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

bool keypadTonesOn(CallScreen p) { return p.config.options.useKeypadTones != 0; }

bool isKeypadKey(int k) { return (k >= '0' && k <= '9') || k == '#' || k == '*'; }

void drawProgressScreen(CallScreen p) {
    p.call.showProgress = false;
    clearStatus(p, 1, 38);
    status(p, 1, " Call timer: OO:OO:OO  ");
    shade(p, areas::callBox);
    p.console().hideCursor();
    ui::WindowManager& w = p.kit.wind;
    const bool started = p.call.callStarted;
    w.replaceWindow(Windows::popup, {.top = keypadTonesOn(p) ? 17 : 18,
                                     .left = 2,
                                     .width = 42,
                                     .rows = keypadTonesOn(p) ? 6 : 4,
                                     .colour = ui::colours::window,
                                     .border = ui::borders::shadowed});
    if (started) w.COLRWIND(ui::colours::heading);
    w.PRNTWIND("- Lift phone and press ENTER to talk.", 1, 2);
    w.PRNTWIND("- Press + or ESC to cancel.", 2, 2);
    redrawNote(p);
    if (!keypadTonesOn(p)) return;
    if (!started && p.config.options.useRedial == 1) w.PRNTWIND("- Press R to redial, ESC to cancel.", 2, 2);
    w.PRNTWIND("- You may send touch-tone sounds", 3, 2);
    w.PRNTWIND("  by pressing the keypad keys.", 4, 2);
}

void startCallNow(CallScreen p) {
    p.call.callStarted = true;
    p.call.callStartTime = p.platform.clock().timeOfDay();
    p.call.callStartDate = p.platform.clock().date();
}

// Touch tones typed after the key that opened the field; nothing when the call goes on
// on the progress screen.
std::optional<Point> keypadEntry(CallScreen p, int firstKey) {
    shade(p, areas::callBox);
    ui::WindowManager& w = p.kit.wind;
    w.replaceWindow(
        Windows::popup,
        {.top = 18, .left = 5, .width = 38, .rows = 4, .colour = ui::colours::window, .border = ui::borders::shadowed});
    w.PRNTWIND(" Press keypad keys. Then hit ENTER.", 1, 1);
    const bool timed = p.call.callStarted;
    if (!timed) startCallNow(p);
    p.trap = Point::callProgress;  // the call is timed: a port lost from now on keeps it

    ui::InputKit& in = p.kit.input;
    in.INITINPT({.beepOnRefusal = true});
    in.BOXKEYS("E", "0123456789#*");
    std::string digits(1, static_cast<char>(firstKey));
    ui::End end = in.INPTBOX({.type = "U",
                              .row = 20,
                              .column = 7,
                              .width = 34,
                              .colour = ui::colours::window,
                              .fieldColour = ui::colours::field},
                             digits);
    in.SHUTBOX(0);  // the next entry starts from its own key, not from these digits
    if (digits.empty()) return std::nullopt;
    if (end == ui::End::esc) {
        if (timed) {  // tones went out before: the call is on and is logged
            refreshCallTimer(p);
            p.trap = Point::endOfCall;  // held on through the end of the call
            hangUpDial(p, byTheUser());
            return Point::endOfCall;
        }
        TrapScope releasing(p.trap, Point::restart);
        releaseLine(p, byTheUser());
        return Point::restart;
    }
    sendToModem(p, keypadTonesCommand(digits));
    shade(p, areas::callBox);
    // The modem's answer to the tones is acted on as soon as it comes.
    if (waitFor(p, 1, {.decided = true}) == WaitEnd::cancelled) return cancelCall(p);
    return std::nullopt;
}

// The handset has the call: a port that fails now loses the hang-up, never the call.
// ESC in the hang-up's pauses is left for the talk screen, which then restarts.
Point talk(CallScreen p) {
    TrapScope hangingUp(p.trap, Point::talkScreen);
    p.state.cancelled = !p.state.noHangup && hangUp(p) == WaitEnd::cancelled;
    p.platform.serial().setDialLive(false);
    return Point::talkScreen;
}

// The first reply line that decides the call, as the modem sent it; what came after it
// belongs to this attempt too and is dropped with it.
std::pair<CallOutcome, std::string> nextOutcome(CallScreen p) {
    while (std::optional<std::string> line = p.call.modemLines.next()) {
        CallOutcome outcome = outcomeOf(readReply(*line));
        if (outcome == CallOutcome::none) continue;
        p.call.modemLines.dropPending();
        return {outcome, *line};
    }
    return {CallOutcome::none, ""};
}

// What a key does on the progress screen; nothing for keys that do nothing here.
std::optional<Point> keyAction(CallScreen p, int k) {
    if (keypadTonesOn(p) && isKeypadKey(k)) {
        std::optional<Point> next = keypadEntry(p, k);
        if (!next) drawProgressScreen(p);
        return next;
    }
    if (k == key::enter) return talk(p);
    if (k == key::esc || k == '+') return cancelCall(p);
    if (keypadTonesOn(p) && !p.call.callStarted && p.config.options.useRedial == 1 && (k == 'R' || k == 'r'))
        return manualRedial(p);
    return std::nullopt;
}

// One pass of the poll loop; the next point when the call leaves it. A reply is acted on
// in the pass that reads it.
std::optional<Point> pollPass(CallScreen p) {
    // A key or an outcome may cover the progress screen (the keypad field, a message, a redial);
    // a serial failure there resumes this loop, which must then draw the screen again.
    if (int k = p.console().readKey(); k != 0) {
        p.call.showProgress = true;
        std::optional<Point> next = keyAction(p, k);
        if (next) return next;
        p.call.showProgress = false;
    }
    refreshClock(p);
    if (p.call.callStarted) refreshCallTimer(p);
    readModem(p);
    auto [outcome, reply] = nextOutcome(p);
    if (outcome == CallOutcome::none) return std::nullopt;
    p.call.showProgress = true;
    return decideCall(p, outcome, reply);
}

// A timed call whose port failed goes on with the handset: the reason is shown below
// the window, the port given up so the loop no longer asks it.
void notePortLost(CallScreen p) {
    SerialPort& port = p.platform.serial();
    if (!port.isOpen() || port.problem().empty()) return;
    showNote(p, port.problem());
    port.close();
}

}  // namespace

Point callProgress(CallScreen p) {
    if (p.call.showProgress) {
        drawProgressScreen(p);
    } else {
        p.platform.idle();  // resumed after a serial failure: never spin on a dead port
    }
    notePortLost(p);
    for (;;) {
        if (std::optional<Point> next = pollPass(p)) return *next;
        p.platform.idle();
    }
}

Point abandonCall(CallScreen p) {
    p.kit.wind.DROPWIND(Windows::popup);
    // Down to row 24: the list window's shadow would otherwise keep the progress window's corner.
    shade(p, 9, 24);
    releaseLine(p, byTheUser());
    p.call.note.clear();
    callOverAtMainScreen(p);
    return Point::returnToMainScreen;
}

}  // namespace vp
