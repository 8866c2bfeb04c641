#include "dialer/call_progress.h"

#include <optional>
#include <string>

#include "dialer/clock_line.h"
#include "dialer/modem_services.h"
#include "dialer/result_codes.h"
#include "platform/keys.h"
#include "ui/field_description.h"
#include "ui/window_description.h"

namespace vp {
namespace {

struct Windows {
    static constexpr int progress = 3;  // the call window's place; the keypad box takes it too
};

bool keypadTonesOn(CallScreen p) { return p.config.options.useKeypadTones != 0; }

bool isKeypadKey(int k) { return (k >= '0' && k <= '9') || k == '#' || k == '*'; }

void drawProgressScreen(CallScreen p) {
    p.call.showProgress = false;
    clearStatus(p, 1, 38);
    status(p, 1, " Call timer: OO:OO:OO  ");
    shade(p, 17, 24, 1, 47);
    p.console().hideCursor();
    ui::WindowManager& w = p.kit.wind;
    const bool started = p.call.callStarted == 1;
    w.DROPWIND(Windows::progress);
    w.MAKEWIND(Windows::progress, {.top = keypadTonesOn(p) ? 17 : 18,
                                   .left = 2,
                                   .width = 42,
                                   .rows = keypadTonesOn(p) ? 6 : 4,
                                   .colour = ui::colours::window,
                                   .border = ui::borders::shadowed});
    if (started) w.COLRWIND(ui::colours::heading);
    w.PRNTWIND("- Lift phone and press ENTER to talk.", 1, 2);
    w.PRNTWIND("- Press + or ESC to cancel.", 2, 2);
    noteSilence(p);
    if (!keypadTonesOn(p)) return;
    if (!started && p.config.options.useRedial == 1) w.PRNTWIND("- Press R to redial, ESC to cancel.", 2, 2);
    w.PRNTWIND("- You may send touch-tone sounds", 3, 2);
    w.PRNTWIND("  by pressing the keypad keys.", 4, 2);
}

void startCallNow(CallScreen p) {
    p.call.callStarted = 1;
    p.call.callStartTime = p.platform.clock().timeOfDay();
    p.call.callStartDate = p.platform.clock().date();
}

// A port that has gone away while the call is given up still ends where the cancel
// leads: resuming the poll loop would leave ESC without effect for the rest of the call.
Point cancel(CallScreen p) {
    if (p.call.callStarted == 1) {
        refreshCallTimer(p);  // a cancel in the pause after the first tones comes before any refresh
        p.trap = Point::endOfCall;
        if (!p.state.noHangup) hangUp(p);
        return Point::endOfCall;
    }
    shade(p, 17, 24, 1, 47);
    clearStatus(p, 1, 38);
    status(p, 2, "Returning to the menu...");
    p.trap = Point::restart;
    hangUp(p);
    shade(p, 9, 25);
    return Point::restart;
}

Point backToTheList(CallScreen p) {
    shade(p, 24, 24);
    p.kit.wind.DROPWIND(Windows::progress);
    shade(p, 9, 25);
    callOverAtMainScreen(p);
    return Point::redrawMainScreen;
}

Point redialDecision(CallScreen p, WaitEnd end) {
    if (end != WaitEnd::cancelled && p.config.options.useRedial != 0) {
        ++p.call.tryNumber;
        return Point::redialNow;
    }
    return backToTheList(p);
}

// After the result message or the redial pause: the next marked entry, or the same number.
Point afterPause(CallScreen p, WaitEnd end) {
    if (end == WaitEnd::cancelled) return cancel(p);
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
    return static_cast<double>(leadingNumber(p.config.settings.redialPause));
}

// The pause before the next try, `pause` seconds counted from the outcome at `since`:
// whatever the result message has not already waited, with the seconds left on row 25.
WaitEnd redialPause(CallScreen p, double since, double pause) {
    Clock& clock = p.platform.clock();
    long shown = -1;
    for (double left = pause - (clock.monotonicSeconds() - since); left > 0;
         left = pause - (clock.monotonicSeconds() - since)) {
        long seconds = static_cast<long>(left + 0.999);
        if (seconds != shown) status(p, 2, countdownText(shown = seconds));
        refreshClock(p);
        if (pollKey(p) == WaitEnd::cancelled) return WaitEnd::cancelled;
        p.platform.wakeBy(since + pause - static_cast<double>(seconds - 1));  // the next figure
        p.platform.idle();
    }
    return WaitEnd::timeUp;
}

Point outcomeWait(CallScreen p, const char* message) {
    const double since = p.platform.clock().monotonicSeconds();
    p.call.modemReplies.clear();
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
    p.call.modemReplies.clear();
    clearStatus(p);
    status(p, 2, message);
    if (timedWait(p, 2) == WaitEnd::cancelled || p.call.callStarted == 1) return cancel(p);
    hangUp(p);
    return backToTheList(p);
}

// A data connection would hold the line: the modem is called back to command mode and
// hung up before the call is dropped, whatever fails meanwhile.
Point dropDataLine(CallScreen p) {
    p.trap = Point::abandonCall;
    sendEscape(p);
    hangUp(p);
    return Point::abandonCall;
}

Point manualRedial(CallScreen p) {
    shade(p, 17, 24, 1, 47);
    clearStatus(p, 1, 38);
    status(p, 2, "Pausing before redialing...");
    p.call.modemReplies.clear();
    hangUp(p);  // ESC here only cuts the hang-up short: the pause polls afresh
    return afterPause(p, timedWait(p, 2));
}

// Touch tones typed after the key that opened the field; nothing when the call goes on
// on the progress screen.
std::optional<Point> keypadEntry(CallScreen p, int firstKey) {
    shade(p, 17, 24, 1, 47);
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(Windows::progress);
    w.MAKEWIND(Windows::progress, {.top = 18,
                                   .left = 5,
                                   .width = 38,
                                   .rows = 4,
                                   .colour = ui::colours::window,
                                   .border = ui::borders::shadowed});
    w.PRNTWIND(" Press keypad keys. Then hit ENTER.", 1, 1);
    const bool timed = p.call.callStarted == 1;
    if (!timed) startCallNow(p);
    p.trap = Point::callProgress;  // the call is timed: a port lost from now on keeps it

    ui::InputKit& in = p.kit.input;
    in.INITINPT(1, 1, 0, 0, 1);
    in.BOXKEYS("E", "0123456789#*");
    std::string digits(1, static_cast<char>(firstKey));
    int exitKey = 0;
    in.INPTBOX({.type = "U",
                .row = 20,
                .column = 7,
                .width = 34,
                .colour = ui::colours::window,
                .fieldColour = ui::colours::field},
               digits, exitKey);
    in.SHUTBOX(0);  // the next entry starts from its own key, not from these digits
    if (digits.empty()) return std::nullopt;
    if (exitKey == key::esc) {
        if (timed) {  // tones went out before: the call is on and is logged
            refreshCallTimer(p);
            p.trap = Point::endOfCall;
            hangUp(p);
            return Point::endOfCall;
        }
        p.trap = Point::restart;
        hangUp(p);
        return Point::restart;
    }
    sendToModem(p, keypadTonesCommand(digits));
    shade(p, 17, 24, 1, 47);
    if (timedWait(p, 1) == WaitEnd::cancelled) return cancel(p);
    return std::nullopt;
}

// The handset has the call: a port that fails now loses the hang-up, never the call.
// ESC in the hang-up's pauses is left for the talk screen, which then restarts.
Point talk(CallScreen p) {
    p.trap = Point::talkScreen;
    p.state.cancelled = !p.state.noHangup && hangUp(p) == WaitEnd::cancelled;
    return Point::talkScreen;
}

Point decide(CallScreen p, CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::busy: return outcomeWait(p, "Busy!");
        case CallOutcome::noAnswer: return outcomeWait(p, "No answer.");
        case CallOutcome::noDialTone: return outcomeWait(p, "No dial tone.");
        case CallOutcome::dataConnection: return dropDataLine(p);
        case CallOutcome::refused: return refusedWait(p, "Modem said ERROR: command refused.");
        case CallOutcome::blacklisted: return refusedWait(p, "Modem said BLACKLISTED: not dialed.");
        case CallOutcome::delayed: return refusedWait(p, "Modem said DELAYED: try later.");
        case CallOutcome::none: break;
    }
    return Point::end;  // not reached
}

void readReplies(CallScreen p) {
    if (p.platform.serial().waiting() == 0) return;
    p.trap = Point::callProgress;  // from the first reply on, a serial failure resumes this loop
    readModem(p);
}

// The first reply line that decides the call; what came after it belongs to this
// attempt too and is dropped with it.
CallOutcome nextOutcome(CallScreen p) {
    while (std::optional<std::string> line = p.call.modemLines.next()) {
        CallOutcome outcome = outcomeOf(readReply(*line));
        if (outcome == CallOutcome::none) continue;
        p.call.modemLines.dropPending();
        return outcome;
    }
    return CallOutcome::none;
}

// What a key does on the progress screen; nothing for keys that do nothing here.
std::optional<Point> keyAction(CallScreen p, int k) {
    if (keypadTonesOn(p) && isKeypadKey(k)) {
        std::optional<Point> next = keypadEntry(p, k);
        if (!next) drawProgressScreen(p);
        return next;
    }
    if (k == key::enter) return talk(p);
    if (k == key::esc || k == '+') return cancel(p);
    if (keypadTonesOn(p) && p.call.callStarted == 0 && p.config.options.useRedial == 1 && (k == 'R' || k == 'r'))
        return manualRedial(p);
    return std::nullopt;
}

// One pass of the poll loop; the next point when the call leaves it.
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
    if (p.call.callStarted == 1) refreshCallTimer(p);
    CallOutcome outcome = nextOutcome(p);
    p.call.lastChunk.clear();
    if (outcome != CallOutcome::none) {
        p.call.showProgress = true;
        return decide(p, outcome);
    }
    readReplies(p);
    return std::nullopt;
}

}  // namespace

Point callProgress(CallScreen p) {
    if (p.call.showProgress) {
        drawProgressScreen(p);
    } else {
        p.platform.idle();  // resumed after a serial failure: never spin on a dead port
    }
    for (;;) {
        if (std::optional<Point> next = pollPass(p)) return *next;
        p.platform.idle();
    }
}

Point abandonCall(CallScreen p) {
    p.kit.wind.DROPWIND(Windows::progress);
    // Down to row 24: the list window's shadow would otherwise keep the progress window's corner.
    shade(p, 9, 24);
    p.platform.serial().close();
    callOverAtMainScreen(p);
    return Point::returnToMainScreen;
}

}  // namespace vp
