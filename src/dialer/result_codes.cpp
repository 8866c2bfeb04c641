#include "dialer/result_codes.h"

#include <limits>

namespace vp {

long leadingNumber(std::string_view text) {
    constexpr long kLargest = std::numeric_limits<long>::max();
    std::size_t i = text.find_first_not_of(" \t\n");
    long value = 0;
    for (; i != std::string_view::npos && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

CallOutcome decideOutcome(std::string_view replies, std::string_view lastChunk) {
    auto has = [replies](std::string_view word) { return replies.find(word) != std::string_view::npos; };
    long code = leadingNumber(lastChunk);
    if (has("BUSY") || code == 7) return CallOutcome::busy;
    if (has("NO CARRIER") || code == 3) return CallOutcome::noAnswer;
    if (has("NO DIALTONE") || code == 6) return CallOutcome::noDialTone;
    if (has("CONNECT") || code == 1 || code == 5 || code >= 10) return CallOutcome::dataConnection;
    return CallOutcome::none;
}

std::string keypadTonesCommand(std::string_view digits) { return "ATDT" + std::string(digits) + ";\r"; }

}  // namespace vp
