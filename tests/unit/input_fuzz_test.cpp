// Random keys and mouse actions over each widget: user input is never a kit error.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "case_names.h"
#include "input_fixture.h"

namespace vp::ui {
namespace {

using testing::InputFixture;
namespace k = vp::key;

// Cells count from 1 and the far edges are exclusive: Rect{5, 10, 28, 6} holds rows 5-10 and
// columns 10-37.
struct Rect {
    int top, left, width, rows;
    bool holds(int r, int c) const { return r >= top && r < top + rows && c >= left && c < left + width; }
};

// Order matters: script() clears the screen, so it has to run before the widget paints, and
// runUntilScriptEnds() then plays the events. The seeds are constants, so a failing run can be
// repeated with the same library.
class RandomInput : public InputFixture {
protected:
    static constexpr int events = 4000;

    // Fills the screen with a pattern, scripts random events, and watches every idle pass.
    void script(unsigned seed, Rect area) {
        area_ = area;
        screen.clear(0x07);
        // With a dot in 0x07 in each cell, a stray write shows up in checkScreen(), unless it
        // writes that same dot.
        for (int r = 1; r <= 25; ++r) screen.putText(r, 1, std::string(80, '.'), 0x07);
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const int special[] = {k::esc,  k::tab,     k::backspace, k::ctrlE, k::shiftTab, k::home,    k::up,
                               k::pgUp, k::left,    k::right,     k::end,   k::down,     k::pgDn,    k::ins,
                               k::del,  k::ctrlEnd, k::ctrlHome,  k::enter, 127,         256 * 0x55, -256};
        bool down = false;
        for (int i = 0; i < events; ++i) {
            t += pick(1, 5) * 0.01;
            // Of the 10 kinds 3 are special keys, 1 a function key, 1 a control code, 3 characters
            // and 2 mouse events, so about 800 of the 4000 events come from the mouse.
            int kind = pick(0, 9);
            if (kind <= 2) {
                screen.pressAt(t, special[pick(0, static_cast<int>(std::size(special)) - 1)]);
            } else if (kind == 3) {
                screen.pressAt(t, k::f(pick(1, 10)));
            } else if (kind == 4) {
                screen.pressAt(t, pick(1, 31));
            } else if (kind <= 7) {
                screen.pressAt(t, pick(32, 255));
            } else {
                // Mostly near the widget, sometimes anywhere.
                bool near = pick(0, 3) != 0;
                int r = near ? pick(area.top - 1, area.top + area.rows) : pick(1, 25);
                int c = near ? pick(area.left - 1, area.left + area.width) : pick(1, 80);
                // down outlives the loop pass, so the button can be pressed in one place, dragged,
                // and released in another.
                if (pick(0, 2) == 0) down = !down;
                screen.mouseAt(t, std::clamp(r, 1, 25), std::clamp(c, 1, 80), down);
            }
        }
        // Leaves the button up at the end, whatever state the random flips left it in.
        screen.mouseAt(t + 0.01, 1, 1, false);
        platform.onIdle = [this] { checkScreen(); };
    }

    void checkScreen() {
        ++passes_;
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (!area_.holds(r, c) && !(screen.at(r, c) == Cell{'.', 0x07})) {
                    ADD_FAILURE() << "cell " << r << "," << c << " written outside the widget\n" << screen.dump();
                    platform.onIdle = nullptr;
                    return;
                }
        if (screen.cursorVisible()) {
            CursorRecord cur = screen.saveCursor();
            // Behind a full field the cursor may stand one column past the area: for columns 5-34
            // that is 35, so the column to its left is tested as well.
            if (!area_.holds(cur.row, cur.col) && !area_.holds(cur.row, cur.col - 1)) {
                ADD_FAILURE() << "cursor at " << cur.row << "," << cur.col << "\n" << screen.dump();
                platform.onIdle = nullptr;
            }
        }
    }

    // Runs the widget again and again until the script is used up.
    template <typename Widget>
    int runUntilScriptEnds(Widget widget) {
        int runs = 0;
        try {
            // The loop ends by an exception from inside the widget: OutOfScript is the normal end,
            // a KitError is a failure. The run that was broken off is not counted. A failed ASSERT
            // in the lambda leaves just that one run, and the loop goes on.
            for (;;) {
                widget();
                ++runs;
            }
        } catch (const test::OutOfScript&) {
        } catch (const KitError& e) {
            ADD_FAILURE() << "kit error " << e.code << " from user input\n" << screen.dump();
        }
        // Shows that the idle hook really ran. passes_ adds up over all scripts of a test unless
        // it is reset.
        EXPECT_GT(passes_, events / 2);
        return runs;
    }

