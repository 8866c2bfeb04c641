#pragma once

namespace vp::ui {

// Line style of a frame or a divider.
enum class Line { none, single, twin };

// Where a window's shadow falls.
enum class Shadow { none, rightBelow, leftBelow, leftAbove, rightAbove };

// A border code: units the line style, tens the shadow side, 100 a title bar (a title row
// with a divider under it).
struct Border {
    Line line = Line::none;
    Shadow shadow = Shadow::none;
    bool titleBar = false;

    constexpr int code() const { return (titleBar ? 100 : 0) + 10 * static_cast<int>(shadow) + static_cast<int>(line); }
    constexpr operator int() const { return code(); }
};

// The borders the screens share.
namespace borders {
constexpr Border doubled{Line::twin};                                 // 2
constexpr Border shadowed{Line::twin, Shadow::rightBelow};            // 12
constexpr Border shadowedSingle{Line::single, Shadow::rightBelow};    // 11
constexpr Border titled{Line::twin, Shadow::rightBelow, true};        // 112
constexpr Border titledFlat{Line::twin, Shadow::none, true};          // 102
constexpr Border titledSingleFlat{Line::single, Shadow::none, true};  // 101
}  // namespace borders

}  // namespace vp::ui
