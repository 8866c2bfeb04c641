#include "dialer/result_codes.h"

namespace vp {

long replyNumber(std::string_view chunk) {
    std::size_t i = chunk.find_first_not_of(" \t\n");
    long value = 0;
    for (; i != std::string_view::npos && i < chunk.size() && chunk[i] >= '0' && chunk[i] <= '9'; ++i)
        value = value * 10 + (chunk[i] - '0');
    return value;
}

CallOutcome decideOutcome(std::string_view replies, std::string_view lastChunk) {
    auto has = [replies](std::string_view word) { return replies.find(word) != std::string_view::npos; };
    long code = replyNumber(lastChunk);
    if (has("BUSY") || code == 7) return CallOutcome::busy;
    if (has("NO CARRIER") || code == 3) return CallOutcome::noAnswer;
    if (has("NO DIALTONE") || code == 6) return CallOutcome::noDialTone;
    if (has("CONNECT") || code == 1 || code == 5 || code >= 10) return CallOutcome::dataConnection;
    return CallOutcome::none;
}

std::string keypadTonesCommand(std::string_view digits) { return "ATDT" + std::string(digits) + ";\r"; }

}  // namespace vp
