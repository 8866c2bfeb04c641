/*
 * Turns a modem's reply line into a ModemReply, and that into what it means for the call.
 * readReply trims the line and takes it as a numeric code if it is short and all digits, otherwise
 * looks it up among the result words; outcomeOf and isFinal then sort the result. Nothing here
 * keeps state, so the functions can be called in any order.
 */
#include "dialer/result_codes.h"

#include <limits>

namespace vp {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The word opens the line and is not the start of a longer word ("RINGING" is no RING).
bool opensWith(std::string_view line, std::string_view word) {
    // The sizes are compared before the character after the word is read, so a line that is just
    // the word is not read past its end.
    return line.substr(0, word.size()) == word && (line.size() == word.size() || !isLetter(line[word.size()]));
}

ModemReply numericReply(long code) {
    switch (code) {
        case 0: return ModemReply::ok;
        case 1: return ModemReply::connect;
        case 2: return ModemReply::ring;
        case 3: return ModemReply::noCarrier;
        case 4: return ModemReply::error;
        case 5: return ModemReply::connect;
        case 6: return ModemReply::noDialTone;
        case 7: return ModemReply::busy;
        case 8: return ModemReply::noAnswer;
        // 12 is read as a connection; 9 falls through to other.
        default: return code >= 10 ? ModemReply::connect : ModemReply::other;
    }
}

}  // namespace

long numberAfterBlanks(std::string_view text) {
    constexpr long kLargest = std::numeric_limits<long>::max();
    std::size_t i = text.find_first_not_of(" \t\n");
    long value = 0;
    for (; i != std::string_view::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        // Tested before multiplying, so the sum cannot overflow. With a largest value of
        // 2147483647, 214748364 followed by 7 still fits, while an 8 sets the largest, where
        // further digits keep it.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

ModemReply readReply(std::string_view line) {
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return ModemReply::other;
    line = line.substr(first, line.find_last_not_of(" \t") - first + 1);
    // "0" is a code, but "2400" is too long for one and goes on to the words, where it ends as
    // other.
    bool numeric = line.size() <= 3;
    for (char c : line) numeric = numeric && isDigit(c);
    if (numeric) return numericReply(numberAfterBlanks(line));
    struct Word {
        std::string_view text;
        ModemReply reply;
    };
    // The first match wins. No word here begins another, so the order is free; a longer phrase
    // such as "CONNECT X" would have to stand ahead of "CONNECT".
    static constexpr Word words[] = {
        {"OK", ModemReply::ok},
        {"CONNECT", ModemReply::connect},
        {"RING", ModemReply::ring},
        {"NO CARRIER", ModemReply::noCarrier},
        {"ERROR", ModemReply::error},
        {"NO DIALTONE", ModemReply::noDialTone},
        {"NO DIAL TONE", ModemReply::noDialTone},
        {"BUSY", ModemReply::busy},
        {"NO ANSWER", ModemReply::noAnswer},
        {"BLACKLISTED", ModemReply::blacklisted},
        {"DELAYED", ModemReply::delayed},
    };
    for (const Word& w : words)
        if (opensWith(line, w.text)) return w.reply;
    return ModemReply::other;
}

// The switch has no default, so a compiler can warn when a new ModemReply is not placed here.
CallOutcome outcomeOf(ModemReply reply) {
    switch (reply) {
        case ModemReply::busy: return CallOutcome::busy;
        case ModemReply::noCarrier:
        case ModemReply::noAnswer: return CallOutcome::noAnswer;
        case ModemReply::noDialTone: return CallOutcome::noDialTone;
        case ModemReply::connect: return CallOutcome::dataConnection;
        case ModemReply::error: return CallOutcome::refused;
        case ModemReply::blacklisted: return CallOutcome::blacklisted;
        case ModemReply::delayed: return CallOutcome::delayed;
        case ModemReply::ok:
        case ModemReply::ring:
        case ModemReply::other: return CallOutcome::none;
    }
    return CallOutcome::none;
}

// Names the exceptions, so a reply added to the enum counts as final unless it is listed here.
bool isFinal(ModemReply reply) { return reply != ModemReply::other && reply != ModemReply::ring; }

// The CR is already in it: this goes out through sendToModem, since sendLine would add a second
// one.
std::string keypadTonesCommand(std::string_view digits) { return "ATDT" + std::string(digits) + ";\r"; }

}  // namespace vp
