// The named forms of colours, borders, windows and fields give the very numbers the screens
// passed to the kit before they had names.
#include <gtest/gtest.h>

#include <concepts>

#include "input_fixture.h"
#include "test_platform.h"
#include "ui/edit_ends.h"
#include "ui/input_kit.h"

namespace vp::ui {
namespace {

using C = Colour;

// Every attribute a screen names, with the number it used to write.
static_assert(colours::window == 31 && Attr{C::white, C::blue} == 0x1F);
static_assert(colours::heading == 30);
static_assert(colours::field == 112);
// Each attribute is text colour plus sixteen times the background: white is 15 and red 4, so 4 *
// 16 + 15 = 79.
static_assert(colours::warning == 79 && on(C::red, C::white) == 0x4F);
// Only three bits hold the background, so white's 15 becomes 7 there: 7 * 16 + 15 = 127. Without
// the modulo the sum would be 255 and run into the blink bit.
static_assert(colours::panel == 127 && on(C::white, C::white) == 127);  // background taken modulo 8
// Blinking adds 128 to the attribute: 112 + 128 = 240.
static_assert(blinking(colours::field) == 240);
static_assert(colours::screen == 0x0F);
static_assert(colours::plain == 0x07);
static_assert(colours::highlight == 14);
// on() takes the background first, while Attr's braces take the text colour first. Swapping the
// two here would give blue on yellow instead of 1 * 16 + 14 = 30.
static_assert(on(C::blue, C::yellow).value() == 14 + 16);
static_assert(Attr{} == 7);
static_assert(colours::panel.byte() == 127);

// Every border code a screen names.
static_assert(Border{} == 0);
static_assert(borders::doubled == 2);
static_assert(borders::shadowedSingle == 11);
static_assert(borders::shadowed == 12);
static_assert(borders::titledSingleFlat == 101);
static_assert(borders::titledFlat == 102);
static_assert(borders::titled == 112);
// A border without a line still keeps its other digits: 100 for the title bar, 40 for the shadow
// and 0 for the line.
static_assert(Border{.line = Line::none, .shadow = Shadow::rightAbove, .titleBar = true} == 140);
static_assert(Border{.line = Line::single, .shadow = Shadow::leftAbove} == 31);
static_assert(Border{.line = Line::twin, .shadow = Shadow::leftBelow} == 22);

// The codes the kit hands back.
static_assert(code(functionKey(1)) == 1 && code(functionKey(10)) == 10 && code(End::pgUp) == 11);
// The function keys fill 1 to 10 and pgUp follows at once with 11, so a code converts to a
// function key number only inside that range.
static_assert(code(End::pgDn) == 12 && code(End::f3) == 3 && functionKeyNumber(End::f10) == 10);
static_assert(code(End::enter) == 13 && code(End::backTab) == 14 && code(End::tab) == 15 && code(End::up) == 16);
static_assert(code(End::ctrlHome) == 17 && code(End::ctrlEnd) == 18 && code(End::down) == 19);
static_assert(code(End::filledUp) == 20 && code(End::esc) == 27 && code(End::outsideClick) == 200);
static_assert(code(End::home) == 30 && code(End::end) == 35 && code(End::ins) == 40 && code(End::del) == 45);
// Zero means "not a function key"; enter's code 13 must not come back as a number.
static_assert(code(End::marked) == 50 && code(End::unmarked) == 55 && functionKeyNumber(End::enter) == 0);
// An end is no key code: ESC's end and ESC's key are both 27, but they never compare.
static_assert(!std::equality_comparable_with<End, int>);

// Field codes as the forms build them.
static_assert(fieldcode::text + fieldcode::autoAdvance == 1007);
// A field code is the kind plus its modifiers, added as plain numbers. The choice field further
// down is 30000 + 17 = 30017, a choice that takes upper case text.
static_assert(fieldcode::upperText == 17 && fieldcode::text + fieldcode::leaveEnds == 10007);
static_assert(fieldcode::lowerText == 27 && fieldcode::date == 8 && fieldcode::number == 30);
static_assert(fieldcode::protect == 100 && fieldcode::leaveEndsBoth == 20000 && fieldcode::choice == 30000);

// Holds one kit for the tests below. The members are declared in the order they depend on each
// other: wind is built on platform and input on wind, so reordering them would pass references to
// objects not yet constructed.
class KitFace : public ::testing::Test {
protected:
    // The body runs after all members exist, so the window set-up is done before a test makes its
    // first call on input.
    KitFace() { wind.INITWIND(1, 1, 7, 0, 15); }
    test::TestPlatform platform;
    WindowManager wind{platform};
    InputKit input{wind};
};

// A window described by field name is the window the positional call makes: same record,
// same cells.
TEST_F(KitFace, WindowDescriptionMakesThePositionalWindow) {
    // Pairs a description with the numbers it must turn into. Members a description leaves out
    // show the defaults: the first case names neither colour nor border and must give 31 and 12,
    // and centred must arrive as 100 in both directions.
    struct Case {
        WindowDescription window;
        int top, left, width, rows, colour, border;
    };
    // clang-format off
    const Case cases[] = {
        {{.title = "", .top = 18, .left = 3, .width = 42, .rows = 4}, 18, 3, 42, 4, 31, 12},
        {{.title = "@ Sort ", .top = 15, .left = 49, .width = 29, .rows = 8, .colour = colours::panel},
         15, 49, 29, 8, 127, 12},
        {{.title = "@ Edit ", .top = 10, .left = 9, .width = 64, .rows = 14, .border = borders::titled},
         10, 9, 64, 14, 31, 112},
        {{.title = "@ V ", .top = centred, .left = centred, .width = 49, .rows = 9, .colour = colours::warning},
         100, 100, 49, 9, 79, 12},
        {{.title = "@ Notes ", .top = 1, .left = 2, .width = 78, .rows = 25, .border = borders::titledFlat},
         1, 2, 78, 25, 31, 102},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Both managers get a fresh platform for each case, so no cells drawn by an earlier case
        // or by the other manager can hide a difference. The fixture's own wind takes no part.
        test::TestPlatform other, mine;
        WindowManager positional(other);
        positional.INITWIND(1, 1, 7, 0, 15);
        positional.MAKEWIND(3, c.window.title, c.top, c.left, c.width, c.rows, c.colour, c.border);
        WindowManager named(mine);
        named.INITWIND(1, 1, 7, 0, 15);
        named.MAKEWIND(3, c.window);
        const WindowRecord &a = positional.record(3), &b = named.record(3);
        EXPECT_EQ(a.top, b.top);
        EXPECT_EQ(a.left, b.left);
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.rows, b.rows);
        EXPECT_EQ(a.colour, b.colour);
        EXPECT_EQ(a.borderCode, b.borderCode);
        // The records can agree while the drawing differs, so each cell is compared as well.
        // ASSERT ends the test at the first wrong cell, where EXPECT could print one message for
        // each cell of the screen.
        for (int r = 1; r <= 25; ++r)
            for (int col = 1; col <= Console::columns; ++col)
                ASSERT_EQ(other.screen().at(r, col), mine.screen().at(r, col)) << r << "," << col;
    }
}

// A field described by field name is the field the fourteen positional arguments define.
TEST_F(KitFace, FieldDescriptionDefinesThePositionalField) {
    // Screens 1 and 2 live in the same kit and are opened with the same arguments, so a difference
    // between them can come only from how their fields were defined.
    input.INITINPT(1, 1, 1, 1, 1);
    input.INPTSCRN(1, 25, "E1", 14);
    input.INPTSCRN(2, 25, "E1", 14);
    input.MAKEFLD(1, 1, 1007, 4, 11, 50, 112, 112, 79, "ABC", "", 0, 0, 0);
    // The members left out must fall back to what the positional call spells out: 112 for the
    // normal and current colours, an empty fill, and 0 for hot letter, choice cursor and button.
    input.MAKEFLD(2, 1,
                  {.code = fieldcode::text + fieldcode::autoAdvance,
                   .row = 4,
                   .column = 11,
                   .width = 50,
                   .pressed = colours::warning,
                   .allowed = "ABC"});
    input.MAKEFLD(1, 2, 30017, 6, 3, 8, 31, 30, 31, "", "_", 2, 1, 1);
    // Gives the members the first field leaves out, each with a value other than its default, so
    // that a member wired to the wrong position shows up: 31, 30, 31 for the colours, then "_", 2,
    // 1 and 1.
    input.MAKEFLD(2, 2,
                  {.code = fieldcode::choice + fieldcode::upperText,
                   .row = 6,
                   .column = 3,
                   .width = 8,
                   .normal = colours::window,
                   .current = colours::heading,
                   .pressed = colours::window,
                   .fill = "_",
                   .hotLetter = 2,
                   .choiceCursor = 1,
                   .button = true});
    const InputScreen &a = input.screen(1), &b = input.screen(2);
    // Has to stop the test on a mismatch, because the loop indexes b by the size of a.
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (size_t i = 0; i < a.fields.size(); ++i) {
        const FieldRecord &x = a.fields[i], &y = b.fields[i];
        EXPECT_EQ(x.code, y.code);
        EXPECT_EQ(x.row, y.row);
        EXPECT_EQ(x.column, y.column);
        EXPECT_EQ(x.width, y.width);
        EXPECT_EQ(x.normalColour, y.normalColour);
        EXPECT_EQ(x.currentColour, y.currentColour);
        EXPECT_EQ(x.pressedColour, y.pressedColour);
        EXPECT_EQ(x.word, y.word);
        EXPECT_EQ(x.hotLetter, y.hotLetter);
        EXPECT_EQ(x.choiceCursor, y.choiceCursor);
    }
    // Allowed characters and fill are given per field but kept on the screen record, so they are
    // compared once, outside the loop.
    EXPECT_EQ(a.allowedText, b.allowedText);
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(a.editableCount, b.editableCount);
}

// Options passed by field name are the options the positional numbers give.
TEST_F(KitFace, OptionsByNameAreThePositionalOptions) {
    InputKit positional{wind};
    positional.INITINPT(3, 0, 1, 0, 1);
    // firstKeyClears is left out and must equal the positional 0 in fourth place; the decimal
    // point is named by its character, where the numbers use 0 for the comma.
    input.INITINPT({.dateFormat = 3, .decimalPoint = ',', .cursorAtStart = true, .beepOnRefusal = true});
    const InputOptions &a = positional.options(), &b = input.options();
    EXPECT_EQ(a.dateFormat, b.dateFormat);
    EXPECT_EQ(a.decimalPoint, b.decimalPoint);
    EXPECT_EQ(a.cursorAtStart, b.cursorAtStart);
    EXPECT_EQ(a.firstKeyClears, b.firstKeyClears);
    EXPECT_EQ(a.beepOnRefusal, b.beepOnRefusal);

    test::TestPlatform other;
    WindowManager numbered(other);
    numbered.INITWIND(1, 2, 7, 1, 15);
    // The fixture has already set wind up with 0 for monochrome, so this second call must replace
    // the earlier options, not just fill in missing ones.
    wind.INITWIND({.sound = KitSound::beep, .shadow = colours::plain, .monochrome = true, .buttons = colours::screen});
    EXPECT_EQ(numbered.soundMode(), wind.soundMode());
    EXPECT_EQ(numbered.shadowAttribute(), wind.shadowAttribute());
    EXPECT_EQ(numbered.monochrome(), wind.monochrome());
    EXPECT_EQ(numbered.buttonColour(), wind.buttonColour());
}

// A prompt box described by field name asks as the positional call does.
class PromptFace : public testing::InputFixture {};

// Runs the same dialogue twice on one screen and compares the answer, the exit key and the drawn
// cells.
TEST_F(PromptFace, PromptDescriptionAsksAsThePositionalBox) {
    struct Asked {
        std::string answer, screen;
        End exitKey = End::none;
    };
    // The keys are queued before the call, since the box reads its input while the call is
    // running. The screen is dumped before SHUTBOX takes the box away, which also clears the way
    // for the second run.
    auto ask = [&](auto&& call) {
        type("xy");
        keys({key::enter});
        Asked a;
        // A preset answer shows that typing replaces it: "ab" with "xy" typed must end as "XY",
        // the type "U" raising the letters, not as a mix of both.
        a.answer = "ab";
        call(a);
        a.screen = screen.dump();
        input.SHUTBOX(1);
        return a;
    };
    Asked positional =
        ask([&](Asked& a) { input.INPTBOX("@Name ", "U", 12, 11, 20, 31, 112, a.answer, a.exitKey, 0, 0); });
    // This form returns the exit key, where the positional one writes it through a reference;
    // storing it in the same member lets both be compared alike.
    Asked named = ask([&](Asked& a) {
        a.exitKey = input.INPTBOX({.prompt = "@Name ",
                                   .type = "U",
                                   .row = 12,
                                   .column = 11,
                                   .width = 20,
                                   .colour = colours::window,
                                   .fieldColour = colours::field},
                                  a.answer);
    });
    EXPECT_EQ(positional.answer, "XY");
    EXPECT_EQ(named.answer, positional.answer);
    EXPECT_EQ(code(named.exitKey), code(positional.exitKey));
    EXPECT_EQ(named.screen, positional.screen);
}

}  // namespace
}  // namespace vp::ui
