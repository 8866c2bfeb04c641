#pragma once
#include <string_view>

#include "dialer/call_screen.h"

namespace vp {

// The 21 note lines of the call over the whole screen; puts the screen back as it was.
// Reopened during the same call it keeps the text and starts on the line left last.
void notesEditor(CallScreen p, std::string_view title);

}  // namespace vp
