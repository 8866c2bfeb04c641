#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dialer/call_screen.h"

namespace vp {

// What the modem's answers mean, said below the call window (rows 23 and 24) while a
// call is being placed, in the warning colour.
inline constexpr std::string_view kNoResultCodes =
    "The modem sent no result codes: put Q0 V1 (and E0 if you like) in the initialisation string.";
inline constexpr std::string_view kInitialisationRefused =
    "The modem refused the initialisation string (ERROR): check it in the configuration.";

// The note on row 24, and on row 23 first when it is too long for one row; untilReply: the
// first reply from the modem takes it away.
void showNote(CallScreen p, std::string_view text, bool untilReply = false);
void clearNote(CallScreen p);
void redrawNote(CallScreen p);  // after something was drawn over it
// The modem has sent no reply at all: what to change (or what the port knows about it).
void noteSilence(CallScreen p);

// A note cut into rows of at most `width` characters: after the last ": " that leaves the
// first row short enough, else at a blank; one row when it fits.
std::vector<std::string> noteRows(std::string_view text, std::size_t width);

// The modem problem's row-24 text (" device: reason ") in `width` columns: a long device
// path loses its middle ("...") before the reason loses anything.
std::string problemLine(std::string_view device, std::string_view problem, std::size_t width);

}  // namespace vp
