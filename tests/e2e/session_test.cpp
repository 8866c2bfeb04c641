// build/vp as a good citizen of the terminal session: stopped and continued by the shell's
// job control, drawn again on Ctrl-L, pasted into, and typed at faster than it draws.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <optional>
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

// Everything a person sees: every cell, and the cursor with its place and shape (a hidden
// one has neither: where it rests depends on the order the cells were drawn in).
struct Picture {
    std::vector<ScreenCell> cells;
    TerminalCursor cursor;
    bool operator==(const Picture&) const = default;
};

Picture pictureOf(const PtyTerminal& term) {
    Picture p;
    for (int row = 1; row <= term.height(); ++row)
        for (int col = 1; col <= term.width(); ++col) p.cells.push_back(term.cell(row, col));
    p.cursor = term.cursor();
    if (!p.cursor.visible) p.cursor = TerminalCursor{0, 0, false, 0};
    return p;
}

// The Add form, from the options menu.
void openAddForm(PtyTerminal& term) {
    term.sendKey(Key::f1);
    ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "Add to Vantaphone's list"); }, kPatience)) << term.dump();
    term.sendText("a");
    term.waitQuiet(150ms, kPatience);
    term.sendKey(Key::enter);
    ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "F1=Save"); }, kPatience)) << term.dump();
}

// A screen with a visible cursor in its block shape: the Add form, a name half typed,
// overwrite mode on.
void openFormWithBlockCursor(PtyTerminal& term) {
    ASSERT_NO_FATAL_FAILURE(openAddForm(term));
    term.sendText("Dan");
    term.sendKey(Key::insert);
    ASSERT_TRUE(term.waitUntil([&] { return term.cursor().visible && term.cursor().shape == 1; }, kPatience))
        << term.dump();
    term.waitQuiet(200ms, kPatience);
}

struct Stop {
    const char* how;   // CtrlZ, SIGTSTP or SIGSTOP
    const char* term;  // the terminal type
};
void PrintTo(const Stop& s, std::ostream* os) { *os << s.how << " under " << s.term; }

// The program started from an interactive shell, as a person starts it, so the shell's job
// control stops and continues it.
class JobControlE2e : public ::testing::TestWithParam<Stop> {
protected:
    void SetUp() override {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", test::threeEntries());
        ASSERT_TRUE(term.start({"/bin/bash",
                                {"--norc", "--noprofile", "-i"},
                                dir.path(),
                                {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}, {"TERM", GetParam().term}}}))
            << term.error();
        ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "$"); }, kPatience)) << term.dump();
        term.sendText(std::string(VP_BINARY) + "\r");
        ASSERT_TRUE(term.waitUntil([&] { return term.text(12, 4, 10) == "Ann Archer"; }, kPatience)) << term.dump();
        term.waitQuiet(200ms, kPatience);
    }
    void TearDown() override {
        if (std::optional<int> pid = program()) ::kill(*pid, SIGTERM);
        term.sendText("exit\r");
        term.waitForExit(kPatience);
    }
    // The program: the shell's child.
    std::optional<int> program() const {
        std::ifstream children("/proc/" + std::to_string(term.pid()) + "/task/" + std::to_string(term.pid()) +
                               "/children");
        int pid = 0;
        if (children >> pid) return pid;
        return std::nullopt;
    }
    void stop(const std::string& how) {
        if (how == "CtrlZ") term.sendText("\x1a");
        if (how == "SIGTSTP") ::kill(*program(), SIGTSTP);
        if (how == "SIGSTOP") ::kill(*program(), SIGSTOP);
    }

    test::TempDir dir;
    PtyTerminal term;
};

TEST_P(JobControlE2e, FgShowsTheScreenExactlyAsItWas) {
    ASSERT_NO_FATAL_FAILURE(openFormWithBlockCursor(term));
    ASSERT_TRUE(program()) << "the shell started no program";
    const Picture before = pictureOf(term);
    const std::string how = GetParam().how;
    const std::size_t sentBefore = term.received().size();
    stop(how);
    ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, "Stopped"); }, kPatience)) << term.dump();
    if (how != "SIGSTOP") {
        const std::string sent = term.receivedSince(sentBefore);
        EXPECT_NE(sent.find("\033[?2004l"), std::string::npos) << "paste brackets are the shell's again";
        EXPECT_FALSE(term.mouseTracking()) << "and so is the mouse";
        if (std::string(GetParam().term) != "linux") {  // the Linux console has no second screen
            EXPECT_FALSE(term.altScreen()) << "the shell has its own screen back\n" << term.dump();
        }
    }
    term.waitQuiet(200ms, kPatience);
    term.sendText("fg\r");
    EXPECT_TRUE(term.waitUntil([&] { return pictureOf(term) == before; }, kPatience)) << term.dump();
    EXPECT_EQ(term.altScreen(), std::string(GetParam().term) != "linux");
    // And it goes on as before: the typing lands in the field, in overwrite mode.
    term.sendKey(Key::home);
    term.sendText("J");
    EXPECT_TRUE(term.waitUntil([&] { return term.text(15, 11, 3) == "Jan"; }, kPatience)) << term.dump();
}

// The Linux console's description names Ctrl-Z as its suspend key: it arrives as a key.
INSTANTIATE_TEST_SUITE_P(Stops, JobControlE2e,
                         ::testing::Values(Stop{"CtrlZ", "xterm-256color"}, Stop{"SIGTSTP", "xterm-256color"},
                                           Stop{"SIGSTOP", "xterm-256color"}, Stop{"CtrlZ", "linux"}),
                         [](const auto& info) {
                             return std::string(info.param.how) +
                                    (std::string(info.param.term) == "linux" ? "Linux" : "");
                         });

