/*
 * A modem as a state machine without input, output or a clock of its own: the caller passes in
 * bytes and the time in seconds and sends on whatever text comes back. feed gives each byte,
 * depending on state_, to the command side, which collects a line and runs it at CR, or to the
 * data side, which only watches for +++. Whatever has to wait, such as a held reply, the outcome
 * of a call or a ring, is released by step, and nextDue says when to call it. The times must come
 * from one clock that never runs backwards.
 */
#include "hayes/hayes_modem.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace hayes {

namespace {

// Characters beyond this are dropped, but not the line: the CR still ends it and the first 255 are
// run.
constexpr std::size_t kMaxLine = 255;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a number as a tone or pulse dialer would send them.
std::string dialDigits(std::string_view text) {
    // "555-0101" gives 5550101 and "T9,5550101" gives 95550101. Configured and dialed numbers both
    // pass through here, which makes them comparable.
    std::string digits;
    for (char c : text)
        if (isDigit(c) || c == '#' || c == '*') digits += c;
    return digits;
}

// Reads the decimal number at `i` (none counts as 0, as the Hayes set has it).
int number(std::string_view s, std::size_t& i) {
    // Leaves i behind the last digit used. The bound keeps value from overflowing: of "1234567"
    // six digits are read as 123456, and the 7 stays in the line, where runCommands answers it
    // with ERROR.
    int value = 0;
    while (i < s.size() && isDigit(s[i]) && value < 100000) value = value * 10 + (s[i++] - '0');
    return value;
}

}  // namespace

std::optional<Outcome> parseOutcome(std::string_view name) {
    std::string n;
    for (char c : name) n += (c == '-' || c == '_') ? ' ' : upper(c);
    if (n == "BUSY") return Outcome::busy;
    if (n == "NO CARRIER" || n == "NO ANSWER") return Outcome::noCarrier;
    if (n == "NO DIALTONE" || n == "NO DIAL TONE") return Outcome::noDialtone;
    if (n == "CONNECT" || n == "CONNECT 2400") return Outcome::connect;
    if (n == "SILENT" || n == "RING" || n == "VOICE") return Outcome::silent;
    return std::nullopt;
}

HayesModem::HayesModem(Options options) : options_(std::move(options)) { reset(); }

// Serves both the constructor and ATZ, so echo, verbose and quiet return to the options the modem
// was started with. A held reply and the deaf time are not touched.
void HayesModem::reset() {
    echo_ = options_.echo;
    verbose_ = options_.verbose;
    quiet_ = options_.quiet;
    registers_.clear();
    state_ = State::onHook;
    connected_ = false;
    dialed_.clear();
    plusCount_ = 0;
    callerId_ = false;
}

std::string HayesModem::result(Code code) const {
    if (quiet_) return "";
    // The enumerator's own number goes out, so changing its value changes what the other side
    // reads.
    if (!verbose_) return std::to_string(static_cast<int>(code)) + "\r";
    const char* word = "";
    switch (code) {
        case Code::ok: word = "OK"; break;
        case Code::connect: word = "CONNECT"; break;
        case Code::ring: word = "RING"; break;
        case Code::noCarrier: word = "NO CARRIER"; break;
        case Code::error: word = "ERROR"; break;
        case Code::noDialtone: word = "NO DIALTONE"; break;
        case Code::busy: word = "BUSY"; break;
        case Code::connect2400: word = "CONNECT 2400"; break;
    }
    return std::string("\r\n") + word + "\r\n";
}

std::string HayesModem::feed(std::string_view bytes, double now) {
    // Settles what fell due before these bytes came, so a call whose time is up reports its
    // outcome instead of being aborted below.
    std::string out = step(now);
    for (char c : bytes) {
        if (!held_.empty() || now < deafUntil_) {  // a slow modem busy with the last line
            lost_ += c;
            continue;
        }
        // Any byte while a call is being placed aborts it, as a key press does on a real modem;
        // this one then goes on as the start of the next command line.
        if (state_ == State::dialing || state_ == State::ringing) out += hangUp(result(Code::noCarrier));
        out += state_ == State::online ? dataByte(c, now) : commandByte(c, now);
    }
    return out;
}

