#pragma once
#include <string>

#include "dialer/call_screen.h"

namespace vp {

// A number typed by hand, dialed under the name "Dialing".
Point manualDialing(CallScreen p);

// Dials `number` as a typed one, attached to no entry; a number holding what cannot be
// dialed by hand beeps and opens manual dialing with it in the field.
Point dialByHand(CallScreen p, const std::string& number);

}  // namespace vp