class SessionE2e : public ::testing::Test {
protected:
    void launch(const std::string& list = test::threeEntries()) {
        prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", list);
        ASSERT_TRUE(term.start({VP_BINARY, {}, dir.path(), {}})) << term.error();
        ASSERT_TRUE(
            term.waitUntil([&] { return term.text(12, 4, 5) == "Ann A" || term.text(12, 4, 5) == "Entry"; }, kPatience))
            << term.dump();
        term.waitQuiet(200ms, kPatience);
    }
    bool barOn(int row) { return ScreenWait(term, kPatience).bar(row); }

    test::TempDir dir;
    PtyTerminal term;
};

// Whatever another program scribbled over the screen, Ctrl-L puts the program's back,
// on any screen, the cursor with it.
TEST_F(SessionE2e, CtrlLDrawsEveryScreenAgain) {
    dir.write("vp.log", "Ann Archer\r\n  Telephone number: 555-0101\r\n");
    launch();
    struct Screen {
        const char* name;
        std::vector<std::string> keys;  // from the screen before: a key's name or text typed
        std::string text;               // that shows the screen is up
    };
    const Screen screens[] = {
        {"main", {}, "ENTER=dial"},
        {"menu", {"F1"}, "Add to Vantaphone's list"},
        {"form", {"a", "ENTER"}, "F1=Save"},
        {"log viewer", {"ESC", "F1", "v", "ENTER"}, "Press any key to continue..."},
    };
    for (const Screen& s : screens) {
        for (const std::string& k : s.keys) {
            if (k == "F1")
                term.sendKey(Key::f1);
            else if (k == "ENTER")
                term.sendKey(Key::enter);
            else if (k == "ESC")
                term.sendKey(Key::escape);
            else
                term.sendText(k);
            term.waitQuiet(150ms, kPatience);
        }
        ASSERT_TRUE(term.waitUntil([&] { return screenHas(term, s.text); }, kPatience)) << s.name << "\n"
                                                                                        << term.dump();
        term.waitQuiet(200ms, kPatience);
        const Picture before = pictureOf(term);
        term.scribble("\033[2J\033[3;3HMessage from root: the system goes down\033[20;70H");
        ASSERT_NE(pictureOf(term), before);
        term.sendText("\x0c");
        EXPECT_TRUE(term.waitUntil([&] { return pictureOf(term) == before; }, kPatience)) << s.name << "\n"
                                                                                          << term.dump();
    }
}

// Typed ahead, every key counts: five Down keys in one burst move the bar five rows.
TEST_F(SessionE2e, ABurstOfArrowsMovesOncePerKey) {
    std::string list;
    for (int i = 1; i <= 30; ++i) list += test::listEntry("Entry " + std::to_string(100 + i), "Text", "555");
    launch(list);
    ASSERT_TRUE(barOn(12)) << term.dump();
    for (int i = 0; i < 5; ++i) term.sendKey(Key::down);
    EXPECT_TRUE(barOn(17)) << term.dump();
    term.waitQuiet(300ms, kPatience);
    EXPECT_EQ(term.text(17, 4, 9), "Entry 106") << term.dump();
}

// The wheel moves the bar through the list, three entries a notch.
TEST_F(SessionE2e, TheWheelMovesThroughTheList) {
    std::string list;
    for (int i = 1; i <= 30; ++i) list += test::listEntry("Entry " + std::to_string(100 + i), "Text", "555");
    launch(list);
    ASSERT_TRUE(term.sendWheel(15, 10, false));
    EXPECT_TRUE(barOn(15)) << term.dump();
    ASSERT_TRUE(term.sendWheel(15, 10, false));
    EXPECT_TRUE(barOn(18)) << term.dump();
    ASSERT_TRUE(term.sendWheel(15, 10, true));
    EXPECT_TRUE(barOn(15)) << term.dump();
    EXPECT_EQ(term.text(15, 4, 9), "Entry 104");
    EXPECT_EQ(term.bells(), 0);
}

// Pasted text reaches the field with the cursor, all of it; on a screen without a field
// it is no command (it would otherwise dial).
TEST_F(SessionE2e, PastedTextReachesTheFieldAndIsNoCommandElsewhere) {
    launch();
    EXPECT_TRUE(term.sendPaste("Bob\r")) << "bracketed paste is on";
    term.waitQuiet(500ms, kPatience);
    EXPECT_TRUE(barOn(12)) << "neither the letter search nor ENTER\n" << term.dump();
    EXPECT_TRUE(screenHas(term, "ENTER=dial")) << term.dump();

    ASSERT_NO_FATAL_FAILURE(openAddForm(term));
    term.sendPaste("Dan Dial\r\nDentist\r\n555-0104");
    EXPECT_TRUE(term.waitUntil([&] { return term.text(21, 11, 8) == "555-0104"; }, kPatience)) << term.dump();
    term.sendKey(Key::f1);
    EXPECT_TRUE(term.waitUntil(
        [&] {
            return dir.read("vp.lst").find(test::listEntry("Dan Dial", "Dentist", "555-0104")) != std::string::npos;
        },
        kPatience))
        << term.dump();
}

// The program turns its modes off when it ends: the shell gets no paste brackets.
TEST_F(SessionE2e, LeavingTurnsBracketedPasteOff) {
    launch();
    const std::string& sent = term.received();
    ASSERT_NE(sent.find("\033[?2004h"), std::string::npos) << "bracketed paste was never on";
    term.sendKey(Key::f3);
    ASSERT_TRUE(term.waitForExit(kPatience)) << term.dump();
    EXPECT_GT(sent.rfind("\033[?2004l"), sent.rfind("\033[?2004h")) << "still bracketed after the end";
}

}  // namespace
}  // namespace vp::e2e
