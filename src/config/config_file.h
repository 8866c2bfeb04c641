#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "config/configuration.h"
#include "platform/files.h"

namespace vp {

constexpr const char* kConfigFileName = "vp.cnf";

// Letters a-z made capitals; every other byte stays as it is.
std::string upperCase(std::string text);

// The numeric value of a text: leading blanks skipped, the decimal number that follows,
// rounded half to even; 0 when the text does not begin with a number. Throws Failure
// when the value does not fit a 16-bit integer.
std::int16_t numericValue(std::string_view text);

// Reads the 27 lines into `config`. Any failure throws with the values read so far in place.
void readConfiguration(Files& files, Configuration& config);

// Replaces "vp.cnf" whole, mode 0600 (it holds the credit-card number).
void writeConfiguration(Files& files, const Configuration& config);

}  // namespace vp
