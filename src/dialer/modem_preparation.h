#pragma once
#include <string>
#include <vector>

#include "config/configuration.h"

namespace vp {

// One line of the modem's preparation and how it is waited for, so that a preparation can
// run a pass at a time while the main screen goes on taking keys.
struct PreparationLine {
    std::string text;          // sent as it is
    double quietBefore = 0;    // the line is quiet this long before it (the escape's guard time)
    double pause = 0;          // seconds at least after it
    bool awaitsReply = false;  // then its OK or ERROR, at most kReplyPatience more
};

inline constexpr double kReplyPatience = 7.0;  // a modem that answers nothing costs this a line
inline constexpr double kEscapeGuard = 1.0;

// "AT S8=" and the pause length, then the keypad tones' timing.
std::string registersLine(const Settings& settings, const CallOptions& options);

// The hang-up command line by line, as a call sends it.
std::vector<PreparationLine> hangUpLines(const Settings& settings);

// What a call sends before it dials: the hang-up command (unless /H), the registers line,
// the initialisation string split at its "^M"s.
std::vector<PreparationLine> preparationLines(const Settings& settings, const CallOptions& options, bool noHangup);

}  // namespace vp
