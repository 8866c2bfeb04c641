/*
 * Turns the hang-up command, the register settings and the initialisation string into the ordered
 * steps that ready a modem. preparationLines joins them in that order, without the hang-up when
 * noHangup is set; each step carries its text, its timing and whether a reply is awaited.
 * hangUpParts and initialisationParts split the configured strings at "^M", each by its own rules.
 * Nothing is sent from here.
 */
#include "dialer/modem_preparation.h"

#include <string_view>

#include "dialer/result_codes.h"
#include "platform/text.h"

namespace vp {
namespace {

std::string withCommas(std::string text) {
    for (char& c : text)
        if (c == '~') c = ',';
    return text;
}

// One line of the hang-up command and its second; an escape goes alone, in its guard time.
void addHangUpLine(std::vector<PreparationLine>& lines, std::string line) {
    if (line.substr(0, kEscape.size()) == kEscape) {
        lines.push_back({std::string(kEscape), kEscapeGuard, kEscapeGuard, false});
        line.erase(0, kEscape.size());
        // A part holding just the escape adds no empty command after it.
        if (line.empty()) return;
    }
    lines.push_back({line + '\r', 0, kHangUpPause, false});
}

void addHangUp(std::vector<PreparationLine>& lines, std::string_view command) {
    for (const std::string& part : hangUpParts(command)) addHangUpLine(lines, part);
    // Earlier hang-up lines only pause; the last one also waits for its reply. hangUpParts returns
    // at least one part, so back() exists.
    lines.back().awaitsReply = true;
}

void addInitialisation(std::vector<PreparationLine>& lines, const Settings& s) {
    for (const std::string& part : initialisationParts(s.modemInit)) lines.push_back({part + '\r', 0, 0, true});
    // The pause belongs to the last line alone; the ones before it move on with their replies.
    lines.back().pause = initialisationPause(s);
}

}  // namespace

std::string registersLine(const Settings& settings, const CallOptions& options) {
    return "AT S8=" + withoutLeadingBlanks(settings.pauseSeconds) +
           (options.useKeypadTones == 0 ? " S11=70" : " S11=250");
}

std::vector<std::string> hangUpParts(std::string_view command) {
    std::vector<std::string> parts;
    std::string working(command);
    // A closing "^M" does not split, it is trimmed below: "A^MB^M" gives "A" and "B", with no
    // empty part at the end.
    for (std::size_t at = working.find("^M"); at != std::string::npos && at + 2 < working.size();
         at = working.find("^M")) {
        parts.push_back(working.substr(0, at));
        working.erase(0, at + 2);
    }
    working = withCommas(working);
    if (working.size() >= 2 && working.compare(working.size() - 2, 2, "^M") == 0) working.resize(working.size() - 2);
    parts.push_back(working);
    return parts;
}

std::vector<std::string> initialisationParts(std::string_view init) {
    std::vector<std::string> parts;
    std::string working = withCommas(std::string(init));
    // A "^M" in the first two characters ends the splitting, and the remainder stays one part.
    // "ATZ^M ATE0" gives "ATZ" and "ATE0", the blank after the break being dropped.
    for (std::size_t at = working.find("^M"); at != std::string::npos && at >= 2; at = working.find("^M")) {
        parts.push_back(working.substr(0, at));
        working = withoutLeadingBlanks(working.substr(at + 2));
    }
    parts.push_back(working);
    return parts;
}

// 9600 gives 1 second; 2400 itself still gives 2.
double initialisationPause(const Settings& settings) { return numberAfterBlanks(settings.baudRate) > 2400 ? 1.0 : 2.0; }

std::vector<PreparationLine> preparationLines(const Settings& settings, const CallOptions& options, bool noHangup) {
    std::vector<PreparationLine> lines;
    if (!noHangup) addHangUp(lines, settings.hangupCommand);
    lines.push_back({registersLine(settings, options) + '\r', 0, 0, true});
    addInitialisation(lines, settings);
    return lines;
}

}  // namespace vp
