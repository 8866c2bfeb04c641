// build/vp under a locale without UTF-8: what the terminal shows and what typing gives.
#include <gtest/gtest.h>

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
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {{"LANG", "C"}, {"LC_ALL", "C"}, {"TERM", "tmux-256color"}}}))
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
    for (const char* field : {"Caf\xe9", "Gr\xfc\xdf" "e", "555"}) {
        term.sendText(field);
        term.waitQuiet(150ms, kPatience);
        term.sendKey(Key::enter);
        term.waitQuiet(150ms, kPatience);
    }
    term.sendKey(Key::f1);
    std::string want = test::listEntry("Caf\x82", "Gr\x81\xe1" "e", "555");
    EXPECT_TRUE(term.waitUntil([&] { return dir.read("vp.lst").find(want) != std::string::npos; }, kPatience))
        << dir.read("vp.lst").substr(dir.read("vp.lst").size() - 60) << term.dump();
}

}  // namespace
}  // namespace vp::e2e
