// Where the screens stand: the window numbers they share and the areas they shade again.
#pragma once
#include "ui/backdrop.h"

namespace vp {

// The screens' windows: each number is one place, taken in turn by the screens listed.
struct Windows {
    // The whole-screen forms: settings, macros, notes, a problem screen, the restart's backdrop.
    static constexpr int full = 1;
    // The list window, or the entry form in its place.
    static constexpr int list = 2;
    // Over the list: the options menu, or what takes its place (the sort and file picks, the
    // call options, a call and its progress, manual dialing, a call ringing in).
    static constexpr int popup = 3;
};

namespace areas {
// Everything under the banner.
constexpr ui::ScreenArea belowBanner{.firstRow = 9, .lastRow = 25};
// Where the call's progress, keypad and talk boxes stand, left of the call options.
constexpr ui::ScreenArea callBox{.firstRow = 17, .lastRow = 24, .firstColumn = 1, .lastColumn = 47};
// Where the options menu stood.
constexpr ui::ScreenArea menu{.firstRow = 9, .lastRow = 24, .firstColumn = 44, .lastColumn = 80};
}  // namespace areas

}  // namespace vp
