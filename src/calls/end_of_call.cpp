#include "calls/end_of_call.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calls/call_log.h"
#include "calls/notes_editor.h"
#include "dialer/modem_services.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "ui/attributes.h"

namespace vp {
namespace {

constexpr char kMark = 16;
constexpr std::uint8_t kWhiteOnBlue = ui::colours::window;

void takeNotes(CallScreen p) {
    if (p.config.options.useNotes != 0) {
        notesEditor(p, "@Type any notes.  Press F1 to save/end call.  Call's length was: " + p.call.callLength);
        return;
    }
    p.call.notesCount = 0;
    p.call.notesLines[0].clear();
}

LogRecord recordOf(CallScreen p) {
    const CallState& c = p.call;
    LogRecord r{c.callLogName, c.callStartDate, c.callStartTime, c.callLength, logNumber(c.dialNumber, c.maskCard), {}};
    int count = std::min(std::max(c.notesCount, 0), static_cast<int>(c.notesLines.size()));
    r.notes.assign(c.notesLines.begin(), c.notesLines.begin() + count);
    return r;
}

// The call counted on the entry it was dialed from (none for manual and incoming calls) and
// the list saved. Another program's change to the file meanwhile is kept: the call is
// counted on the entry of that name and number there, and the next mark follows it.
SaveOutcome saveList(CallScreen p) {
    const int index = p.call.callEntry;
    const bool fromEntry = index >= 1 && index <= p.list.entryCount;
    ListChange change = fromEntry ? ListChange::callCounted(p.list, index) : ListChange{};
    SaveOutcome outcome = saveListChange(p.files(), p.list, p.state, change);
    if (fromEntry && outcome == SaveOutcome::merged) {
        int at = placeOf(p.list, index, change.name, change.number);
        p.call.callEntry = at;
        if (p.state.lastMarkDialed != 0) p.state.lastMarkDialed = at;
    }
    return outcome;
}

void unmarkLastDialed(DialState& state) {
    int at = state.lastMarkDialed;
    if (at >= 1 && at <= static_cast<int>(state.dialMarks.size())) state.dialMarks[static_cast<size_t>(at - 1)] = ' ';
}

// The first call of a list creates its log with the header; later ones only append. A log
// that cannot be begun ends on the directory problem screen (or on that of its cause).
void beginLog(CallScreen p, const std::string& name) {
    if (logPresent(p.files(), name)) return;
    TrapScope beginning(p.trap, Point::directoryProblem);
    closeSerialPort(p);
    p.files().replace(name, logHeader());
}

Point appendAndSave(CallScreen p, const std::string& log) {
    closeSerialPort(p);
    p.files().append(log, logRecordText(recordOf(p)));
    closeSerialPort(p);
    Console& con = p.console();
    con.putText(25, 23, cp437("│ Saving log... │"), kWhiteOnBlue);
    con.placeCursor(1, 1);
    con.hideCursor();

    // A dialed entry gone from the changed file took its mark with it.
    if (saveList(p) != SaveOutcome::entryGone) unmarkLastDialed(p.state);
    if (p.state.dialMarks.find(kMark) != std::string::npos) return Point::dialSelected;
    return Point::restart;
}

// The log or the list could not be written: the main screen comes back without the restart
// that would have drawn the backdrop, so the call's windows are cleared away here.
void clearCallScreen(CallScreen p) { shade(p, areas::belowBanner); }

// A full disk or a refused write is named on the screen of its cause, so the user learns
// that the call went unrecorded; any other failure loses the record and the list comes back.
void leaveAfterFailedSave(CallScreen p, const Failure& failure) {
    if (failure.diskFull())
        p.trap = Point::diskFullProblem;
    else if (failure.wrongKind)  // a FIFO, a directory or a stray link where the log belongs
        p.trap = Point::directoryProblem;
    else if (failure.notAllowed() && !failure.reading)
        p.trap = Point::notAllowedProblem;
    else
        clearCallScreen(p);
}

}  // namespace

Point endOfCall(CallScreen p) {
    closeSerialPort(p);
    takeNotes(p);
    const std::string log = p.logFileName();
    closeSerialPort(p);
    beginLog(p, log);
    // Past the log's beginning a failure costs the record and the main screen comes back (a
    // full disk or a refused write names its cause first). The main screen's trap stays in
    // force after the call as well, for the next marked entry's dial.
    p.trap = Point::enterMainScreen;
    try {
        return appendAndSave(p, log);
    } catch (const Failure& failure) {
        leaveAfterFailedSave(p, failure);
        throw;
    }
}

}  // namespace vp
