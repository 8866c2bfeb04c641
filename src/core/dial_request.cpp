/*
 * Turns a pending dial request into the main screen's next step. The text is matched against the
 * list: a single entry is selected for dialing, a bare number goes to dialByHand, and several
 * matches or none leave a notice on the info line and return nullopt, so that the list is shown.
 */
#include "core/dial_request.h"

#include <string>
#include <utility>

#include "dialer/manual_dialing.h"
#include "lists/dial_match.h"
#include "platform/cp437.h"

namespace vp {

std::optional<Point> dialRequested(Program& p) {
    if (p.core.dialRequest.empty()) return std::nullopt;
    // Emptied as it is read, so a request is answered once and the next pass of the list returns
    // at the check above.
    const std::string what = std::exchange(p.core.dialRequest, {});
    const DialMatch match = matchDialTarget(p.list, what);
    switch (match.kind) {
        case DialMatch::oneEntry:
            p.core.listCursor = p.core.currentEntry = p.core.editEntry = p.core.savedEntry = match.entry;
            p.core.dialMarks.clear();
            return Point::dialSelected;
        case DialMatch::numberOnly: {
            // "+" stands for the international prefix of wherever the call starts; the dial
            // prefix of the call options gives it on lines that need one.
            std::string number = match.number;
            if (number.starts_with('+')) number.erase(0, 1);
            p.core.dialMarks.clear();
            return dialByHand(p, number);
        }
        case DialMatch::severalEntries:
            p.core.listCursor = match.entry;
            p.kit.wind.noticeOnInfo(" " + std::to_string(match.count) + " entries start with " + cp437ForDisplay(what) +
                                    "; pick one.");
            return std::nullopt;
        case DialMatch::nothing: break;
    }
    p.kit.wind.noticeOnInfo(" No entry starts with " + cp437ForDisplay(what) + ".");
    return std::nullopt;
}

}  // namespace vp
