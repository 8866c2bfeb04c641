#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "config/configuration.h"

namespace vp {

// Nested macros are finite unless they form a ring; these bound the work either way.
inline constexpr int kMaxMacroReplacements = 1000;
inline constexpr std::size_t kMaxExpandedLength = 1000;

enum class ExpandStatus {
    expanded,   // `number` holds the new dialNumber
    macroLoop,  // the macros refer to each other without end: do not dial
};

struct ExpandedNumber {
    ExpandStatus status = ExpandStatus::expanded;
    std::string number;     // prefixes and card parts added, every macro letter replaced
    bool maskCard = false;  // the card option was on: show the card number as "*"
};

// The prefix and credit-card parts the call options ask for, then every macro letter.
ExpandedNumber expandNumber(std::string_view number, const Settings& settings, const MacroTable& macros,
                            const CallOptions& options);

// Cuts every occurrence of the whole ignoreDigits text, including ones formed by a cut.
std::string stripIgnoredDigits(std::string_view number, const Settings& settings);

// What one character of the number becomes on the way to the modem.
struct DialStep {
    enum Kind { nothing, send, cardPause } kind = nothing;
    char character = 0;  // the character to send, for `send`
    int addedWait = 0;   // seconds this character adds to the dial wait
};
DialStep dialCharacter(char c, const Settings& settings);

// The whole number: the dial characters split at each card pause, and the dial wait.
struct DialPlan {
    std::vector<std::string> parts;  // parts[0] follows the dial command head; one more per card pause
    int dialWait = 0;
};
DialPlan dialCharacters(std::string_view number, const Settings& settings);

// The number as the call window and the call log show it.
std::string maskedNumber(std::string_view number, bool maskCard);

}  // namespace vp
