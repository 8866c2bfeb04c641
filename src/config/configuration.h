/*
 * The values that vp.cnf is read into and written from; built by default, the texts are empty and
 * the numbers 0.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace vp {

struct Settings {
    std::string comPort, baudRate, dialMode, fileViewer, pauseSeconds, redialPause;
    std::string creditCardNumber, creditCardPrefix, dialPrefix, modemInit, hangupCommand, ignoreDigits;
    std::int16_t comPortNumber = 0;       // derived from comPort when read
    std::int16_t pauseSecondsNumber = 0;  // derived from pauseSeconds when read
};

struct MacroTable {
    std::array<std::string, 10> text;  // A..J
    // `letter` must be 'A' to 'J', as it indexes the array directly: 'C' gives text[2].
    std::string& operator[](char letter) { return text[static_cast<size_t>(letter - 'A')]; }
    const std::string& operator[](char letter) const { return text[static_cast<size_t>(letter - 'A')]; }
};

struct CallOptions {
    // The file keeps another order: useKeypadTones comes first there and useNotes last.
    std::int16_t useRedial = 0, useNotes = 0, useKeypadTones = 0, useCreditCard = 0, useDialPrefix = 0;
};

struct Configuration {
    Settings settings;
    MacroTable macros;
    CallOptions options;
};

}  // namespace vp
