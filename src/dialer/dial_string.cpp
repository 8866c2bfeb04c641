/*
 * Turns a stored number into the characters for the modem and into the form shown on screen.
 * expandNumber adds the prefix and card parts first and replaces macro letters afterwards, so
 * letters inside those parts are expanded too. The bar it puts before the card number is where
 * dialCharacters splits the number and where maskedNumber starts hiding it. Nothing here keeps
 * state between calls.
 */
#include "dialer/dial_string.h"

namespace vp {

namespace {

constexpr char kCardPause = '|';

std::string withPrefixes(std::string_view number, const Settings& s, const CallOptions& o) {
    std::string n(number);
    if (o.useCreditCard == 0 && o.useDialPrefix == 1) return s.dialPrefix + n;
    if (o.useCreditCard == 1 && o.useDialPrefix == 1)
        return s.dialPrefix + s.creditCardPrefix + n + kCardPause + s.creditCardNumber;
    if (o.useCreditCard == 1 && o.useDialPrefix == 0) return s.creditCardPrefix + n + kCardPause + s.creditCardNumber;
    return n;  // both off, or a switch holding neither 0 nor 1
}

// The leftmost occurrence of the lowest macro letter present, or npos.
std::size_t nextMacroLetter(const std::string& text) {
    // Capitals A to J only; a lower-case letter is left as it is.
    for (char letter = 'A'; letter <= 'J'; ++letter) {
        std::size_t at = text.find(letter);
        if (at != std::string::npos) return at;
    }
    return std::string::npos;
}

}  // namespace

ExpandedNumber expandNumber(std::string_view number, const Settings& settings, const MacroTable& macros,
                            const CallOptions& options) {
    ExpandedNumber result;
    result.maskCard = options.useCreditCard == 1;
    result.number = withPrefixes(number, settings, options);
    // Each round rescans the whole text, so macros may contain macros: with A = "B" and B = "12",
    // "A5" becomes "B5" and then "125". The limits are checked only while a letter remains, and on
    // macroLoop the number is left partly expanded.
    for (int replacements = 0;; ++replacements) {
        std::size_t at = nextMacroLetter(result.number);
        if (at == std::string::npos) return result;
        if (replacements == kMaxMacroReplacements || result.number.size() > kMaxExpandedLength) {
            result.status = ExpandStatus::macroLoop;
            return result;
        }
        result.number.replace(at, 1, macros[result.number[at]]);
    }
}

std::string stripIgnoredDigits(std::string_view number, const Settings& settings) {
    std::string text(number);
    const std::string& cut = settings.ignoreDigits;
    // An empty text is found at position 0 forever, so the loop below would never end.
    if (cut.empty()) return text;
    // Searching from the start again catches matches formed by a cut: with "12" ignored, "1122"
    // becomes "12" and then nothing.
    for (std::size_t at = text.find(cut); at != std::string::npos; at = text.find(cut)) text.erase(at, cut.size());
    return text;
}

DialStep dialCharacter(char c, const Settings& settings) {
    switch (c) {
        case '-':
        case ' ':
        case '(':
        case ')': return {};
        case '~': return {DialStep::send, ',', settings.pauseSecondsNumber};
        case kCardPause: return {DialStep::cardPause, 0, 0};
        default: return {DialStep::send, c, 0};
    }
}

DialPlan dialCharacters(std::string_view number, const Settings& settings) {
    DialPlan plan;
    // There is a part from the beginning, so back() is valid and parts[0] exists even for an empty
    // number.
    plan.parts.emplace_back();
    for (char c : number) {
        DialStep step = dialCharacter(c, settings);
        plan.dialWait += step.addedWait;
        if (step.kind == DialStep::send) plan.parts.back() += step.character;
        if (step.kind == DialStep::cardPause) plan.parts.emplace_back();
    }
    // With a pause of 2 seconds, "555-0143~|12" gives the parts "5550143," and "12" and a wait of
    // 2 + 3 = 5, or 12 in mode "P".
    plan.dialWait += 3;
    if (settings.dialMode == "P") plan.dialWait += 7;
    return plan;
}

std::string maskedNumber(std::string_view number, bool maskCard) {
    std::string shown(number);
    // The last bar counts, so bars earlier in the number hide nothing: "5550143|1234" is shown as
    // "5550143|****".
    std::size_t bar = shown.rfind(kCardPause);
    if (!maskCard || bar == std::string::npos) return shown;
    for (std::size_t i = bar + 1; i < shown.size(); ++i) shown[i] = '*';
    return shown;
}

}  // namespace vp
