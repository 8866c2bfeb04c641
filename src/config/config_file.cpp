#include "config/config_file.h"

#include <string>

#include "config/decimal.h"
#include "platform/failure.h"

namespace vp {
namespace {

// The number form of lines 23 to 27: a blank or a minus sign, the digits, one blank.
std::string numberLine(std::int16_t value) {
    int v = value;
    return (v < 0 ? '-' : ' ') + std::to_string(v < 0 ? -v : v) + ' ';
}

// The settings in file order, lines 1 to 22; lines 23 to 27 are the switches.
template <typename Config, typename Visit>
void eachText(Config& c, Visit visit) {
    auto& s = c.settings;
    visit(s.comPort);
    visit(s.baudRate);
    visit(s.fileViewer);
    visit(s.dialMode);
    visit(s.pauseSeconds);
    visit(s.modemInit);
    visit(s.hangupCommand);
    visit(s.ignoreDigits);
    for (auto& macro : c.macros.text) visit(macro);
    visit(s.redialPause);
    visit(s.creditCardNumber);
    visit(s.creditCardPrefix);
    visit(s.dialPrefix);
}

template <typename Config, typename Visit>
void eachSwitch(Config& c, Visit visit) {
    auto& o = c.options;
    visit(o.useKeypadTones);
    visit(o.useCreditCard);
    visit(o.useDialPrefix);
    visit(o.useRedial);
    visit(o.useNotes);
}

std::string readLine(LineReader& file) {
    std::string line;
    if (!file.next(line)) throw Failure("vp.cnf ends early");
    return line;
}

}  // namespace

std::string upperCase(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return text;
}

std::int16_t numericValue(std::string_view text) {
    std::int16_t value = 0;
    if (!roundToInt16(parseDecimal(text), value)) throw Failure("number out of range");
    return value;
}

void readConfiguration(Files& files, Configuration& config) {
    auto file = files.openLines(kConfigFileName);
    auto& s = config.settings;
    // Each value is stored as soon as its line is read: a failure later keeps it.
    eachText(config, [&](std::string& value) {
        value = readLine(*file);
        if (&value == &s.comPort) s.comPortNumber = numericValue(value);
        if (&value == &s.fileViewer || &value == &s.dialMode) value = upperCase(std::move(value));
        if (&value == &s.pauseSeconds) s.pauseSecondsNumber = numericValue(value);
    });
    eachSwitch(config, [&](std::int16_t& value) { value = numericValue(readLine(*file)); });
}

void writeConfiguration(Files& files, const Configuration& config) {
    std::string bytes;
    eachText(config, [&](const std::string& value) { bytes += value + "\r\n"; });
    eachSwitch(config, [&](std::int16_t value) { bytes += numberLine(value) + "\r\n"; });
    // Owner-only from the first byte: the file holds the credit-card number.
    files.replace(kConfigFileName, bytes, 0600, true);
}

}  // namespace vp
