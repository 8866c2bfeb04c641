#include "dialer/call_progress.h"

#include <optional>
#include <string>

#include "dialer/clock_line.h"
#include "dialer/modem_services.h"
#include "dialer/result_codes.h"
#include "platform/keys.h"

namespace vp {
namespace {

constexpr std::size_t kRepliesKept = 100;

bool keypadTonesOn(const Program& p) { return p.config.options.useKeypadTones != 0; }

bool isKeypadKey(int k) { return (k >= '0' && k <= '9') || k == '#' || k == '*'; }

void drawProgressScreen(Program& p) {
    p.call.showProgress = false;
    clearStatus(p, 1, 38);
    status(p, 1, " Call timer: OO:OO:OO  ");
    shade(p, 17, 24, 1, 47);
    p.console().hideCursor();
    ui::WindowManager& w = p.kit.wind;
    const bool started = p.call.callStarted == 1;
    w.DROPWIND(3);
    w.MAKEWIND(3, "", keypadTonesOn(p) ? 17 : 18, 2, 42, keypadTonesOn(p) ? 6 : 4, 31, 12);
    if (started) w.COLRWIND(30);
    w.PRNTWIND("- Lift phone and press ENTER to talk.", 1, 2);
    w.PRNTWIND("- Press + or ESC to cancel.", 2, 2);
    if (!keypadTonesOn(p)) return;
    if (!started && p.config.options.useRedial == 1) w.PRNTWIND("- Press R to redial, ESC to cancel.", 2, 2);
    w.PRNTWIND("- You may send touch-tone sounds", 3, 2);
    w.PRNTWIND("  by pressing the keypad keys.", 4, 2);
}

void startCallNow(Program& p) {
    p.call.callStarted = 1;
    p.call.callStartTime = p.platform.clock().timeOfDay();
    p.call.callStartDate = p.platform.clock().date();
}

// A port that has gone away while the call is given up still ends where the cancel
// leads: resuming the poll loop would leave ESC without effect for the rest of the call.
Point cancel(Program& p) {
    if (p.call.callStarted == 1) {
        refreshCallTimer(p);  // a cancel in the pause after the first tones comes before any refresh
        p.trap = Point::endOfCall;
        if (!p.core.noHangup) hangUp(p);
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

// Redialing follows the 2-second result message at once; redialPause is kept but not waited.
Point redialDecision(Program& p) {
    if (!p.core.cancelled && p.config.options.useRedial != 0) {
        ++p.call.tryNumber;
        return Point::redialNow;
    }
    shade(p, 24, 24);
    p.kit.wind.DROPWIND(3);
    shade(p, 9, 25);
    callOverAtMainScreen(p);
    return Point::redrawMainScreen;
}

// After the result message or the redial pause: the next marked entry, or the same number.
Point afterPause(Program& p) {
    if (p.core.cancelled) return cancel(p);
    if (p.core.lastMarkDialed != 0) {
        ++p.call.tryNumber;
        return Point::dialSelected;
    }
    return redialDecision(p);
}

Point outcomeWait(Program& p, const char* message) {
    p.call.modemReplies.clear();
    clearStatus(p);
    status(p, 2, message);
    p.call.waitSeconds = 2;
    timedWait(p);
    return afterPause(p);
}

Point manualRedial(Program& p) {
    shade(p, 17, 24, 1, 47);
    clearStatus(p, 1, 38);
    status(p, 2, "Pausing before redialing...");
    p.call.modemReplies.clear();
    hangUp(p);
    p.call.waitSeconds = 2;
    timedWait(p);
    return afterPause(p);
}

// Touch tones typed after the key that opened the field; nothing when the call goes on
// on the progress screen.
std::optional<Point> keypadEntry(Program& p, int firstKey) {
    shade(p, 17, 24, 1, 47);
    ui::WindowManager& w = p.kit.wind;
    w.DROPWIND(3);
    w.MAKEWIND(3, "", 18, 5, 38, 4, 31, 12);
    w.PRNTWIND(" Press keypad keys. Then hit ENTER.", 1, 1);
    if (p.call.callStarted == 0) startCallNow(p);

    ui::InputKit& in = p.kit.input;
    in.INITINPT(1, 1, 0, 0, 1);
    in.BOXKEYS("E", "0123456789#*");
    std::string digits(1, static_cast<char>(firstKey));
    int exitKey = 0;
    in.INPTBOX("", "U", 20, 7, 34, 31, 112, digits, exitKey, 0, 0);
    in.SHUTBOX(0);  // the next entry starts from its own key, not from these digits
    if (digits.empty()) return std::nullopt;
    if (exitKey == key::esc) {
        p.trap = Point::restart;
        hangUp(p);
        return Point::restart;
    }
    sendToModem(p, keypadTonesCommand(digits));
    shade(p, 17, 24, 1, 47);
    p.call.waitSeconds = 1;
    timedWait(p);
    if (p.core.cancelled) return cancel(p);
    return std::nullopt;
}

Point talk(Program& p) {
    p.trap = Point::restart;
    if (!p.core.noHangup) hangUp(p);
    return Point::talkScreen;
}

Point decide(Program& p, CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::busy: return outcomeWait(p, "Busy!");
        case CallOutcome::noAnswer: return outcomeWait(p, "No answer.");
        case CallOutcome::noDialTone: return outcomeWait(p, "No dial tone.");
        case CallOutcome::dataConnection: return Point::abandonCall;
        case CallOutcome::none: break;
    }
    return Point::end;  // not reached
}

void readReplies(Program& p) {
    SerialPort& port = p.platform.serial();
    if (port.waiting() == 0) return;
    p.trap = Point::callProgress;  // from the first reply on, a serial failure resumes this loop
    CallState& call = p.call;
    while (port.waiting() > 0) {
        call.lastChunk = port.readAll();
        call.modemReplies += call.lastChunk;
    }
    if (call.modemReplies.size() > kRepliesKept)
        call.modemReplies.erase(0, call.modemReplies.size() - kRepliesKept);
}

// What a key does on the progress screen; nothing for keys that do nothing here.
std::optional<Point> keyAction(Program& p, int k) {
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
std::optional<Point> pollPass(Program& p) {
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
    CallOutcome outcome = decideOutcome(p.call.modemReplies, p.call.lastChunk);
    p.call.lastChunk.clear();
    if (outcome != CallOutcome::none) {
        p.call.showProgress = true;
        return decide(p, outcome);
    }
    readReplies(p);
    return std::nullopt;
}

}  // namespace

Point callProgress(Program& p) {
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

Point abandonCall(Program& p) {
    p.kit.wind.DROPWIND(3);
    // Down to row 24: the list window's shadow would otherwise keep the progress window's corner.
    shade(p, 9, 24);
    p.platform.serial().close();
    callOverAtMainScreen(p);
    return Point::returnToMainScreen;
}

}  // namespace vp
