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

namespace {

// `rep` as most terminals describe it: the character, then a sequence that does not depend
// on it. Only that form lets the character go out as for any other cell (its line set,
// its look).
std::string repeatsAfterTheCharacter(const std::string& rep) {
    if (rep.empty()) return {};
    std::string x = tiparm(rep.c_str(), 'x', 5), y = tiparm(rep.c_str(), 'y', 5);
    bool charFirst =
        x.size() > 1 && x[0] == 'x' && y[0] == 'y' && x.substr(1) == y.substr(1) && x.find('x', 1) == std::string::npos;
    return charFirst ? rep : std::string();
}

bool flag(const char* name) { return tigetflag(name) > 0; }

}  // namespace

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
    hpa = rawCapability("hpa");
    cuf = rawCapability("cuf");
    cub = rawCapability("cub");
    cud = rawCapability("cud");
    cuu = rawCapability("cuu");
    cuf1 = padded("cuf1");
    cub1 = padded("cub1");
    cud1 = padded("cud1");
    cuu1 = padded("cuu1");
    cr = padded("cr");
    ech = rawCapability("ech");
    el = padded("el");
    rep = repeatsAfterTheCharacter(rawCapability("rep"));
    autoMargin = flag("am");
    wrapPending = flag("xenl");
    backColourErase = flag("bce");
    lineSet = {};
    std::string pairs = rawCapability("acsc");
    for (size_t i = 0; !smacs.empty() && i + 1 < pairs.size(); i += 2) {
        auto letter = static_cast<unsigned char>(pairs[i]);
        if (letter < lineSet.size()) lineSet[letter] = pairs[i + 1];
    }
    // Terminals that do not know the mode ignore it, as they do any private mode.
    pasteOn = padded("BE");
    pasteOff = padded("BD");
    if (pasteOn.empty() || pasteOff.empty()) {
        pasteOn = "\033[?2004h";
        pasteOff = "\033[?2004l";
    }
}

std::string Capabilities::moveTo(int line, int column) const { return paddedText(tiparm(cup.c_str(), line, column)); }

std::string Capabilities::by(const std::string& move, int count) {
    return move.empty() ? std::string() : paddedText(tiparm(move.c_str(), count));
}

std::string Capabilities::toColumn(int column) const { return by(hpa, column); }

std::string Capabilities::erase(int cells) const { return by(ech, cells); }

std::string Capabilities::repeatTail(int count) const {
    if (rep.empty()) return {};
    return paddedText(tiparm(rep.c_str(), 'x', count)).substr(1);
}

std::string Capabilities::cursorShape(int style) const {
    return cursorStyle.empty() ? std::string() : paddedText(tiparm(cursorStyle.c_str(), style));
}

}  // namespace vp::term
