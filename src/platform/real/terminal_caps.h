#pragma once
#include <string>

// Capability strings of the terminal in use, written as the terminal library prescribes:
// each goes through its padding rules (tputs), so the delays of vt100-class descriptions
// ("$<5>") are honoured or dropped and never shown as text.
namespace vp::term {

// The string capability `name`, padding processed; empty when the terminal has none.
std::string padded(const char* name);
// A capability already expanded with its parameters (tiparm), padding processed.
std::string paddedText(const std::string& expanded);
// The string capability unprocessed, for expanding with tiparm first; empty when none.
std::string rawCapability(const char* name);

// The strings the console writes, looked up once when the terminal is set up.
struct Capabilities {
    std::string cup;  // raw: expanded per use
    std::string cursorStyle;  // "Ss", raw
    std::string sgr0, clear, smacs, rmacs, civis, cnorm, cvvis, cursorStyleReset, rmkx, rmcup;
    std::string pasteOn, pasteOff;  // bracketed paste; the usual xterm forms where not described

    void load();
    std::string moveTo(int line, int column) const;  // cup expanded, padding processed
    std::string cursorShape(int style) const;       // Ss expanded, padding processed
};

}  // namespace vp::term
