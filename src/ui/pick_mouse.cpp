/*
 * Runs a pick list from the mouse while the left button is held. followMouse reads the pointer in
 * a loop, locate turns it into a part of the frame, and act moves the bar, pages or scrolls and
 * answers how many ticks to wait before the next pass. Where the press began decides whether the
 * scroll bar tracks respond, and the last pass decides whether letting go counts as a click on an
 * item. The double-click memory belongs to the session, so it carries over from one press to the
 * next.
 */
#include <algorithm>
#include <cstdint>

#include "ui/pick_session.h"

namespace vp::ui::pick {

namespace {
constexpr int kFrameWait = 1;  // ticks after an arrow or frame step
constexpr int kPageWait = 3;   // ticks after a page step in a track
constexpr int kDoubleClick = 10;
constexpr std::uint32_t kTicksPerDay = 1573040;  // the tick count starts again at midnight

// Allows for one midnight in between: from 1573030 to 5 gives 5 + 1573040 - 1573030 = 15.
std::uint32_t ticksBetween(std::uint32_t from, std::uint32_t to) {
    return to >= from ? to - from : to + kTicksPerDay - from;
}
}  // namespace

// Follows the pointer while the left button is held; true when the pick ended.
bool Session::followMouse() {
    MouseState m = console_.mouse();
    Where pressed = locate(m);
    // Settled once, at the press: a drag that began on an item and strays onto the right border
    // acts as an arrow there, not as the scroll bar.
    bool onVBar = pressed.edge == Edge::right && vBar_;
    bool onHBar = pressed.edge == Edge::bottom && hBar_;
    bool onItem = false;
    const int pressedButton = pressed.edge == Edge::outside ? buttonUnder() : 0;
    while (m.leftDown) {
        console_.flushKeys();  // keys typed while the button is held are dropped
        int wait = act(locate(m), onVBar, onHBar, onItem);
        if (ended()) return true;
        if (wait > 0)
            waitTicks(wait);
        else
            wind_.platform().idle();
        m = console_.mouse();
    }
    // A click on a button acts as that button.
    if (pressedButton != 0 && buttonUnder() == pressedButton) return end(pressedButton == 1 ? End::enter : End::esc);
    return release(onItem);
}

// Rows and columns count from the frame's top left corner. Rows are tested before columns, so the
// corners belong to the top or bottom border.
Session::Where Session::locate(const MouseState& m) const {
    Where w;
    w.row = m.row - frame_.top;
    w.col = m.col - frame_.left;
    bool across = w.col >= 0 && w.col < frame_.width;
    if (frame_.titleBar && across && w.row >= -2 && w.row < 0)
        w.edge = Edge::top;  // the title bar belongs to the top border, as the window manager sees it
    else if (w.row < 0 || w.row >= frame_.rows || !across)
        w.edge = Edge::outside;
    else if (w.row == 0)
        w.edge = Edge::top;
    else if (w.row == frame_.rows - 1)
        w.edge = Edge::bottom;
    else if (w.col == frame_.width - 1)
        w.edge = Edge::right;
    else if (w.col == 0)
        w.edge = Edge::left;
    else
        w.edge = Edge::inside;
    return w;
}

// One pass of the held button; answers how many ticks to wait before the next.
int Session::act(const Where& w, bool pressedOnVBar, bool pressedOnHBar, bool& onItem) {
    onItem = false;
    switch (w.edge) {
        case Edge::inside: {
            // With item 12 on bar row 3 the top item is 10, so a pointer on row 2 means item 11.
            int i = topItem() + w.row - 1;
            if (i > count_ || isSeparator(i)) {
                // A click on a separator or below the last item breaks up a double click.
                lastClickItem_ = 0;
                return 0;
            }
            onItem = true;
            moveBy(i - pos_.current);
            return 0;
        }
        case Edge::top: keyUp(false); return kFrameWait;
        case Edge::left: arrowKey(true); return kFrameWait;
        case Edge::right:
            if (pressedOnVBar) return verticalTrack(w.row);
            arrowKey(false);
            return kFrameWait;
        case Edge::bottom:
            if (pressedOnHBar) return horizontalTrack(w.col);
            keyDown(false);
            return kFrameWait;
        case Edge::outside:
            if (keys_.outside && buttons_ == 0) {
                drawRow(pos_.current, pos_.barRow, true);
                end(End::outsideClick);
            }
            return 0;
    }
    return 0;
}

int Session::verticalTrack(int row) {
    const int vis = visible();
    if (row == 1 || row == vis) {
        row == 1 ? keyUp(false) : keyDown(false);
        return kFrameWait;
    }
    if (vis <= 2 || row < 2 || row > vis - 1) return 0;
    int thumb = verticalThumb(pos_.current, vis, count_);
    if (row == thumb) return 0;
    bool upward = row < thumb;
    // Upward lands on the top item of the page before, downward on the last item of the page
    // after. With 10 rows and the bar on row 3 that is -12 or +17.
    int step = upward ? -(vis + pos_.barRow - 1) : 2 * vis - pos_.barRow;
    int after = verticalThumb(std::clamp(pos_.current + step, 1, count_), vis, count_);
    // The cells beside the arrows page without the test below, which elsewhere keeps a held button
    // from swinging the thumb to and fro around the pointer.
    bool everyTime = row == 2 || row == vis - 1;
    if (!everyTime && (upward ? after < row : after > row)) return 0;  // would pass the pointer
    return moveBy(step) ? kPageWait : 0;
}

int Session::horizontalTrack(int col) {
    const int width = frame_.width;
    if (width > 3 && (col == 1 || col == width - 2)) {
        scrollBy(col == 1 ? -1 : 1);
        return kFrameWait;
    }
    if (col < 2 || col > width - 3) return 0;  // the corners
    int thumb = horizontalThumb(pos_.hOffset, width, largest_);
    if (col == thumb) return 0;
    bool leftward = col < thumb;
    int step = leftward ? -14 : 14;
    int after = horizontalThumb(std::clamp(pos_.hOffset + step, 1, largest_), width, largest_);
    bool everyTime = col == 2 || col == width - 3;
    if (!everyTime && (leftward ? after <= col : after >= col)) return 0;  // must stay short of the pointer
    return scrollBy(step) ? kPageWait : 0;
}

bool Session::release(bool onItem) {
    if (!onItem || !keys_.mouseRelease) return false;
    if (!keys_.doubleClick) return end(End::enter);
    std::uint32_t now = wind_.platform().clock().ticks();
    // Ten ticks are about 0.55 seconds. A click that comes too late, or on another item, becomes
    // the first of a new pair.
    if (lastClickItem_ == pos_.current && ticksBetween(lastClickTick_, now) < kDoubleClick) return end(End::enter);
    lastClickItem_ = pos_.current;
    lastClickTick_ = now;
    return false;
}

// Counts changes of the tick value, not their size, so the return to 0 at midnight is one step
// like the others.
void Session::waitTicks(int ticks) {
    Clock& clock = wind_.platform().clock();
    std::uint32_t last = clock.ticks();
    while (ticks > 0) {
        wind_.platform().wakeBy(clock.monotonicSeconds() + 1 / 18.2);
        wind_.platform().idle();
        console_.flushKeys();
        std::uint32_t now = clock.ticks();
        if (now != last) {
            --ticks;
            last = now;
        }
    }
}

}  // namespace vp::ui::pick
