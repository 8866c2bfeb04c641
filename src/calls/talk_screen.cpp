#include "calls/talk_screen.h"

#include "calls/notes_editor.h"
#include "dialer/clock_line.h"
#include "dialer/modem_services.h"
#include "flow/screen_layout.h"
#include "platform/keys.h"
#include "ui/window_description.h"

namespace vp {
namespace {

void drawTalkScreen(CallScreen p) {
    clearStatus(p, 1, 43);
    status(p, 2, "Call timer: OO:OO:OO  ");
    shade(p, 17, 24, 1, 48);
    ui::WindowManager& w = p.kit.wind;
    w.replaceWindow(
        Windows::popup,
        {.top = 18, .left = 3, .width = 42, .rows = 4, .colour = ui::colours::window, .border = ui::borders::shadowed});
    if (p.config.options.useNotes == 1) w.PRNTWIND("Press F5 to take notes.", 1, ui::centred);
    w.PRNTWIND("Press + or ESC when your call is done.", 2, ui::centred);
}

bool endsTheCall(int k) { return k == key::esc || k == 'Q' || k == 'q' || k == '+'; }

}  // namespace

Point talkScreen(CallScreen p) {
    p.trap = Point::restart;  // held on through the end of the call, its notes included
    p.platform.serial().close();
    if (p.state.cancelled) return Point::restart;  // ESC during the hang-up pauses
    drawTalkScreen(p);
    CallState& call = p.call;
    if (!call.callStarted) {
        call.callStartTime = p.platform.clock().timeOfDay();
        call.callStartDate = p.platform.clock().date();
    }
    call.notesReady = 0;
    for (;;) {
        refreshClock(p);
        refreshCallTimer(p);
        int k = p.console().readKey();
        if (k == key::f(5) && p.config.options.useNotes == 1) {
            notesEditor(p, "@Type your comments and notes below.  Press F1 to go back.");
            continue;  // the clock and timer are drawn, and their next second asked for, before the wait
        }
        if (endsTheCall(k)) return Point::endOfCall;
        p.platform.idle();
    }
}

}  // namespace vp
