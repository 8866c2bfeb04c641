#include "dialer/listening.h"

#include <algorithm>
#include <string>

#include "dialer/line_release.h"
#include "dialer/modem_preparation.h"
#include "dialer/modem_services.h"
#include "dialer/result_codes.h"
#include "platform/failure.h"

namespace vp {
namespace {

const std::string kAskVcid = "AT+VCID=1\r";
const std::string kAskCid = "AT#CID=1\r";

using Stage = ListenState::Stage;

void beginPreparing(CallScreen p, ListenState& l) {
    if (p.platform.serial().isOpen()) {
        forgetModemLines(p);
    } else {
        openModemPort(p);
    }
    l.lines = preparationLines(p.config.settings, p.config.options, p.state.noHangup);
    l.askAt = l.lines.size();
    l.lines.push_back({kAskVcid, 0, 0, true});
    l.next = 0;
    l.sent = false;
    l.stage = Stage::preparing;
}

// The caller ID commands: ERROR to AT+VCID=1 asks AT#CID=1; ERROR to that too, rings alone.
void afterCallerIdAsk(ListenState& l, ListenNews& news) {
    if (!l.refused) return;
    if (l.lines[l.next].text == kAskVcid) {
        l.lines.push_back({kAskCid, 0, 0, true});
        return;
    }
    if (!l.noCallerId) news.noCallerId = true;  // said once a run
    l.noCallerId = true;
}

// Sends the next line when its time has come, and moves on once it has been answered or
// waited for; returns when a line must wait. The waits are the ones a call keeps: the
// escape's guard time, the pause after a line, 100 ms after a final reply.
void prepare(CallScreen p, ListenState& l, ListenNews& news, double t) {
    ModemLines& replies = p.call.modemLines;
    while (l.stage == Stage::preparing) {
        const PreparationLine& line = l.lines[l.next];
        if (!l.sent) {
            double quietSince = std::max(p.call.lastSentAt, p.call.lastReadAt);
            double ready = std::max(p.call.lastFinalAt + kAfterReply, quietSince + line.quietBefore);
            if (t < ready) return p.platform.wakeBy(ready);
            sendToModem(p, line.text);
            l.sent = true;
            l.sentAt = t;
            l.answered = l.refused = false;
        }
        if (line.awaitsReply && !l.answered && replies.awaiting() == 0) {
            l.answered = true;
            l.refused = replies.lastFinal() == ModemReply::error;
        }
        double pauseEnd = l.sentAt + line.pause;
        if (t < pauseEnd) return p.platform.wakeBy(pauseEnd);
        double patienceEnd = pauseEnd + kReplyPatience;  // counted from the pause's end
        if (line.awaitsReply && !l.answered) {
            if (t < patienceEnd) return p.platform.wakeBy(patienceEnd);
            replies.stopAwaiting();  // as if OK had come, as a call takes it
        }
        if (l.next >= l.askAt) afterCallerIdAsk(l, news);
        l.sent = false;
        if (++l.next == l.lines.size()) l.stage = Stage::listening;
    }
}

// What came from the modem: the rings and the caller ID lines among the replies.
void readLines(CallScreen p, ListenState& l, ListenNews& news, double t) {
    readModem(p);
    Clock& clock = p.platform.clock();
    while (std::optional<std::string> line = p.call.modemLines.next()) {
        switch (l.rings.line(*line, t, clock.date(), clock.timeOfDay())) {
            case RingWatch::Heard::firstRing: news.firstRing = true; break;
            case RingWatch::Heard::ring: news.ring = true; break;
            case RingWatch::Heard::callerId: news.callerId = true; break;
            case RingWatch::Heard::nothing: break;
        }
    }
}

void lost(CallScreen p, ListenState& l, ListenNews& news, const Failure& failure, double t) {
    SerialPort& port = p.platform.serial();
    news.portProblem = port.problem().empty() ? std::string(failure.what()) : port.problem();
    port.close();
    // A call that was ringing is over for us: it is handed out, so it can be logged.
    if (l.rings.ringing()) news.ended = l.rings.call();
    stopListening(l);
    l.retryAt = t + kListenRetry;
}

}  // namespace

ListenNews listenPass(CallScreen p) {
    ListenNews news;
    ListenState& l = p.state.listening;
    if (!l.wanted) return news;
    const double t = now(p);
    try {
        if (l.stage != Stage::closed && !p.platform.serial().isOpen()) stopListening(l);  // a restart closed it
        if (l.stage == Stage::closed) {
            if (t < l.retryAt) {
                p.platform.wakeBy(l.retryAt);
                return news;
            }
            beginPreparing(p, l);
        }
        readLines(p, l, news, t);
        prepare(p, l, news, t);
        news.ended = l.rings.ended(t);
        if (std::optional<double> due = l.rings.deadline()) p.platform.wakeBy(*due);
    } catch (const Failure& failure) {
        lost(p, l, news, failure, t);
    }
    return news;
}

bool stopListening(ListenState& l) {
    bool held = l.stage != Stage::closed;
    l.stage = Stage::closed;
    l.retryAt = 0;
    l.rings.forget();
    l.caller = CallerShown{};
    l.windowClosed = false;
    return held;
}

void hangUpBeforeLeaving(CallScreen p) {
    if (p.state.noHangup || !p.platform.serial().isOpen()) return;
    try {
        WaitRules rules = atTheEnd(p);
        if (hangUp(p, rules) != WaitEnd::cancelled) (void)awaitOk(p, rules);
    } catch (const Failure&) {
        // Going anyway: the port is closed on the way out.
    }
}

}  // namespace vp
