/*
 * Turns one pass of listening into what the screen has to show. The caller found for the ringing
 * call is kept in the shared listening state between passes; when the rings stop, the call is
 * looked up once more, logged as missed, and that state is cleared for the next call.
 */
#include "calls/incoming_calls.h"

#include <optional>
#include <string_view>

#include "calls/call_log.h"
#include "dialer/dial_string.h"
#include "dialer/listening.h"
#include "lists/caller_lookup.h"
#include "lists/list_file.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vp {

CallerShown callerFor(CallScreen p, const CallerId& id) {
    CallerShown who{id.name, "", "", id.shownNumber()};
    // Without a number there is nothing to search the lists for, so the network's own name and
    // number text stand.
    if (id.numberAbsence != Absence::none || id.number.empty()) return who;
    // The number an entry dials, but not the card number a card call adds after it.
    CallOptions options = p.config.options;
    options.useCreditCard = 0;
    NumberExpansion expand = [&](std::string_view number) {
        ExpandedNumber e = expandNumber(number, p.config.settings, p.config.macros, options);
        // An entry whose number does not expand is given to the search as an empty string.
        return e.status == ExpandStatus::expanded ? e.number : std::string();
    };
    std::optional<ListedCaller> found = findCaller(id.number, p.list, p.state.currentListName, p.files(), expand);
    if (!found) return who;
    const PhoneEntry& e = found->entry;
    return {withoutTrailingBlanks(e.name), found->listName, withoutTrailingBlanks(e.descriptionText()),
            withoutTrailingBlanks(e.number)};
}

namespace {

// A missed call in the list's log; what kept it out, "" when it is there.
std::string logMissedCall(CallScreen p, const RingingCall& call, const CallerShown& caller) {
    try {
        writeToLog(
            p.files(), p.logFileName(),
            missedCallRecord(caller.logName(), call.firstRingDate, call.firstRingTime, caller.number, call.rings));
    } catch (const Failure& failure) {
        // The failure becomes text for the info line, so a log that cannot be written does not end
        // the listening.
        return failure.what();
    }
    return {};
}

}  // namespace

std::string ListenTurn::infoLine() const {
    // Only one message fits, so a missed call goes before a port problem, and that before the
    // caller ID notice.
    if (ended) {
        std::string said = " Missed call: " + endedCaller.shownName();
        return logProblem.empty() ? said : said + " (not logged: " + logProblem + ")";
    }
    if (!portProblem.empty()) return " Not listening: " + portProblem + "; trying again in 30 seconds.";
    if (noCallerId) return " This modem reports no caller ID; rings are shown.";
    return {};
}

ListenTurn listenTurn(CallScreen p) {
    ListenNews news = listenPass(p);
    ListenState& l = p.state.listening;
    ListenTurn turn;
    // The lookup may go through other lists, so it runs on the first ring and when caller ID
    // arrives, not on each later ring.
    if (l.rings.ringing() && (news.firstRing || news.callerId)) l.caller = callerFor(p, l.rings.call().caller);
    turn.openWindow = news.firstRing;
    turn.update = news.ring || news.callerId;
    turn.portProblem = news.portProblem;
    turn.noCallerId = news.noCallerId;
    if (news.ended) {
        turn.ended = news.ended;
        // Looked up from the ended call's own record, not taken from l.caller, which is reset
        // below.
        turn.endedCaller = callerFor(p, news.ended->caller);
        turn.logProblem = logMissedCall(p, *news.ended, turn.endedCaller);
        l.caller = CallerShown{};
        l.windowClosed = false;
    }
    return turn;
}

}  // namespace vp