    Rect area_{};
    long passes_ = 0;
};

bool validExit(int exitKey, std::string_view codes) {
    // F10 has code 10 and is enabled by the digit 0, hence the % 10.
    if (exitKey >= 1 && exitKey <= 10)
        return codes.find(static_cast<char>('0' + exitKey % 10)) != std::string_view::npos;
    if (exitKey == 11) return codes.find('U') != std::string_view::npos;
    if (exitKey == 12) return codes.find('D') != std::string_view::npos;
    if (exitKey == 27) return codes.find('E') != std::string_view::npos;
    if (exitKey == 200) return codes.find('O') != std::string_view::npos;
    // Codes 13 to 20 need no letter in the codes; whatever is left, such as 0, is invalid.
    return exitKey >= 13 && exitKey <= 20;
}

struct FormCase {
    const char* codes;
    int dateFormat, decimalPoint, atStart, clears;
    unsigned seed;
};
std::string describe(const FormCase& c) { return std::string("codes ") + c.codes + " seed " + std::to_string(c.seed); }
void PrintTo(const FormCase& c, std::ostream* os) { *os << describe(c); }

// RandomInput already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class RandomForm : public RandomInput, public ::testing::WithParamInterface<FormCase> {};

TEST_P(RandomForm, KeepsEveryFieldSound) {
    const FormCase& p = GetParam();
    input.INITINPT(p.dateFormat, p.decimalPoint, p.atStart, p.clears, 1);
    form(p.codes, {{7, 5, 10, 10},
                   {17, 5, 30, 3, "YN"},
                   {27, 6, 10, 12},
                   {2, 6, 30, 8},
                   {12, 7, 10, 6},
                   {30, 7, 30, 8},
                   {8, 8, 10, 10},
                   {107, 8, 30, 5},
                   {1007, 9, 10, 3},
                   {40, 9, 30, 4},
                   {8, 10, 10, 8}});
    // The field at column 30 with width 8 reaches furthest right, to column 37, so the area is 37
    // - 10 + 1 = 28 columns wide.
    script(p.seed, Rect{5, 10, 28, 6});
    std::vector<std::string> values = {"text", "Y", "low", "1.5", "7", "3.25", "", "prot", "abc", "12", ""};
    const InputScreen& s = input.screen(1);
    const char point = input.options().decimalPoint;
    std::set<int> ended;
    // values lives outside the lambda, so each run starts from what the one before it left.
    int runs = runUntilScriptEnds([&] {
        EditResult edited = input.EDITFLDS(1, values);
        int start = edited.field, exitKey = code(edited.end);
        ASSERT_TRUE(validExit(exitKey, p.codes)) << exitKey;
        ASSERT_GE(start, 1);
        ASSERT_LE(start, 11);
        ASSERT_FALSE(s.fields[static_cast<size_t>(start - 1)].isProtected());
        ended.insert(start);
        for (size_t f = 0; f < values.size(); ++f) {
            const FieldRecord& r = s.fields[f];
            const std::string& v = values[f];
            ASSERT_LE(static_cast<int>(v.size()), r.width) << "field " << f + 1 << " " << v;
            if (r.type() == 17) {
                ASSERT_EQ(v.find_first_not_of("YN"), std::string::npos) << v;
            }
            if (r.type() == 27) {
                for (char c : v) ASSERT_FALSE(c >= 'A' && c <= 'Z') << v;
            }
            if (fieldtext::isDate(r.type())) {
                ASSERT_TRUE(fieldtext::dateValid(v, r.width, p.dateFormat)) << v;
            }
            // A finished number must pass through normaliseNumber unchanged, as 1.50 does under
            // code 2.
            if (fieldtext::isNumber(r.type())) {
                ASSERT_EQ(v, fieldtext::normaliseNumber(v, r.type(), r.width, point)) << "field " << f + 1;
            }
        }
        EXPECT_EQ(values[7], "prot");
    });
    EXPECT_GT(runs, 10);
    // Of the 11 fields 10 can be entered, as field 8 is protected.
    EXPECT_GE(ended.size(), 5u) << "the walk reaches most fields";
}

INSTANTIATE_TEST_SUITE_P(Forms, RandomForm,
                         ::testing::Values(FormCase{"E1UDO", 1, 1, 1, 1, 11}, FormCase{"2D", 3, 0, 0, 0, 22},
                                           FormCase{"E1234567890", 5, 1, 0, 1, 33}),
                         vp::test::CaseName());

TEST_F(RandomInput, PromptBoxStaysInItsWindow) {
    for (int buttons : {0, 2}) {
        SCOPED_TRACE(buttons);
        script(44u + static_cast<unsigned>(buttons), Rect{10, 5, 30, buttons ? 2 : 1});
        // The count from the first round would otherwise satisfy the check on passes_ in the
        // second.
        passes_ = 0;
        runUntilScriptEnds([&] {
            input.BOXKEYS(buttons ? "1O" : "ET", "abcdefgh 123");
            std::string answer = "abc";
            End end = End::none;
            input.INPTBOX("Say: ", "A", 10, 5, 25, 31, 112, answer, end, buttons, 0);
            int exitKey = code(end);
            ASSERT_LE(answer.size(), 25u);
            for (char c : answer) ASSERT_NE(std::string("abcdefgh 123").find(c), std::string::npos) << answer;
            // Both rounds share this list: 1 and 200 belong to the codes 1O, 14 and 15 to the T in
            // ET.
            ASSERT_TRUE(exitKey == 13 || exitKey == 27 || exitKey == 200 || exitKey == 1 || exitKey == 14 ||
                        exitKey == 15)
                << exitKey;
            input.SHUTBOX(1);
            ASSERT_EQ(wind.callerMode(), 0);
        });
        // The second script has to start after the time the console has already reached.
        t = platform.now() + 0.1;
    }
}

TEST_F(RandomInput, ButtonRowStaysOnItsRow) {
    script(55, Rect{20, 10, 30, 1});
    runUntilScriptEnds([&] {
        int picked = input.BUTTONS({"OK", "CANCEL", "HELP"}, 20, 10, 30, 30, 14, "E1O");
        ASSERT_GE(picked, 1);
        ASSERT_LE(picked, 3);
    });
}

}  // namespace
}  // namespace vp::ui
