/*
 * Sets up the directory the program starts in and compares the terminal's screen with expected
 * cells or text. Expected text comes in as UTF-8 and is converted to CP437 before it is compared.
 * bannerShown and screenHas look once at the screen as it stands, while ScreenWait passes its
 * checks to waitUntil together with its patience.
 */
#include "vp_session.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "platform/cp437.h"

namespace vp::e2e {

namespace {

void copyFile(const std::string& from, const std::string& to) {
    std::string bytes = readFileBytes(from);
    // Empty bytes throw before the target is opened, so no blank title.dat is left behind.
    if (bytes.empty()) throw std::runtime_error("cannot read " + from);
    std::ofstream(to, std::ios::binary) << bytes;
}

// 27 lines: port, speed, viewer, dial mode, pause, init, hang-up, ignored digits, ten
// macros, redial pause, card number, card prefix, dial prefix, five switches.
std::string configuration() {
    const char* lines[27] = {"1",    "2400", "TYPE", "T", "2",   "AT S7=45 M1 X4 V1 Q0 L3",
                             "ATH0", "",     "",     "",  "",    "",
                             "",     "",     "",     "",  "",    "",
                             "5",    "",     "",     "",  " 1 ", " 1 ",
                             " 0 ",  " 0 ",  " 0 "};
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

}  // namespace

void prepareWorkDir(const std::string& dir, const std::string& titleDatPath) {
    copyFile(titleDatPath, dir + "/title.dat");
    std::ofstream(dir + "/vp.cnf", std::ios::binary) << configuration();
}

bool bannerShown(const PtyTerminal& term, const std::string& banner) {
    // Six rows of 80 cells, two bytes each (character, then attribute), so the banner must hold at
    // least 960 bytes. Cell 85 is row 3, column 6, from bytes 170 and 171.
    for (int i = 0; i < 480; ++i) {
        ScreenCell want{static_cast<std::uint8_t>(banner[2 * i]), static_cast<std::uint8_t>(banner[2 * i + 1])};
        if (want.ch == 0) want.ch = ' ';  // the terminal shows CP437 0 as a blank
        if (term.cell(2 + i / 80, 1 + i % 80) != want) return false;
    }
    const ScreenCell shade{static_cast<std::uint8_t>(cp437("░")[0]), 0x7F};
    for (int col = 1; col <= PtyTerminal::columns; ++col)
        if (term.cell(1, col) != shade) return false;
    return true;
}

bool screenHas(const PtyTerminal& term, const std::string& utf8) {
    std::string want = cp437(utf8);
    // Rows are searched one by one, so a text that runs on into the next row is not found.
    for (int row = 1; row <= PtyTerminal::rows; ++row)
        if (term.text(row, 1, PtyTerminal::columns).find(want) != std::string::npos) return true;
    return false;
}

bool ScreenWait::operator()(const std::string& utf8) const {
    return term_.waitUntil([&] { return screenHas(term_, utf8); }, patience_);
}

bool ScreenWait::operator()(int row, int col, const std::string& utf8) const {
    std::string want = cp437(utf8);
    // The width is counted after conversion, one byte per cell: "░" is three bytes in UTF-8 but
    // one here.
    return term_.waitUntil([&] { return term_.text(row, col, static_cast<int>(want.size())) == want; }, patience_);
}

bool ScreenWait::bar(int row, int col) const {
    return term_.waitUntil([&] { return term_.cell(row, col).attr == 113; }, patience_);
}

}  // namespace vp::e2e