// At most one of the three timed replies after the rings goes out per call, a held one first.
// Another that is also due waits for the next call, which nextDue asks for by naming a time
// already past.
std::string HayesModem::step(double now) {
    std::string out = ringStep(now);
    if (!held_.empty() && now >= heldUntil_) {
        deafUntil_ = now + options_.deafAfter;
        return out + std::exchange(held_, std::string());
    }
    if (state_ == State::dialing && now >= dueAt_) return out + outcomeReply(pending_);
    if (state_ == State::online && plusCount_ == 3 && now - plusAt_ >= options_.guardTime) {
        plusCount_ = 0;
        // connected_ stays true, which is what lets ATO go back to data mode.
        state_ = State::offHook;
        return out + result(Code::ok);
    }
    return out;
}

// Has to name every wait that step acts on; one left out would be served only when the caller
// happens to look again. Empty means that nothing is pending.
std::optional<double> HayesModem::nextDue() const {
    std::optional<double> due;
    auto earliest = [&due](double at) {
        if (!due || at < *due) due = at;
    };
    if (incoming_) earliest(nextRingAt_);
    if (!held_.empty()) earliest(heldUntil_);
    if (state_ == State::dialing) earliest(dueAt_);
    if (state_ == State::online && plusCount_ == 3) earliest(plusAt_ + options_.guardTime);
    return due;
}

std::string HayesModem::hangUp(std::string reply) {
    state_ = State::onHook;
    connected_ = false;
    dialed_.clear();
    return reply;
}

std::string HayesModem::outcomeReply(Outcome outcome) {
    switch (outcome) {
        case Outcome::busy: return hangUp(result(Code::busy));
        case Outcome::noCarrier: return hangUp(result(Code::noCarrier));
        case Outcome::noDialtone: return hangUp(result(Code::noDialtone));
        case Outcome::connect:
            state_ = State::online;
            connected_ = true;
            // The silence needed before +++ counts from the moment the call was due: connected at
            // 12.0 with a guard of 1, a first '+' counts from 13.0 on.
            lastByteAt_ = dueAt_;
            plusCount_ = 0;
            return result(Code::connect2400);
        case Outcome::silent: state_ = State::ringing; return "";
    }
    return "";
}

// Data mode: everything is data except "+++" framed by the guard time.
std::string HayesModem::dataByte(char c, double now) {
    double guard = options_.guardTime;
    // The first '+' needs a full guard time of silence before it, the next two less than that
    // between them. With a guard of 1 and the last data at 5.0, '+' at 6.2, 6.3 and 6.4 make
    // three, and step leaves data mode at 7.4. A fourth '+' or any other byte before then sets the
    // count back to 0.
    bool extends = c == '+' && ((plusCount_ == 0 && now - lastByteAt_ >= guard) ||
                                (plusCount_ > 0 && plusCount_ < 3 && now - plusAt_ < guard));
    plusCount_ = extends ? plusCount_ + 1 : 0;
    if (extends) plusAt_ = now;
    lastByteAt_ = now;
    return "";
}

std::string HayesModem::commandByte(char c, double now) {
    // Decided before the line runs, so the CR of ATE0 is still echoed. The echo goes out at once
    // even when the answer is held.
    std::string out = echo_ ? std::string(1, c) : "";
    if (c == '\r') {
        std::string line;
        line.swap(line_);
        std::string result = runLine(line, now);
        if (result.empty()) return out;
        if (options_.answerDelay <= 0) {
            deafUntil_ = now + options_.deafAfter;
            return out + result;
        }
        held_ = result;
        heldUntil_ = now + options_.answerDelay;
        return out;
    }
    if (c == '\b' || c == 127) {
        if (!line_.empty()) line_.pop_back();
    } else if (c != '\n' && line_.size() < kMaxLine) {
        line_ += c;
    }
    return out;
}

std::string HayesModem::runLine(const std::string& line, double now) {
    // Whatever comes before "AT" is line noise; a line without it gets no answer.
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        if (upper(line[i]) == 'A' && upper(line[i + 1]) == 'T')
            return runCommands(std::string_view(line).substr(i + 2), now);
    return "";
}

