#include "core/watch_calls.h"

#include <algorithm>
#include <csignal>
#include <limits>
#include <memory>
#include <string>

#include "calls/incoming_calls.h"
#include "config/config_file.h"
#include "core/command_line.h"
#include "dialer/listening.h"
#include "flow/trap_scope.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "platform/exit_status.h"
#include "platform/failure.h"

namespace vp {
namespace {

// Caller ID lines come together: a short quiet after one means the report is whole.
constexpr double kReportSettles = 0.5;

// "2026-12-25 13:12:05" from the clock's "12-25-2026" and "13:12:05".
std::string isoTime(const RingingCall& call) {
    const std::string& d = call.firstRingDate;
    if (d.size() < 10) return d + " " + call.firstRingTime;
    return d.substr(6, 4) + "-" + d.substr(0, 2) + "-" + d.substr(3, 2) + " " + call.firstRingTime;
}

std::string lineFor(const RingingCall& call, const CallerShown& who) {
    std::string line = isoTime(call) + "  " + utf8FromCp437(who.shownName());
    if (!who.number.empty()) line += "  " + utf8FromCp437(who.number);
    return line;
}

// The list the callers are looked up in first; one that cannot be read is an empty one.
void readListForLookup(Program& p) {
    p.list = PhoneList{};
    try {
        std::unique_ptr<LineReader> file = p.files().openLines(p.listFileName());
        readList(*file, p.list);
    } catch (const Failure&) {}
}

// The call ringing now gets its line once its caller is known: at once for a modem without
// caller ID, when the report has settled, at the second ring, or at the end at the latest.
class CallLines {
public:
    CallLines(std::ostream& out) : out_(out) {}

    void heard(const ListenTurn& turn, const ListenState& l, double now) {
        if (turn.openWindow) {
            pending_ = true;
            dueAt_ = l.noCallerId ? now : std::numeric_limits<double>::infinity();
        }
        if (turn.update && l.rings.ringing()) {
            bool rangAgain = l.rings.call().rings > 1;
            dueAt_ = std::min(dueAt_, rangAgain ? now : now + kReportSettles);
        }
        if (turn.ended) {
            if (pending_) print(*turn.ended, turn.endedCaller);
            pending_ = false;
        } else if (pending_ && l.rings.ringing() && now >= dueAt_) {
            print(l.rings.call(), l.caller);
            pending_ = false;
        }
    }
    bool pending() const { return pending_; }
    double dueAt() const { return dueAt_; }
    bool failed() const { return !out_; }

private:
    void print(const RingingCall& call, const CallerShown& who) { out_ << lineFor(call, who) << std::endl; }

    std::ostream& out_;
    bool pending_ = false;
    double dueAt_ = 0;
};

int configurationProblem(const ConfigRead& read, std::ostream& err) {
    if (read.fault == ConfigFault::cannotOpen) {
        err << "vp: no readable " << kConfigFileName << " here: start vp once to make the settings" << std::endl;
        return kExitNoInput;
    }
    err << "vp: " << kConfigFileName << " cannot be read whole (line " << read.line
        << "): correct it in the configuration dialog" << std::endl;
    return kExitBadData;
}

int leave(Program& p, int status) {
    hangUpBeforeLeaving(p);
    p.platform.serial().close();
    return status;
}

}  // namespace

int watchCalls(Program& p, std::string_view commandTail, std::ostream& out, std::ostream& err) {
    CommandLine args = parseCommandLine(commandTail);
    p.core.currentListName = args.listName;
    p.core.noHangup = args.noHangup;
    p.core.listening.wanted = true;
    TrapScope untrapped(p.trap, Point::end);  // no screen to end on: a failure is the caller's
    if (ConfigRead read = readConfiguration(p.files(), p.config); read.failed()) return configurationProblem(read, err);
    readListForLookup(p);

    CallLines lines(out);
    std::string lastProblem;
    try {
        for (;;) {
            ListenTurn turn = listenTurn(p);
            ListenState& l = p.core.listening;
            if (turn.openWindow && l.rings.ringing()) {
                readListForLookup(p);  // the list may have changed since: the user edits it meanwhile
                l.caller = callerFor(p, l.rings.call().caller);
            }
            double now = p.platform.clock().monotonicSeconds();
            lines.heard(turn, l, now);
            if (lines.failed()) return leave(p, outputStatus(out, err));
            if (lines.pending()) p.platform.wakeBy(lines.dueAt());
            if (!turn.portProblem.empty() && turn.portProblem != lastProblem)
                err << "vp: not listening: " << turn.portProblem << "; trying again every 30 seconds" << std::endl;
            if (!turn.portProblem.empty()) lastProblem = turn.portProblem;
            if (l.stage == ListenState::Stage::listening) lastProblem.clear();
            if (turn.noCallerId) err << "vp: this modem reports no caller ID; rings are shown" << std::endl;
            if (!turn.logProblem.empty()) err << "vp: a missed call was not logged: " << turn.logProblem << std::endl;
            p.platform.idle();
        }
    } catch (const Terminated& t) {
        return leave(p, t.signal == SIGINT || t.signal == SIGTERM ? 0 : 128 + t.signal);
    }
}

}  // namespace vp
