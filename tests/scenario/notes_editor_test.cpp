// The notes editor: its screen, line advance, the call's lines kept, the screen put back.
#include "calls/notes_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

struct NotesEditor : ::testing::Test {
    Scenario sc;
    Program& p = sc.program;
    void SetUp() override {
        sc.dir().write("vp.cnf", configText());
        sc.run();
        ASSERT_TRUE(sc.waiting) << sc.screen().dump();
    }
    double at(double seconds) { return sc.platform.now() + seconds; }
    std::vector<Cell> cells() {
        std::vector<Cell> out;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c) out.push_back(sc.screen().at(r, c));
        return out;
    }
    // Opens the editor; false when it was still waiting for keys at the end of the script.
    bool edit(const std::string& title = "@Notes") {
        try {
            notesEditor(p, title);
            return true;
        } catch (const OutOfScript&) {
            return false;
        }
    }
};

TEST_F(NotesEditor, FullScreenWindowWithTwentyOneLines) {
    EXPECT_FALSE(edit("@Type your comments and notes below.  Press F1 to go back."));
    TestConsole& s = sc.screen();
    EXPECT_EQ(s.text(1, 2, 3), "╔══") << s.dump();
    EXPECT_NE(s.text(2).find("Type your comments and notes below.  Press F1 to go back."), std::string::npos)
        << s.dump();
    EXPECT_EQ(s.attr(2, 3), 31);
    for (int row : {4, 14, 24}) {
        EXPECT_EQ(s.attr(row, 3), 112) << row << "\n" << s.dump();
        EXPECT_EQ(s.attr(row, 78), 112) << row;
        EXPECT_EQ(s.attr(row, 79), 31) << row;
    }
    EXPECT_EQ(s.text(25, 2, 1), "╚");
    EXPECT_EQ(s.saveCursor().row, 4) << "editing starts on the first line";
}

TEST_F(NotesEditor, PutsTheScreenBackExactly) {
    std::vector<Cell> before = cells();
    sc.screen().typeAt(at(1), "a note");
    sc.screen().pressAt(at(2), key::esc);
    ASSERT_TRUE(edit());
    EXPECT_TRUE(cells() == before) << sc.screen().dump();
    EXPECT_FALSE(sc.screen().cursorVisible());
    EXPECT_EQ(p.call.notesLines[0], "a note");
    EXPECT_EQ(p.call.notesCount, 21);
}

TEST_F(NotesEditor, TypingPastTheEndOfALineGoesOnInTheNextUpToLine21) {
    p.call.notesReady = 20;  // the line left last
    p.call.notesLines[19] = "";
    sc.screen().typeAt(at(1), std::string(76, 'x'));
    sc.screen().typeAt(at(1.5), "tail");  // after the editor has moved on
    sc.screen().pressAt(at(2), key::f1);
    ASSERT_TRUE(edit());
    EXPECT_EQ(p.call.notesLines[19], std::string(76, 'x'));
    EXPECT_EQ(p.call.notesLines[20], "tail");
    EXPECT_EQ(p.call.notesReady, 21);
}

// Typed faster than the screen is drawn (all of it waiting at once), a line goes on into
// the next as it does when typed slowly: nothing past column 76 is lost.
TEST_F(NotesEditor, ALineTypedInOneBurstGoesOnIntoTheNext) {
    std::string typed;
    for (int i = 0; i < 100; ++i) typed += static_cast<char>('a' + i % 26);
    sc.screen().typeAt(at(1), typed);
    sc.screen().pressAt(at(1), key::enter);
    sc.screen().typeAt(at(1), "third");
    sc.screen().pressAt(at(2), key::f1);
    ASSERT_TRUE(edit());
    EXPECT_EQ(p.call.notesLines[0], typed.substr(0, 76));
    EXPECT_EQ(p.call.notesLines[1], typed.substr(76));
    EXPECT_EQ(p.call.notesLines[2], "third");
}

TEST_F(NotesEditor, ANewCallStartsEmptyAndReopeningKeepsTheTextAndTheLine) {
    p.call.notesLines[4] = "another call's note";
    p.call.notesReady = 0;
    sc.screen().typeAt(at(1), "one");
    sc.screen().pressAt(at(1.5), key::enter);
    sc.screen().typeAt(at(2), "two");
    sc.screen().pressAt(at(2.5), key::f1);
    ASSERT_TRUE(edit());
    EXPECT_EQ(p.call.notesLines[4], "");
    EXPECT_EQ(p.call.notesReady, 2);

    sc.screen().typeAt(at(1), " more");
    sc.screen().pressAt(at(2), key::esc);
    ASSERT_TRUE(edit());
    EXPECT_EQ(p.call.notesLines[0], "one");
    EXPECT_EQ(p.call.notesLines[1], "two more") << "the cursor goes after the text";
}

}  // namespace
}  // namespace vp::test
