// Which key a click on a screen row stands for: key help in frames, call option rows.
#include "platform/key_help.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace vp {
namespace {

// A screen row as the program draws it, padded to 80 columns.
std::string row(const std::string& utf8) {
    std::string r = cp437(utf8);
    r.resize(80, ' ');
    return r;
}

TEST(KeyForClick, KeyHelpAndOptionRows) {
    const std::string mainTop = row("░║   ENTER=dial  F1=options  F3=done    ║░░░");
    const std::string mainDivider = row("░╠═╡ F5=narrow search      TAB=toggle ╞═╣░");
    const std::string dialog = row("            ╚═══════════════ F1=Save      ESC=Abort ═══════════════╝");
    const std::string remove = row("░╔══F10=delete         ESC=Quit══╗");
    const std::string option = row("░│ Redial:         No    F6  │░");
    const std::string optionOn = row("░│ Dial Prefix:   Yes    F10 │░");
    const std::string header = row("░│ Option         Use?   Key │░");
    const std::string entry = row("░║ F1=Joe's Garage                      ║░");
    const std::string loose = row("ESC=Abort written on the backdrop");
    const struct {
        const std::string& text;
        int col;
        int key;
        // clang-format off
    } cases[] = {
        {mainTop, 6, key::enter},       {mainTop, 15, key::enter},     {mainTop, 16, 0},  // between items
        {mainTop, 18, key::f(1)},       {mainTop, 27, key::f(1)},      {mainTop, 30, key::f(3)},
        {mainTop, 2, 0},                // the frame itself
        {mainDivider, 6, key::f(5)},    {mainDivider, 20, key::f(5)},  // "search", after one blank
        {mainDivider, 30, key::tab},    {mainDivider, 25, 0},
        {dialog, 30, key::f(1)},        {dialog, 44, key::esc},        {dialog, 40, 0},
        {remove, 5, key::f(10)},        {remove, 25, key::esc},
        {option, 3, key::f(6)},         {option, 27, key::f(6)},       {option, 2, 0},
        {optionOn, 10, key::f(10)},     {header, 5, 0},
        {entry, 5, 0},                  // a name is no key help
        {loose, 3, 0},                  // nor is text outside a frame
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(keyForClick(c.text, c.col), c.key) << utf8FromCp437(c.text) << " at column " << c.col;
}

}  // namespace
}  // namespace vp
