// The modem's side of a call coming in: RING after RING, caller ID reports once they are
// turned on, and the commands that turn them on.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "hayes/hayes_modem.h"

namespace hayes {
namespace {

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// One item of the network's multiple-data message: type, length, value.
std::string item(char type, const std::string& value) {
    return std::string(1, type) + static_cast<char>(value.size()) + value;
}

}  // namespace

std::string hexText(std::string_view bytes) {
    std::string out;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        out += pair;
    }
    return out;
}

std::string networkMessage(const IncomingCall& call) {
    std::string items = item('\x01', call.date + call.time);
    if (call.number == "P" || call.number == "O")
        items += item('\x04', call.number);
    else if (!call.number.empty())
        items += item('\x02', call.number);
    if (!call.name.empty()) items += item('\x07', call.name);
    std::string message = "\x80" + std::string(1, static_cast<char>(items.size())) + items;
    unsigned sum = 0;
    for (unsigned char c : message) sum += c;
    return message + static_cast<char>((256 - sum % 256) % 256);
}

void HayesModem::ring(const IncomingCall& call, double now) {
    incoming_ = call;
    ringsSent_ = 0;
    nextRingAt_ = now;
}

std::string HayesModem::ringStep(double now) {
    if (!incoming_ || now < nextRingAt_) return "";
    // A network that sends no caller ID gives the modem nothing to report.
    const bool sent = !incoming_->number.empty() || !incoming_->name.empty();
    const bool first = ringsSent_ == 0, report = first && callerId_ && sent;
    std::string out;
    if (report && incoming_->callerIdFirst) out += callerIdReport();
    out += result(Code::ring);
    if (report && !incoming_->callerIdFirst) out += callerIdReport();
    nextRingAt_ += incoming_->every;
    if (++ringsSent_ >= incoming_->rings) incoming_.reset();
    return out;
}

std::string HayesModem::callerIdReport() const {
    const IncomingCall& call = *incoming_;
    if (options_.callerIdLayout == CallerIdLayout::mesg) return "\r\nMESG = " + hexText(networkMessage(call)) + "\r\n";
    const std::string equals = options_.callerIdLayout == CallerIdLayout::spaced ? " = " : "=";
    std::string out = "\r\nDATE" + equals + call.date + "\r\nTIME" + equals + call.time + "\r\n";
    if (!call.number.empty()) out += "NMBR" + equals + call.number + "\r\n";
    if (!call.name.empty()) out += "NAME" + equals + call.name + "\r\n";
    return out;
}

// "+VCID=n" or "#CID=n" (n 0 to 2), "...?" reads it back, "...=?" the values it takes.
// False for a command this modem does not know.
bool HayesModem::extendedCommand(std::string_view s, std::size_t& i, std::string& info) {
    const char prefix = s[i - 1];
    std::string name;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) name += upper(s[i++]);
    const bool known = (prefix == '+' && name == "VCID" && options_.callerIdCommand == CallerIdCommand::vcid) ||
                       (prefix == '#' && name == "CID" && options_.callerIdCommand == CallerIdCommand::cid);
    if (!known || i >= s.size()) return false;
    std::string shown;
    if (s.substr(i, 2) == "=?") {
        i += 2;
        shown = "(0-2)";
    } else if (s[i] == '?') {
        ++i;
        shown = callerId_ ? "1" : "0";
    } else if (s[i] == '=' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '2') {
        callerId_ = s[i + 1] != '0';
        i += 2;
    } else {
        return false;
    }
    if (!shown.empty()) info += verbose_ ? "\r\n" + shown + "\r\n" : shown + "\r\n";
    if (i < s.size() && s[i] == ';') ++i;
    return true;
}

}  // namespace hayes
