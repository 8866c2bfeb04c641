/*
 * Turns keys and wheel notches into bar moves, sideways scrolling, marks or the end of a pick.
 * handleKey returns false for a key to be answered with a beep, which the loop in run() sounds.
 * Bar moves go through moveBy: settle picks the target, pos_ is updated, the changed rows or the
 * whole page are repainted, and afterMove brings the thumbs and the help line up to date. keys_
 * says which keys end the pick instead.
 */
#include <algorithm>
#include <cstddef>

#include "platform/keys.h"
#include "ui/pick_session.h"

namespace vp::ui::pick {

namespace {
constexpr char kMarked = 16;
constexpr char kPointer = static_cast<char>(175);
}  // namespace

bool Session::handleKey(int k) {
    const int vis = visible();
    switch (k) {
        case key::down: return keyDown(true);
        case key::up: return keyUp(true);
        case key::pgDn:
            if (keys_.form) return end(End::pgDn);
            // Lands on the last item of the next page: with 10 rows, item 15 on row 5 steps 15 to
            // item 30, and moveBy holds the bar at row 10, showing 21 to 30.
            return pos_.current < count_ && moveBy(2 * vis - pos_.barRow);
        case key::pgUp:
            if (keys_.form) return end(End::pgUp);
            // Lands on the first item of the page before: with 10 rows, item 25 on row 5 steps
            // back 14 to item 11, shown on row 1.
            return pos_.current > 1 && moveBy(-(vis + pos_.barRow - 1));
        case key::end:
            if (keys_.form) return end(End::end);
            return moveBy(count_ - pos_.current);
        case key::home:
            if (keys_.form) return end(End::home);
            return keyHome();
        case key::esc: return keys_.esc && end(End::esc);
        case key::enter: return keys_.enter && end(End::enter);
        case key::tab: return tabKey(true);
        case key::shiftTab: return tabKey(false);
        case key::left: return arrowKey(true);
        case key::right: return arrowKey(false);
        case key::ins: return insDelKey(true);
        case key::del: return insDelKey(false);
        default: break;
    }
    if (k >= key::f1 && k <= key::f10 && (k - key::f1) % 256 == 0) {
        // Function key codes lie 256 apart, so f1 + 512 gives n = 3.
        int n = (k - key::f1) / 256 + 1;
        return keys_.function[static_cast<size_t>(n)] && end(functionKey(n));
    }
    if (k >= 1 && k <= 255) return characterKey(k);
    return false;
}

bool Session::keyDown(bool keyboard) {
    // Without a bar, the step from row 1 scrolls the page one line: with 10 rows, item 1 goes to
    // item 11 on row 10, showing 2 to 11. keyUp mirrors this from the last row.
    if (pos_.current < count_) return moveBy(opt_.noBar && pos_.barRow == 1 ? visible() : 1);
    if (keys_.form) return end(End::down);
    if (keyboard && count_ <= visible()) return moveBy(1 - pos_.current);  // wrap to the top
    return false;
}

bool Session::keyUp(bool keyboard) {
    if (pos_.current > 1) return moveBy(opt_.noBar && pos_.barRow == visible() ? -visible() : -1);
    if (keys_.form) return end(End::up);
    if (keyboard && count_ <= visible()) return moveBy(count_ - pos_.current);  // wrap to the bottom
    return false;
}

bool Session::keyHome() {
    bool offsetChanged = pos_.hOffset != 1;
    pos_.hOffset = 1;
    // A changed offset is passed as pageDirty, so the page is repainted even when the bar is
    // already on item 1.
    return moveBy(1 - pos_.current, offsetChanged);
}

bool Session::arrowKey(bool toLeft) {
    if (!sideways_ && keys_.arrows) return end(toLeft ? End::backTab : End::tab);
    return scrollBy(toLeft ? -1 : 1);
}

bool Session::tabKey(bool forward) {
    if (buttons_ != 0 && input_ != nullptr) return focusButtons();
    if (keys_.tab) return end(forward ? End::tab : End::backTab);
    if (sideways_) return scrollBy(forward ? 14 : -14);
    return false;
}

bool Session::insDelKey(bool ins) {
    if (ins && keys_.ins) return end(End::ins);
    if (!ins && keys_.del) return end(End::del);
    // Once either key ends the pick, the other is refused rather than used for marking.
    if (keys_.ins || keys_.del) return false;
    return markKey(ins);
}

bool Session::characterKey(int ch) {
    if (marking_) {
        if (ch == '+') return markKey(true);
        if (ch == '-') return markKey(false);
        if (ch == ' ' || ch == kMarked) {
            if (!keys_.form) markAll();
            return false;  // the bar stays: the click tells the user so
        }
    }
    if (keys_.form) return false;
    return search(ch);
}

bool Session::markKey(bool mark) {
    if (!marking_) return false;
    char& m = marks_[static_cast<size_t>(pos_.current - 1)];
    char want = mark ? kMarked : ' ';
    bool changed = m != want;
    m = want;
    if (changed) drawMarkCell(pos_.current);
    // A form ends only when the mark really changed; elsewhere the bar steps on, ready for the
    // next item.
    if (keys_.form) return changed && end(mark ? End::marked : End::unmarked);
    return moveBy(1);
}

void Session::markAll() {
    // One unmarked item is enough to mark them all; only a fully marked list is cleared.
    bool anyUnmarked = std::any_of(marks_.begin(), marks_.end(), [](char c) { return c != kMarked; });
    std::fill(marks_.begin(), marks_.end(), anyUnmarked ? kMarked : ' ');
    int last = std::min(count_, topItem() + visible() - 1);
    for (int i = topItem(); i <= last; ++i) drawMarkCell(i);
}

bool Session::search(int ch) {
    int wanted = (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A' : ch;
    int start = opt_.search ? pos_.current : pos_.current + 1;
    int found = 0;
    for (int n = 0; n < count_ && found == 0; ++n) {
        // Goes once round the list: with 5 items and start 5 the order is 5, 1, 2, 3, 4. A start
        // of 6, one past the end, wraps to 1.
        int i = (start - 1 + n) % count_ + 1;
        if (items_[static_cast<size_t>(i)].hot == wanted) found = i;
    }
    if (found == 0) return false;
    moveBy(found - pos_.current);
    if (opt_.search) end(End::enter);
    return true;
}

// The target of a step, held within the list and never on a separator.
int Session::settle(int target, int step) const {
    int dir = step >= 0 ? 1 : -1;
    target = std::clamp(target, 1, count_);
    while (isSeparator(target)) {
        // Repeats the whole step past a separator, until an item is found or the end of the list
        // stops it.
        int next = std::clamp(target + step, 1, count_);
        if (next == target) break;
        target = next;
    }
    // A separator at the end of the list: step back the other way (item 1 never is one).
    while (isSeparator(target)) target -= dir;
    return target;
}

bool Session::moveBy(int step, bool pageDirty) {
    int target = settle(pos_.current + step, step);
    if (target == pos_.current && !pageDirty) return false;
    int old = pos_.current;
    int newBar = pos_.barRow + (target - old);
    pos_.current = target;
    if (opt_.pointer) {
        // The pointer lives in marks_, so it moves before the rows are drawn from there.
        marks_[static_cast<size_t>(old - 1)] = ' ';
        marks_[static_cast<size_t>(target - 1)] = kPointer;
    }
    if (newBar >= 1 && newBar <= visible() && !pageDirty) {
        // The old row is repainted while barRow still names it.
        drawRow(old, pos_.barRow, false);
        pos_.barRow = newBar;
        drawRow(target, newBar, true);
    } else {
        // The target lies off the page, so the bar stops at the nearer edge and the items scroll
        // under it.
        pos_.barRow = std::clamp(newBar, 1, visible());
        if (pageDirty) drawHeading();
        drawPage(true);
    }
    afterMove();
    return true;
}

bool Session::scrollBy(int step) {
    // largest_ can fall below 1 when the items are narrow, and clamp needs its upper bound no
    // lower than its lower one.
    int offset = std::clamp(pos_.hOffset + step, 1, std::max(largest_, 1));
    if (offset == pos_.hOffset) return false;
    pos_.hOffset = offset;
    drawHeading();
    drawPage(true);
    drawThumbs();
    return true;
}

// The wheel moves the bar three items a notch through a list longer than its window, one
// through a menu that shows all its items; like any mouse action it never beeps or wraps.
void Session::wheel(int notches) {
    if (keys_.form) return;
    int perNotch = count_ > visible() ? 3 : 1;
    moveBy(notches * perNotch);
}

void Session::afterMove() {
    drawThumbs();
    wind_.SHOWINFO(help_.at(pos_.current));
}

}  // namespace vp::ui::pick
