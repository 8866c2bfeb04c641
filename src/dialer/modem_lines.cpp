/*
 * Cuts the modem's byte stream into reply lines and counts the final replies still owed. sent()
 * remembers each finished command as an expected echo; received() drops lines that match one and
 * gives the others to take(), which classifies and queues them for next(). Bytes may come in
 * pieces of any size, since unfinished lines wait in outgoing_ and incoming_.
 */
#include "dialer/modem_lines.h"

#include <algorithm>
#include <utility>

#include "dialer/result_codes.h"

namespace vp {
namespace {

constexpr std::size_t kEchoesKept = 8;
constexpr std::size_t kLinesKept = 64;

}  // namespace

void ModemLines::sent(std::string_view bytes) {
    for (char c : bytes) {
        if (c != '\r') {
            if (outgoing_.size() < kLongestLine) outgoing_ += c;
            continue;
        }
        // A lone CR is no command: it aborts a dial, whose reply is the dial's own.
        if (outgoing_.empty()) continue;
        echoes_.push_back(std::move(outgoing_));
        outgoing_.clear();
        if (echoes_.size() > kEchoesKept) echoes_.pop_front();
        ++awaiting_;
    }
}

void ModemLines::received(std::string_view bytes) {
    for (char c : bytes) {
        if (c != '\r' && c != '\n') {
            incoming_ += c;
            // The 257th character empties the buffer; what follows gathers as a new line.
            if (incoming_.size() > kLongestLine) incoming_.clear();  // noise without an end
            continue;
        }
        if (incoming_.empty()) continue;
        auto echo = std::find(echoes_.begin(), echoes_.end(), incoming_);
        if (echo != echoes_.end()) {
            // With A, B and C expected, hearing B removes A and B and leaves C.
            echoes_.erase(echoes_.begin(), echo + 1);  // earlier lines' echoes will not come any more
        } else {
            take(std::move(incoming_));
        }
        incoming_.clear();
    }
}

void ModemLines::take(std::string line) {
    heard_ = true;
    ModemReply reply = readReply(line);
    if (isFinal(reply)) {
        ++finals_;
        lastFinal_ = reply;
        // A final reply nobody waits for, as after stopAwaiting(), must not take the count below
        // zero.
        if (awaiting_ > 0) --awaiting_;
    }
    if (reply == ModemReply::ring) rang_ = true;
    lines_.push_back(std::move(line));
    // Only the oldest text is lost: the counters and rang_ already include it.
    if (lines_.size() > kLinesKept) lines_.pop_front();
}

std::optional<std::string> ModemLines::next() {
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void ModemLines::dropPending() { lines_.clear(); }

void ModemLines::reset() { *this = ModemLines(); }

}  // namespace vp
