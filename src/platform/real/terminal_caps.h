#pragma once
#include <array>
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
    std::string cup;          // raw: expanded per use
    std::string cursorStyle;  // "Ss", raw
    std::string sgr0, clear, smacs, rmacs, civis, cnorm, cvvis, cursorStyleReset, rmkx, rmcup;
    std::string pasteOn, pasteOff;  // bracketed paste; the usual xterm forms where not described
    // For shorter updates, each empty where the terminal lacks it: moves (hpa, cuf, cub,
    // cud, cuu raw; a cell or line at a time; the start of the line), erases (ech raw, el),
    // and `rep` where it writes the character first, so the character is sent as for any
    // other cell.
    std::string hpa, cuf, cub, cud, cuu, cuf1, cub1, cud1, cuu1, cr, ech, el, rep;
    bool autoMargin = false;       // am: writing the last column moves on
    bool wrapPending = false;      // xenl: ...only once the next character comes
    bool backColourErase = false;  // bce: erased cells take the current background
    // The terminal's own character for each letter of the VT100 line set, 0 where it has
    // none: its description's pairs (the library's own table marks every letter as drawn).
    std::array<char, 128> lineSet{};

    void load();
    std::string moveTo(int line, int column) const;  // cup expanded, padding processed
    std::string cursorShape(int style) const;        // Ss expanded, padding processed
    // Expanded with padding processed; empty where the terminal lacks the capability.
    std::string toColumn(int column) const;
    std::string erase(int cells) const;
    // One of the raw moves above by `count`.
    static std::string by(const std::string& move, int count);
    // What follows a character to make `count` of it in all.
    std::string repeatTail(int count) const;
};

}  // namespace vp::term
