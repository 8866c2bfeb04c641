#pragma once
#include <string>
#include <string_view>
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
inline constexpr double kAfterReply = 0.1;     // some modems drop what comes right after their answer
inline constexpr std::string_view kEscape = "+++";
inline constexpr double kEscapeGuard = 1.0;  // the quiet on both sides of it
inline constexpr double kHangUpPause = 1.0;  // after each line of the hang-up command

// "AT S8=" and the pause length, then the keypad tones' timing.
std::string registersLine(const Settings& settings, const CallOptions& options);

// The hang-up command's lines, split at each "^M" that has text after it; only the last
// has its "~" as commas, and a "^M" that ends it is dropped. Never empty.
std::vector<std::string> hangUpParts(std::string_view command);
// The initialisation string's lines: "~" as commas, split at each "^M" from the third
// character on, the blanks after it dropped. Never empty.
std::vector<std::string> initialisationParts(std::string_view init);
// The wait after the initialisation string's last line: 1 s above 2400 bps, else 2.
double initialisationPause(const Settings& settings);

// What a call sends before it dials: the hang-up command (unless /H), the registers line,
// the initialisation string split at its "^M"s.
std::vector<PreparationLine> preparationLines(const Settings& settings, const CallOptions& options, bool noHangup);

}  // namespace vp
