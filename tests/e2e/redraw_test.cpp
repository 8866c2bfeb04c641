// build/vp's whole-screen drawings under each kind of terminal: however short the bytes
// that draw them (repeats, erases, attribute changes, moves), the terminal ends up showing
// the same cells in the same colours as the plain cell-by-cell drawing it replaced. Those
// pictures are kept in pictures/, one file per terminal type and locale.
//
// To record them anew after a deliberate change of these screens:
//   VP_WRITE_PICTURES=1 build/tests/e2e/e2e_tests --gtest_filter='RedrawE2e*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

// Every cell as text: the rows in UTF-8, then each row's attributes in hex.
std::string pictureOf(const PtyTerminal& term) {
    std::string text, colours;
    char hex[3];
    for (int row = 1; row <= term.height(); ++row) {
        text += term.rowUtf8(row) + "\n";
        for (int col = 1; col <= term.width(); ++col) {
            std::snprintf(hex, sizeof hex, "%02x", term.cell(row, col).attr);
            colours += hex;
        }
        colours += "\n";
    }
    return text + colours;
}

struct Kind {
    const char* term;
    const char* locale;
};
void PrintTo(const Kind& k, std::ostream* os) { *os << k.term << " in " << k.locale; }

std::string caseName(const Kind& k) {
    std::string name = std::string(k.term) + "_" + k.locale;
    for (char& c : name)
        if (c == '-' || c == '.') c = '_';
    return name;
}

// Names long and short, with call counts, so the list window has runs of blanks of
// every length beside its text.
std::string sampleList() {
    const char* names[] = {"Abbott, Ruth",
                           "Porter, Kenji",
                           "Evans, Julia",
                           "Fischer, Ines",
                           "Underwood, Peter",
                           "Jacobs, Ruth",
                           "Keller, Julia",
                           "Zimmer, David",
                           "Maximilian Bartholomew-Smythe",
                           "Al",
                           "Young, Zoe",
                           "Quinn, Tom"};
    std::string list;
    int i = 0;
    for (const char* name : names) {
        list += test::listEntry(name, i % 2 ? "Dentist, Main Street" : "", "(555) 01" + std::to_string(10 + i), i * 7);
        ++i;
    }
    return list;
}

class RedrawE2e : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", sampleList());
        ASSERT_TRUE(
            term.start({VP_BINARY,
                        {},
                        dir.path(),
                        {{"TERM", GetParam().term}, {"LANG", GetParam().locale}, {"LC_ALL", GetParam().locale}}}))
            << term.error();
        ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 12) == "Abbott, Ruth"; }, kPatience)) << term.dump();
        term.waitQuiet(300ms, kPatience);
    }

    // The recorded picture of that name, or the picture recorded now when asked to.
    void expectPicture(const std::string& which) {
        const std::string path = std::string(VP_PICTURES_DIR) + "/" + caseName(GetParam()) + "." + which + ".txt";
        const std::string now = pictureOf(term);
        if (std::getenv("VP_WRITE_PICTURES")) {
            std::ofstream(path, std::ios::binary) << now;
            return;
        }
        const std::string recorded = readFileBytes(path);
        ASSERT_FALSE(recorded.empty()) << "no picture " << path;
        EXPECT_EQ(now, recorded) << which << "\n" << term.dump();
    }

    void press(Key key, const std::string& thenShows) {
        term.sendKey(key);
        ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, thenShows); }, kPatience)) << term.dump();
        term.waitQuiet(300ms, kPatience);
    }

    test::TempDir dir;
    PtyTerminal term;
};

// The first frame; the configuration dialog drawn over it; the main screen drawn whole
// again when the dialog's settings are saved; and once more on Ctrl-L.
TEST_P(RedrawE2e, WholeScreensShowTheCellsOfThePlainDrawing) {
    expectPicture("main");
    press(Key::f1, "Add to Vantaphone's list");
    term.sendText("c");
    term.waitQuiet(150ms, kPatience);
    press(Key::enter, "F1=Save      ESC=Abort");
    expectPicture("configuration");
    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 12) == "Abbott, Ruth"; }, kPatience)) << term.dump();
    term.waitQuiet(300ms, kPatience);
    expectPicture("main");
    term.scribble("\033[2J\033[3;3HMessage from root");
    term.sendText("\x0c");
    term.waitQuiet(300ms, kPatience);
    expectPicture("main");
}

INSTANTIATE_TEST_SUITE_P(Types, RedrawE2e,
                         ::testing::Values(Kind{"xterm-256color", "C.UTF-8"}, Kind{"xterm-256color", "C"},
                                           Kind{"tmux-256color", "C.UTF-8"}, Kind{"screen", "C"},
                                           Kind{"linux", "C.UTF-8"}, Kind{"linux", "C"}, Kind{"vt220", "C"},
                                           Kind{"vt220", "C.UTF-8"}),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace vp::e2e
