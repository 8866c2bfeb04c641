// build/vp under a locale without UTF-8: what the terminal shows and what typing gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

class EightBitLocaleE2e : public ::testing::Test {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        std::string list;
        for (int i = 1; i <= 30; ++i) list += test::listEntry("Entry " + std::to_string(100 + i), "Text", "555");
        dir.write("vp.lst", list);
        // tmux's description: the xterm ones offer REP for runs of plain ASCII, which the
        // harness's libvterm draws a cell short at the end of a row.
        ASSERT_TRUE(
            term.start({VP_BINARY, {}, dir.path(), {{"LANG", "C"}, {"LC_ALL", "C"}, {"TERM", "tmux-256color"}}}))
            << term.error();
        ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 9) == "Entry 101"; }, kPatience)) << term.dump();
        term.waitQuiet(200ms, kPatience);
    }
    test::TempDir dir;
    PtyTerminal term;
};

// The scroll bar's thumb is drawn apart from its track in the terminal's own line set.
TEST_F(EightBitLocaleE2e, ScrollThumbStandsOutFromTheTrack) {
    ScreenCell thumb = term.cell(13, 41), track = term.cell(15, 41);
    EXPECT_NE(thumb.ch, track.ch) << term.dump();
}

// Bytes of the 8-bit character set (ISO 8859-1 where the locale names none) arrive as
// their code page 437 letters: "Café" is stored with é as byte 130.
TEST_F(EightBitLocaleE2e, EightBitLettersReachTheFields) {
    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 51, 24) == "Add to Vantaphone's list"; }, kPatience))
        << term.dump();
    term.sendText("a");
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::enter);
    term.waitQuiet(150ms, kPatience);
    for (const char* field : {"Caf\xe9",
                              "Gr\xfc\xdf"
                              "e",
                              "555"}) {
        term.sendText(field);
        term.waitQuiet(150ms, kPatience);
        term.sendKey(Key::enter);
        term.waitQuiet(150ms, kPatience);
    }
    term.sendKey(Key::f1);
    std::string want = test::listEntry("Caf\x82",
                                       "Gr\x81\xe1"
                                       "e",
                                       "555");
    EXPECT_TRUE(term.waitUntil([&] { return dir.read("vp.lst").find(want) != std::string::npos; }, kPatience))
        << dir.read("vp.lst").substr(dir.read("vp.lst").size() - 60) << term.dump();
}

// The main screen of a one-entry list under the terminal type of the test, in the C locale.
class TypedTerminalE2e : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101"));
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {{"LANG", "C"}, {"LC_ALL", "C"}, {"TERM", GetParam()}}}))
            << term.error();
        ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 10) == "Ann Archer"; }, kPatience)) << term.dump();
    }
    test::TempDir dir;
    PtyTerminal term;
};

bool isLine(std::uint8_t ch) { return ch >= 179 && ch <= 218; }

// Frames, dividers and the banner under each terminal type without UTF-8: every line a
// line (double ones drawn single), never the letter of a line set the terminal lacks.
class FramesE2e : public TypedTerminalE2e {};

TEST_P(FramesE2e, EveryLineIsALine) {
    term.waitQuiet(300ms, kPatience);
    // The list window (rows 9-22, columns 2-41) and the call options panel (columns 49-77).
    std::string unlike;
    auto mustBeLine = [&](int row, int col) {
        if (!isLine(term.cell(row, col).ch))
            unlike += " " + std::to_string(row) + "," + std::to_string(col) + "=" + term.text(row, col, 1);
    };
    for (int col = 2; col <= 41; ++col) {
        if (col >= 13 && col <= 30) continue;  // the totals in the bottom frame
        mustBeLine(22, col);
    }
    for (int row = 9; row <= 22; ++row) mustBeLine(row, 2), mustBeLine(row, 41);
    for (int col = 49; col <= 77; ++col) mustBeLine(9, col), mustBeLine(11, col), mustBeLine(17, col);
    EXPECT_EQ(unlike, "") << term.dump();
    EXPECT_EQ(term.text(9, 2, 1), cp437("┌")) << "the double corner drawn single";
    EXPECT_EQ(term.text(11, 2, 1), cp437("├"));
    for (int col = 1; col <= 80; ++col) {
        std::uint8_t ch = term.cell(3, col).ch;
        // The checkerboard, and the block as a reversed blank or (where the type has one) as
        // the set's block, which this emulator shows by its letter.
        EXPECT_TRUE(ch == ' ' || ch == static_cast<std::uint8_t>(cp437("▒")[0]) || ch == '0')
            << "banner column " << col << ": " << int(ch) << "\n"
            << term.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, FramesE2e, ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// Terminal types whose strings carry delays (in their cursor moves and in their line
// set's switches): the delays are the library's, never text.
class PaddedTypesE2e : public TypedTerminalE2e {};

TEST_P(PaddedTypesE2e, NoDelayCodeReachesTheScreen) {
    term.sendKey(Key::f1);  // a window opened and its text, once more
    ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "Add to Vantaphone's list"); }, kPatience)) << term.dump();
    term.waitQuiet(300ms, kPatience);
    EXPECT_EQ(term.received().find("$<"), std::string::npos);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(term.rowUtf8(row).find("$<"), std::string::npos) << term.dump();
    EXPECT_TRUE(isLine(term.cell(9, 2).ch)) << term.dump();
}

INSTANTIATE_TEST_SUITE_P(Types, PaddedTypesE2e, ::testing::Values("vt100", "vt102", "vt220"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vp::e2e
