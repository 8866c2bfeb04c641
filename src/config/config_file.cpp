#include "config/config_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/decimal.h"
#include "platform/failure.h"
#include "platform/text.h"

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

// Reads the lines one after another into the values; after a failure it reads no more.
class LineTaker {
public:
    LineTaker(LineReader& file, ConfigRead& read) : file_(file), read_(read) {}

    // The next line into `value`; false, the failure noted, when there is none.
    bool take(std::string& value) {
        if (read_.failed()) return false;
        ++read_.line;
        try {
            std::string line;
            if (file_.next(line)) {
                value = std::move(line);
                return true;
            }
            read_.fault = ConfigFault::endsEarly;
        } catch (const Failure& f) {
            read_.fault = ConfigFault::readFailed;
            read_.error = f.error;
        }
        return false;
    }

    // The numeric value of `text` into `value`; false, the failure noted, when it does not fit.
    bool number(std::string_view text, std::int16_t& value) {
        if (numericValueFits(text, value)) return true;
        read_.fault = ConfigFault::badValue;
        return false;
    }

private:
    LineReader& file_;
    ConfigRead& read_;
};

}  // namespace

bool numericValueFits(std::string_view text, std::int16_t& value) {
    std::int16_t fitted = 0;
    if (!roundToInt16(parseDecimal(text), fitted)) return false;
    value = fitted;
    return true;
}

std::int16_t numericValue(std::string_view text) {
    std::int16_t value = 0;
    if (!numericValueFits(text, value)) throw Failure("number out of range");
    return value;
}

ConfigRead readConfiguration(Files& files, Configuration& config) {
    ConfigRead read;
    std::unique_ptr<LineReader> file;
    try {
        file = files.openLines(kConfigFileName);
    } catch (const Failure& f) {
        read.fault = ConfigFault::cannotOpen;
        read.error = f.error;
        return read;
    }
    LineTaker lines(*file, read);
    auto& s = config.settings;
    // Each value is stored as soon as its line is read: a failure later keeps it.
    eachText(config, [&](std::string& value) {
        if (!lines.take(value)) return;
        if (&value == &s.comPort) lines.number(value, s.comPortNumber);
        if (&value == &s.fileViewer || &value == &s.dialMode) value = upperAscii(value);
        if (&value == &s.pauseSeconds) lines.number(value, s.pauseSecondsNumber);
    });
    std::string line;
    eachSwitch(config, [&](std::int16_t& value) {
        if (lines.take(line)) lines.number(line, value);
    });
    if (!read.failed()) read.line = 0;
    return read;
}

void writeConfiguration(Files& files, const Configuration& config) {
    std::string bytes;
    eachText(config, [&](const std::string& value) { bytes += value + "\r\n"; });
    eachSwitch(config, [&](std::int16_t value) { bytes += numberLine(value) + "\r\n"; });
    // Owner-only from the first byte: the file holds the credit-card number.
    files.replace(kConfigFileName, bytes, 0600, true);
}

}  // namespace vp
