#pragma once
#include <cstdint>

namespace vp::ui {

// The sixteen colours of a text screen, in the order of their numbers.
enum class Colour : std::uint8_t {
    black,
    blue,
    green,
    cyan,
    red,
    magenta,
    brown,
    grey,
    darkGrey,
    brightBlue,
    brightGreen,
    brightCyan,
    brightRed,
    brightMagenta,
    yellow,
    white,
};

// A text attribute: foreground + 16 x background, + 128 when it blinks. A background is
// taken modulo 8, so white behind shows as grey (white on white is 127).
struct Attr {
    Colour fg = Colour::grey;
    Colour bg = Colour::black;
    bool blink = false;

    constexpr int value() const { return static_cast<int>(fg) + 16 * (static_cast<int>(bg) % 8) + (blink ? 128 : 0); }
    constexpr operator int() const { return value(); }
    constexpr std::uint8_t byte() const { return static_cast<std::uint8_t>(value()); }
};

// `on(Colour::blue, Colour::white)`: white letters on blue, read as a screen describes it.
constexpr Attr on(Colour background, Colour foreground) { return Attr{foreground, background}; }
constexpr Attr blinking(Attr a) { return Attr{a.fg, a.bg, true}; }

// The colours the screens share.
namespace colours {
constexpr Attr window = on(Colour::blue, Colour::white);       // 31
constexpr Attr heading = on(Colour::blue, Colour::yellow);     // 30
constexpr Attr field = on(Colour::grey, Colour::black);        // 112
constexpr Attr warning = on(Colour::red, Colour::white);       // 79
constexpr Attr panel = on(Colour::grey, Colour::white);        // 127, also the backdrop
constexpr Attr screen = on(Colour::black, Colour::white);      // 15
constexpr Attr plain = on(Colour::black, Colour::grey);        // 7
constexpr Attr highlight = on(Colour::black, Colour::yellow);  // 14, hot letters
}  // namespace colours

}  // namespace vp::ui
