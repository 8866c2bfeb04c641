#define NCURSES_NOMACROS
#include "platform/real/terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace vp::term {
namespace {

// tputs hands its output to a function of one character: this is where it goes.
std::string* gSink = nullptr;

int collect(int c) {
    gSink->push_back(static_cast<char>(c));
    return c;
}

}  // namespace

std::string rawCapability(const char* name) {
    const char* s = tigetstr(name);
    return (s == nullptr || s == reinterpret_cast<const char*>(-1)) ? std::string() : std::string(s);
}

std::string paddedText(const std::string& expanded) {
    std::string out;
    if (expanded.empty()) return out;
    gSink = &out;
    tputs(expanded.c_str(), 1, collect);
    gSink = nullptr;
    return out;
}

std::string padded(const char* name) { return paddedText(rawCapability(name)); }

void Capabilities::load() {
    cup = rawCapability("cup");
    cursorStyle = rawCapability("Ss");
    sgr0 = padded("sgr0");
    clear = padded("clear");
    smacs = padded("smacs");
    rmacs = padded("rmacs");
    civis = padded("civis");
    cnorm = padded("cnorm");
    cvvis = padded("cvvis");
    cursorStyleReset = padded("Se");
    rmkx = padded("rmkx");
    rmcup = padded("rmcup");
    // Terminals that do not know the mode ignore it, as they do any private mode.
    pasteOn = padded("BE");
    pasteOff = padded("BD");
    if (pasteOn.empty() || pasteOff.empty()) {
        pasteOn = "\033[?2004h";
        pasteOff = "\033[?2004l";
    }
}

std::string Capabilities::moveTo(int line, int column) const {
    return paddedText(tiparm(cup.c_str(), line, column));
}

std::string Capabilities::cursorShape(int style) const {
    return cursorStyle.empty() ? std::string() : paddedText(tiparm(cursorStyle.c_str(), style));
}

}  // namespace vp::term