// Runs the commands from left to right and stops at the first error; those before it stay in
// force. ATE0V9 turns the echo off and then answers ERROR. D and Z take the rest of the line with
// them.
std::string HayesModem::runCommands(std::string_view s, double now) {
    std::string info;  // what S?n reads back, sent before the final result
    std::size_t i = 0;
    while (i < s.size()) {
        char c = upper(s[i++]);
        if (c == ' ') continue;
        if (c == 'D') return dial(s.substr(i), now);
        if (c == 'Z') {
            reset();
            return result(Code::ok);
        }
        if (c == '+' || c == '#') {
            if (!extendedCommand(s, i, info)) return result(Code::error);
            continue;
        }
        if (c == '&' || c == 'S') {
            bool good = c == '&' ? skipAmpersand(s, i) : registerCommand(s, i, info);
            if (!good) return result(Code::error);
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) return result(Code::error);
        // number also moves i past the value, and a letter without digits gets 0, so ATH is the
        // same as ATH0.
        std::optional<std::string> last = letterCommand(c, number(s, i), now);
        if (last) return info + *last;
    }
    return info + result(Code::ok);
}

bool HayesModem::skipAmpersand(std::string_view s, std::size_t& i) {
    if (i >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i]))) return false;
    ++i;
    number(s, i);
    return true;
}

// Sn=v sets a register, Sn? reads it back.
bool HayesModem::registerCommand(std::string_view s, std::size_t& i, std::string& info) {
    // S7 with neither '=' nor '?' after it is an error, while "S7=" without a value stores 0.
    int reg = number(s, i);
    if (i >= s.size() || (s[i] != '=' && s[i] != '?')) return false;
    if (s[i++] == '=') {
        registers_[reg] = number(s, i);
        return true;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%03d", registers_[reg]);
    info += verbose_ ? std::string("\r\n") + text + "\r\n" : std::string(text) + "\r\n";
    return true;
}

// A one-letter command with its value. Returns the line's reply when the command ends the
// line (an error, or going back online), nothing when the line goes on.
std::optional<std::string> HayesModem::letterCommand(char c, int value, double now) {
    bool flag = value == 0 || value == 1;
    switch (c) {
        case 'E':
        case 'V':
        case 'Q':
            if (!flag) return result(Code::error);
            (c == 'E' ? echo_ : c == 'V' ? verbose_ : quiet_) = value == 1;
            return std::nullopt;
        case 'H':
            if (!flag) return result(Code::error);
            if (value == 0) {
                // The reply is empty because the line goes on; runCommands sends the OK at its
                // end. connected_ is cleared, so a later ATO fails.
                hangUp("");
            } else {
                pickUp();
                state_ = State::offHook;
            }
            return std::nullopt;
        case 'O':
            if (!connected_) return result(Code::error);
            state_ = State::online;
            lastByteAt_ = now;
            plusCount_ = 0;
            return result(Code::connect2400);
        case 'A':
            pickUp();  // a voice caller sends no carrier
            return hangUp(result(Code::noCarrier));
        default: return std::nullopt;  // speaker, result sets, timing: taken and forgotten
    }
}

std::string HayesModem::dial(std::string_view rest, double now) {
    pickUp();
    std::size_t semicolon = rest.find(';');
    // Appends, so ATD9; followed by ATD5550101 is matched as 95550101; hangUp and reset empty it.
    // Without a semicolon, substr takes the whole rest.
    dialed_ += dialDigits(rest.substr(0, semicolon));
    state_ = State::offHook;
    if (semicolon != std::string_view::npos) return result(Code::ok);  // dialed; back to commands, line held
    pending_ = outcomeFor(dialed_);
    dueAt_ = now + options_.replyDelay;
    state_ = State::dialing;
    return "";
}

// The longest configured number found in what was dialed decides, so prefixes do not matter.
Outcome HayesModem::outcomeFor(const std::string& digits) const {
    Outcome chosen = options_.defaultOutcome;
    std::size_t best = 0;
    for (const auto& [number, outcome] : options_.outcomes) {
        std::string key = dialDigits(number);
        // With 0101=BUSY and 555-0101=CONNECT, dialing 9,5550101 contains both, and the 7 digits
        // beat the 4. Because the comparison is strict, a key without digits never matches and the
        // first of two equally long ones wins.
        if (key.size() > best && digits.find(key) != std::string::npos) {
            best = key.size();
            chosen = outcome;
        }
    }
    return chosen;
}

}  // namespace hayes
