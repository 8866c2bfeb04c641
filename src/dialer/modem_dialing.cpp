#include "dialer/modem_dialing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialer/clock_line.h"
#include "dialer/dial_string.h"
#include "dialer/line_release.h"
#include "dialer/listening.h"
#include "dialer/modem_notes.h"
#include "dialer/modem_preparation.h"
#include "dialer/modem_services.h"
#include "dialer/result_codes.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr char kMark = 16;
constexpr double kMessageSeconds = 2.0;
constexpr std::uint8_t kWarningAttr = ui::colours::warning;

// Every wait while the modem is prepared and dialed listens for a caller.
constexpr WaitRules kPreparing{.ringing = true};

// Position (1-based) of the next marked entry after `after`, or 0.
int nextMark(const std::string& marks, int after) {
    std::size_t at = marks.find(kMark, static_cast<std::size_t>(after));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void writeTryLine(CallScreen p, bool zerosAsO) {
    std::string line = " Try #" + std::to_string(p.call.tryNumber) + " ";
    p.console().putText(13, 36, zerosAsO ? displayZeros(line) : line, ui::colours::window);
}

// Macros in a ring: a beep and a line on row 25 for two seconds, then back to the list.
Point refuseMacroLoop(CallScreen p) {
    p.console().beep();
    std::string line = kMacroLoopMessage;
    line.resize(80, ' ');
    p.console().putText(25, 1, line, kWarningAttr);
    const double start = p.platform.clock().monotonicSeconds();
    while (p.platform.clock().monotonicSeconds() - start < kMessageSeconds) {
        p.platform.wakeBy(start + kMessageSeconds);
        p.platform.idle();
    }
    callOverAtMainScreen(p);
    return Point::returnToMainScreen;
}

bool leaves(WaitEnd end) { return end == WaitEnd::cancelled || end == WaitEnd::ringing; }

// The reply to a line of the initialisation string; an ERROR is said below the call window.
WaitEnd awaitInitialisationOk(CallScreen p) {
    WaitEnd end = awaitOk(p, kPreparing);
    if (end == WaitEnd::answered && p.call.modemLines.lastFinal() == ModemReply::error)
        showNote(p, kInitialisationRefused);
    return end;
}

// The initialisation string, split at each "^M" from the third character on, an OK
// awaited after each line. Cancelled when ESC abandoned it, ringing when a caller came.
WaitEnd sendInitialisation(CallScreen p) {
    const std::vector<std::string> lines = initialisationParts(p.config.settings.modemInit);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        sendLine(p, lines[i]);
        if (WaitEnd end = awaitInitialisationOk(p); leaves(end)) return end;
    }
    sendLine(p, lines.back());
    WaitEnd end = waitFor(p, initialisationPause(p.config.settings), kPreparing);
    return leaves(end) ? end : awaitInitialisationOk(p);
}

// The card pause: the modem dials what it has while the user waits for the card tone.
// Any key goes on but ESC and "+", which give the call up before the card number goes out.
bool cardPause(CallScreen p) {
    sendLine(p, ";");
    p.console().putText(25, 1, vp::cp437(" Press a key when ready.              │"), ui::colours::window);
    p.console().flushKeys();
    int k = 0;
    while ((k = p.console().readKey()) == 0) {
        refreshClock(p);
        readModem(p);
        p.platform.idle();
    }
    if (k == key::esc || k == '+') return false;
    p.console().putText(25, 1, vp::cp437(" Dialing...                           │"), ui::colours::window);
    sendToModem(p, "atdt");
    return true;
}

// "ATD" and the dial mode, the number's dial characters, the end of the command. The dial
// wait it asks for; nothing when the call was given up at the card pause.
std::optional<int> sendDialCommand(CallScreen p) {
    p.call.modemLines.dropPending();  // the replies to the preparing lines decide nothing about the call
    p.platform.serial().setDialLive(true);
    sendToModem(p, "ATD" + p.config.settings.dialMode);
    p.call.dialNumber = stripIgnoredDigits(p.call.dialNumber, p.config.settings);
    DialPlan plan = dialCharacters(p.call.dialNumber, p.config.settings);
    for (std::size_t i = 0; i < plan.parts.size(); ++i) {
        if (i > 0 && !cardPause(p)) return std::nullopt;
        sendToModem(p, plan.parts[i]);
    }
    sendLine(p, p.config.options.useKeypadTones != 0 ? ";" : "");
    return plan.dialWait;
}

// ESC or a RING while the modem is prepared: a caller gets the line; ESC restarts, after
// the hang-up of a dial the last attempt left live.
std::optional<Point> leavePreparing(CallScreen p, WaitEnd end) {
    if (end == WaitEnd::ringing) return lineRinging(p);
    if (end != WaitEnd::cancelled) return std::nullopt;
    TrapScope releasing(p.trap, Point::restart);
    releaseLine(p, byTheUser());
    return Point::restart;
}

