#pragma once
#include <string_view>

#include "ui/attributes.h"
#include "ui/border.h"

namespace vp::ui {

// A top row, a left column or a print column of 100 centres the window or the text.
constexpr int centred = 100;

// A window as a screen describes it, passed by field name:
// `wind.MAKEWIND(Windows::popup, {.top = 18, .left = 3, .width = 42, .rows = 4, ...})`.
struct WindowDescription {
    std::string_view title = {};  // a leading "@" centres it
    int top = 0, left = 0, width = 0, rows = 0;
    Attr colour = colours::window;
    Border border = borders::shadowed;
};

}  // namespace vp::ui
