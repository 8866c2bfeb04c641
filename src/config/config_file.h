#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "platform/files.h"

namespace vp {

constexpr const char* kConfigFileName = "vp.cnf";

// The numeric value of a text: leading blanks skipped, the decimal number that follows,
// rounded half to even; 0 when the text does not begin with a number. Throws Failure
// when the value does not fit a 16-bit integer.
std::int16_t numericValue(std::string_view text);

// The same without a throw: false, with `value` untouched, when it does not fit.
bool numericValueFits(std::string_view text, std::int16_t& value);

// How reading "vp.cnf" ended.
enum class ConfigFault {
    none,
    cannotOpen,  // the file is missing or cannot be opened; `error` says why
    readFailed,  // a line could not be read; `error` says why
    endsEarly,   // the file ends before its 27th line
    badValue,    // a number does not fit a 16-bit integer
};

// What readConfiguration tells besides the values, which it leaves in the configuration.
struct ConfigRead {
    ConfigFault fault = ConfigFault::none;
    int line = 0;   // the line (1 to 27) that failed, 0 when none did
    int error = 0;  // errno of the failed open or read, 0 when there is none
    bool failed() const { return fault != ConfigFault::none; }
};

// Reads the 27 lines into `config`, each value stored as soon as its line is read: a failure
// stops the reading with the values read so far in place and the rest as they were.
ConfigRead readConfiguration(Files& files, Configuration& config);

// Replaces "vp.cnf" whole, mode 0600 (it holds the credit-card number).
void writeConfiguration(Files& files, const Configuration& config);

}  // namespace vp
