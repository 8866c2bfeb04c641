// What the screens ask idle() to wake them for: nothing on a screen that only waits for
// input, the next whole second where the clock shows seconds.
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "call_fixture.h"

namespace vp::test {
namespace {

TEST(WakeDeadline, TheMainScreenAsksForNothing) {
    Scenario sc;
    sc.dir().write("vp.cnf", configText());
    sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
    sc.run();
    ASSERT_TRUE(sc.waiting) << sc.screen().dump();
    EXPECT_EQ(sc.platform.lastWakeDeadline, std::numeric_limits<double>::infinity());
}

struct CallWake : CallTest {};

// The virtual time of day turns its seconds on whole monotonic seconds.
TEST_F(CallWake, DialingAndTalkingWakeOnTheNextSecond) {
    press(1, key::enter);
    press(12, key::enter);
    std::vector<std::pair<double, double>> seen;  // now, deadline
    for (double t : {3.0, 6.5, 15.25})
        at(t, [&] { seen.emplace_back(sc.platform.now(), sc.platform.lastWakeDeadline); });
    run();
    ASSERT_EQ(seen.size(), 3u);
    // Asked for in the pass before the clock moved on by its step.
    for (auto [now, deadline] : seen) {
        double asked = now - sc.platform.step;
        EXPECT_GT(deadline, asked) << "at " << now;
        EXPECT_LE(deadline - asked, 1.003) << "at " << now;
        EXPECT_LT(deadline - std::floor(deadline), 0.004) << "just past a whole second, at " << now;
    }
}

// Back from the notes editor, the talk screen asks for its next second before it waits:
// otherwise the real platform sleeps until a key and the timer stands still.
TEST_F(CallWake, TheTalkScreenAsksForTheNextSecondRightAfterTheNotes) {
    option(cnf::notes, true);
    press(1, key::enter);
    press(12, key::enter);
    press(20, key::f(5));
    press(21, key::f1);
    bool notesShown = false;
    at(20.5, [&] { notesShown = sc.screen().showsText("Type your comments and notes below."); });
    std::vector<double> deadlines;
    for (double t = 21.005; t < 21.05; t += 0.01) at(t, [&] { deadlines.push_back(sc.platform.lastWakeDeadline); });
    run();
    EXPECT_TRUE(notesShown);
    ASSERT_EQ(deadlines.size(), 5u);
    EXPECT_TRUE(sc.screen().showsText("Press F5 to take notes.")) << sc.screen().dump();
    for (double d : deadlines) EXPECT_TRUE(std::isfinite(d)) << "an idle pass without a wake-up after the notes";
}

}  // namespace
}  // namespace vp::test
