#pragma once
#include "dialer/call_screen.h"
#include "dialer/modem_services.h"

namespace vp {

// Every way out of a call gives the telephone line back the same way.

// As the cancel does it: ESC cuts the pauses short.
WaitRules byTheUser();
// As the program ends (a signal, a problem screen): no keys, three seconds in all.
WaitRules atTheEnd(CallScreen p);

// Ends a live dial: while the dial still waits for its result a CR, which aborts a dial
// on any Hayes modem, and its reply or a second; then the hang-up command and its OK. The
// dial is over once the modem answered; with no live dial nothing is sent.
WaitEnd hangUpDial(CallScreen p, const WaitRules& rules);
// hangUpDial, then the port and its lock are given back, so another program may use the
// modem. A port that fails on the way is closed all the same: DTR drops while the dial is live.
void releaseLine(CallScreen p, const WaitRules& rules);

// The call given up before it started: "Returning to the menu...", the line given back, restart.
Point returnToTheMenu(CallScreen p);
// The call window goes and the list comes back with the line given back.
Point backToTheList(CallScreen p);
// A RING while the call was being placed: nothing is dialed into a ringing line.
Point lineRinging(CallScreen p);

}  // namespace vp
