// The status line's texts: date, time of day, call timer, and zeros shown as O.
#include "dialer/clock_line.h"

#include <gtest/gtest.h>

namespace vp {
namespace {

TEST(ClockLine, DisplayZerosChangesOnlyZeros) {
    EXPECT_EQ(displayZeros("10-20-2026 0a0"), "1O-2O-2O26 OaO");
    EXPECT_EQ(displayZeros(""), "");
}

// The month name is right-aligned in nine columns, so May gets six blanks and September none, and
// the day loses its leading zero. Months outside 1 to 12 are shown as January.
TEST(ClockLine, DateText) {
    struct Case {
        const char* date;
        const char* text;
    };
    for (Case c : {Case{"01-05-2026", "  January 5, 2026"}, Case{"12-21-2026", " December 21, 2026"},
                   Case{"10-20-2026", "  October 20, 2026"}, Case{"09-01-2027", "September 1, 2027"},
                   Case{"05-31-2026", "      May 31, 2026"}, Case{"13-01-2026", "  January 1, 2026"},
                   Case{"00-01-2026", "  January 1, 2026"}})
        EXPECT_EQ(dateLineText(c.date), c.text) << c.date;
}

// Hour 0 becomes 12 am and hour 12 stays 12 pm. Hours of one digit get a leading blank, which
// keeps the width at eleven characters.
TEST(ClockLine, TimeOfDayText) {
    struct Case {
        const char* time;
        const char* text;
    };
    for (Case c : {Case{"00:15:00", "12:15:00 am"}, Case{"12:00:00", "12:00:00 pm"}, Case{"13:05:09", " 1:05:09 pm"},
                   Case{"09:05:33", " 9:05:33 am"}, Case{"11:59:59", "11:59:59 am"}, Case{"23:59:59", "11:59:59 pm"}})
        EXPECT_EQ(clockLineText(c.time), c.text) << c.time;
}

// A negative difference gains one day: 5 less 86395 is -86390, and adding 86400 gives 10 seconds.
TEST(ClockLine, CallTimer) {
    struct Case {
        const char* start;
        const char* now;
        const char* shown;
    };
    for (Case c : {Case{"10:59:50", "11:00:00", "OO:OO:1O"}, Case{"10:00:00", "11:02:05", "O1:O2:O5"},
                   Case{"10:00:00", "10:00:00", "OO:OO:OO"},
                   Case{"23:59:55", "00:00:05", "OO:OO:1O"},  // past midnight: one day added
                   Case{"00:00:00", "23:59:59", "23:59:59"}})
        EXPECT_EQ(displayZeros(callTimerText(elapsedSeconds(c.start, c.now))), c.shown) << c.start << " " << c.now;
    // Hours are not cut to two digits: 360061 seconds are 100 hours, one minute and one second.
    EXPECT_EQ(callTimerText(100 * 3600 + 61), "100:01:01");
}

}  // namespace
}  // namespace vp
