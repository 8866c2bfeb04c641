#include "core/run.h"

#include <new>
#include <stdexcept>

#include "calls/end_of_call.h"
#include "calls/incoming_call.h"
#include "calls/log_viewer.h"
#include "calls/ringing_window.h"
#include "calls/talk_screen.h"
#include "config/config_dialog.h"
#include "config/macro_editor.h"
#include "core/main_screen.h"
#include "core/options_menu.h"
#include "core/problem_screens.h"
#include "core/restart.h"
#include "dialer/call_progress.h"
#include "dialer/line_release.h"
#include "dialer/manual_dialing.h"
#include "dialer/modem_dialing.h"
#include "lists/list_activities.h"
#include "platform/failure.h"
#include "ui/key_wait.h"

namespace vp {
namespace {

using Activity = Point (*)(Program&);

// An activity of a lower layer, handed the records it uses (built from the program's).
template <auto activity>
Point handed(Program& p) {
    return activity(p);
}

Activity activityFor(Point point) {
    switch (point) {
        case Point::restart: return restart;
        case Point::reloadList: return reloadList;
        case Point::loadList: return loadList;
        case Point::enterMainScreen: return enterMainScreen;
        case Point::redrawMainScreen: return redrawMainScreen;
        case Point::showList: return showList;
        case Point::returnToMainScreen: return returnToMainScreen;
        case Point::optionsMenu: return optionsMenu;
        case Point::endOfCall: return handed<endOfCall>;
        case Point::viewLog: return handed<viewLog>;
        case Point::incomingCall: return handed<incomingCall>;
        case Point::ringingWindow: return handed<ringingWindow>;
        case Point::dialSelected: return handed<dialSelected>;
        case Point::dialNumberNow: return handed<dialNumberNow>;
        case Point::redialNow: return handed<redialNow>;
        case Point::callProgress: return handed<callProgress>;
        case Point::talkScreen: return handed<talkScreen>;
        case Point::abandonCall: return handed<abandonCall>;
        case Point::manualDialing: return handed<manualDialing>;
        case Point::modemProblem: return handed<modemProblem>;
        case Point::addEntry: return handed<addEntry>;
        case Point::editEntry: return handed<editEntry>;
        case Point::removeEntries: return handed<removeEntries>;
        case Point::sortList: return handed<sortList>;
        case Point::loadListFile: return handed<loadListFile>;
        case Point::makeListFile: return handed<makeListFile>;
        case Point::configurationDialog: return handed<configurationDialog>;
        case Point::macroEditor: return handed<macroEditor>;
        case Point::exitProgram: return exitProgram;
        case Point::directoryProblem: return directoryProblem;
        case Point::memoryProblem: return memoryProblem;
        case Point::diskFullProblem: return diskFullProblem;
        case Point::notAllowedProblem: return notAllowedProblem;
        case Point::end: break;
    }
    throw std::logic_error("no activity runs at the end point");
}

bool endsOnAProblemScreen(Point trap) {
    return trap == Point::directoryProblem || trap == Point::memoryProblem || trap == Point::diskFullProblem ||
           trap == Point::notAllowedProblem;
}

// Where a failure leads: the trap in force. A trap that ends the program shows the screen
// of the failure's cause where it is known: a full disk, or an access the system refused,
// with the command that allows it. Traps that recover do what they do for any failure (the
// end of a call chooses the cause's screen itself for a failed save).
Point trapFor(Program& p, const Failure& failure) {
    if (!endsOnAProblemScreen(p.trap)) return p.trap;
    if (failure.diskFull()) return Point::diskFullProblem;
    if (!failure.notAllowed()) return p.trap;
    p.refusedFile = failure.file;
    p.refusedRead = failure.reading;
    return Point::notAllowedProblem;
}

// Misuse of the kit: its numbered box stays on the screen after a key. The line is
// given back first, not when the box is gone.
int kitErrorEnd(Program& p, int code) {
    releaseLine(p, atTheEnd(p));
    ui::showKitError(p.platform, code);
    p.console().close(true);
    return 2;
}

}  // namespace

int runProgram(Program& p, std::string_view commandLine) {
    Point next = Point::end;
    bool started = false;
    for (;;) {
        try {
            if (!started) {
                started = true;
                next = startUp(p, commandLine);
            }
            while (next != Point::end) next = activityFor(next)(p);
            return p.exitStatus;
        } catch (const Failure& failure) {
            if (p.trap == Point::end) throw;  // before any trap: the run time's own failure
            next = trapFor(p, failure);
        } catch (const std::bad_alloc&) {
            // Exhausted memory is a failure like any other: the trap in force decides.
            if (p.trap == Point::end) throw;
            next = p.trap;
        } catch (const Terminated& t) {
            // A signal, or the too-small terminal's way out: the line first, then the end.
            releaseLine(p, atTheEnd(p));
            return t.exitStatus();
        } catch (const ui::KitError& e) {
            return kitErrorEnd(p, e.code);
        } catch (const ui::WindDumpDone&) {
            p.console().close(true);
            return 2;
        }
    }
}

}  // namespace vp
