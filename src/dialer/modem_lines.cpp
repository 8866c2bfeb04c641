#include "dialer/modem_lines.h"

#include <algorithm>
#include <utility>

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
        if (!outgoing_.empty()) echoes_.push_back(std::move(outgoing_));
        outgoing_.clear();
        if (echoes_.size() > kEchoesKept) echoes_.pop_front();
    }
}

void ModemLines::received(std::string_view bytes) {
    if (!bytes.empty()) heard_ = true;
    for (char c : bytes) {
        if (c != '\r' && c != '\n') {
            incoming_ += c;
            if (incoming_.size() > kLongestLine) incoming_.clear();  // noise without an end
            continue;
        }
        if (incoming_.empty()) continue;
        auto echo = std::find(echoes_.begin(), echoes_.end(), incoming_);
        if (echo != echoes_.end()) {
            echoes_.erase(echoes_.begin(), echo + 1);  // earlier lines' echoes will not come any more
        } else {
            lines_.push_back(incoming_);
            if (lines_.size() > kLinesKept) lines_.pop_front();
        }
        incoming_.clear();
    }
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