// The dial wait: ended early by ESC or "+", ENTER, a caller, or a reply that decides the call.
Point dialWait(CallScreen p, int seconds) {
    WaitEnd end = waitFor(p, seconds < 1 ? 1 : seconds, {.plusCancels = true, .decided = true, .ringing = true});
    if (end == WaitEnd::cancelled) return returnToTheMenu(p);
    if (end == WaitEnd::ringing) return lineRinging(p);
    p.call.showProgress = true;
    return Point::callProgress;
}

}  // namespace

Point dialSelected(CallScreen p) {
    DialState& state = p.state;
    int mark = nextMark(state.dialMarks, state.lastMarkDialed);
    if (mark == 0 && state.lastMarkDialed != 0) {
        state.lastMarkDialed = 0;
        mark = nextMark(state.dialMarks, 0);
    }
    state.lastMarkDialed = mark;
    if (mark != 0) state.currentEntry = mark;
    int index = state.currentEntry;
    if (index < 1 || index > p.list.entryCount) return Point::restart;  // marks of another list

    const PhoneEntry& entry = p.list.entry(index);
    CallState& call = p.call;
    call.callEntry = index;
    call.callLogName = entry.name;
    call.callName = withoutTrailingBlanks(entry.name);
    call.callDescription = withoutTrailingBlanks(entry.descriptionText());
    call.dialNumber = withoutTrailingBlanks(entry.number);
    return Point::dialNumberNow;
}

void drawCallWindow(CallScreen p) {
    ui::WindowManager& w = p.kit.wind;
    Console& con = p.console();
    shade(p, areas::belowBanner);
    con.hideCursor();
    CursorRecord cursor = con.saveCursor();
    clearStatus(p);
    con.restoreCursor(cursor);
    con.mouseHide();
    w.replaceWindow(Windows::popup, {.top = 9,
                                     .left = ui::centred,
                                     .width = 77,
                                     .rows = 6,
                                     .colour = ui::colours::window,
                                     .border = ui::borders::shadowed});
    const CallState& call = p.call;
    w.PRNTWIND(call.callName, 1, ui::centred);
    w.PRNTWIND(displayZeros(call.callDescription.empty() ? "- No Description -" : call.callDescription), 2,
               ui::centred);
    std::string number = maskedNumber(call.dialNumber, call.maskCard);
    if (number.size() > 70) number = number.substr(0, 70) + " >>";
    w.PRNTWIND(displayZeros(number), 3, ui::centred);
}

Point dialNumberNow(CallScreen p) {
    ExpandedNumber expanded = expandNumber(p.call.dialNumber, p.config.settings, p.config.macros, p.config.options);
    if (expanded.status == ExpandStatus::macroLoop) return refuseMacroLoop(p);
    p.call.dialNumber = expanded.number;
    p.call.maskCard = expanded.maskCard;
    drawCallWindow(p);
    writeTryLine(p, true);

    // A port the listener holds is the call's now, lock and all: the replies it still owes
    // are awaited with the call's own, and a ring it heard stops the dial.
    const bool ringing = p.state.listening.rings.ringing();
    const bool held = stopListening(p.state.listening) && p.platform.serial().isOpen();
    p.trap = Point::modemProblem;  // the dial's, through its tries and redials
    if (held) {
        if (!ringing) p.call.modemLines.clearRing();
    } else {
        openModemPort(p);
    }
    p.call.note.clear();
    return Point::redialNow;
}

Point redialNow(CallScreen p) {
    clearStatus(p);
    status(p, 2, "Preparing the modem...");
    if (!p.state.noHangup) {
        // ESC in the hang-up's pauses cancels too: nothing is dialed.
        WaitEnd end = hangUp(p, kPreparing);
        if (!leaves(end)) end = awaitOk(p, kPreparing);
        if (end == WaitEnd::answered) p.platform.serial().setDialLive(false);  // the last attempt's dial is over
        if (std::optional<Point> out = leavePreparing(p, end)) return *out;
    }
    sendLine(p, registersLine(p.config.settings, p.config.options));
    if (std::optional<Point> out = leavePreparing(p, awaitOk(p, kPreparing))) return *out;
    WaitEnd init = sendInitialisation(p);
    if (init == WaitEnd::ringing) return lineRinging(p);
    if (init == WaitEnd::cancelled) return Point::abandonCall;

    writeTryLine(p, false);
    clearStatus(p, 1, 43);
    status(p, 2, "Dialing...");
    std::optional<int> seconds = sendDialCommand(p);
    if (!seconds) return returnToTheMenu(p);
    return dialWait(p, *seconds);
}

// Row 24 says which device failed and why; meanwhile the port and its lock are given back,
// so another program can use the modem until ENTER. A port that still answers is hung up first.
Point modemProblem(CallScreen p) {
    SerialPort& port = p.platform.serial();
    std::string why = port.problem();
    std::string device = port.deviceName();
    releaseLine(p, atTheEnd(p));
    clearNote(p);
    p.console().beep();
    shade(p, 24, 24);
    if (!why.empty()) p.console().putText(24, 1, problemLine(device, why, 80), ui::colours::window);
    clearStatus(p);
    status(p, 1, " Modem doesn't respond to any commands. Fix and press ENTER to restart program.");
    while (p.console().readKey() != key::enter) p.platform.idle();
    return Point::restart;
}

}  // namespace vp
