/*
 * Paints a pick: its items, marks, heading and scroll bars, at places counted from the frame's top
 * left corner. Items fill rows 1 to visible(), with the mark in column 1 and the text from column
 * 2. The painters read pos_, marks_ and colours_, so a caller changes those before it draws.
 * drawScrollBars lays the track first and drawThumbs then moves the thumbs over it.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "ui/pick_session.h"

namespace vp::ui::pick {

namespace {

const std::string kTrack = cp437("░");
const std::string kThumb = cp437("▓");

}  // namespace

void Session::put(int row, int col, std::string_view text, std::uint8_t attr) {
    MousePointerHidden hidden(console_);
    console_.putText(frame_.top + row, frame_.left + col, text, attr);
}

void Session::putCells(int row, int col, const std::vector<Cell>& cells) {
    MousePointerHidden hidden(console_);
    for (const Cell& c : cells) console_.put(frame_.top + row, frame_.left + col++, c);
}

// The mark takes the row's background with its own foreground: row 0x71 and mark colour 4 give
// 0x74. Mark colour 0 leaves the row's colours.
std::uint8_t Session::markAttr(std::uint8_t rowAttr) const {
    if (colours_.mark == 0) return rowAttr;
    return static_cast<std::uint8_t>((rowAttr & 0x70) | colours_.mark);
}

void Session::drawRow(int i, int row, bool withBar) {
    const Item& item = items_[static_cast<size_t>(i)];
    if (item.separator) {
        wind_.LINEWIND(row, 1);
        return;
    }
    bool bar = withBar && barDrawn();
    std::uint8_t text = bar ? colours_.bar : colours_.normal;
    std::uint8_t hot = bar ? colours_.hotBar : colours_.hotNormal;
    int textWidth = frame_.width - 4;
    // The cells are the mark, the text and a closing blank: a frame 20 wide has 18, with 16 for
    // text. They start as blanks, so a short text wipes what stood there.
    std::vector<Cell> cells(static_cast<size_t>(frame_.width - 2), Cell{' ', text});
    // items_ counts from 1 but marks_ from 0, hence the i - 1.
    cells[0] = Cell{static_cast<std::uint8_t>(marks_[static_cast<size_t>(i - 1)]), markAttr(text)};
    std::string_view shown = item.shown;
    if (!colours_.hot) {
        // Offset 3 skips two characters; the min keeps substr in range for an item shorter than
        // the offset, which then shows blank.
        size_t from = std::min(shown.size(), static_cast<size_t>(pos_.hOffset - 1));
        shown = shown.substr(from, static_cast<size_t>(textWidth));
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        bool isHot = colours_.hot && static_cast<int>(k) == item.hotIndex;
        cells[k + 1] = Cell{static_cast<std::uint8_t>(shown[k]), isHot ? hot : text};
    }
    putCells(row, 1, cells);
}

void Session::drawMarkCell(int i) {
    int row = i - topItem() + 1;
    if (row < 1 || row > visible() || isSeparator(i)) return;
    bool bar = i == pos_.current && barDrawn();
    std::uint8_t text = bar ? colours_.bar : colours_.normal;
    put(row, 1, std::string(1, marks_[static_cast<size_t>(i - 1)]), markAttr(text));
}

void Session::drawPage(bool withBar) {
    int top = topItem();
    for (int row = 1; row <= visible() && top + row - 1 <= count_; ++row) {
        int i = top + row - 1;
        drawRow(i, row, withBar && i == pos_.current);
    }
}

void Session::drawHeading() {
    if (heading_.empty() || !frame_.titleBar) return;
    size_t width = static_cast<size_t>(frame_.width - 4);
    // The heading scrolls with the items, by the same offset.
    size_t from = std::min(heading_.size(), static_cast<size_t>(pos_.hOffset - 1));
    std::string text = heading_.substr(from, width);
    text.resize(width, ' ');
    put(-1, 2, text, colours_.window);
}

void Session::drawScrollBars() {
    const std::uint8_t w = colours_.window;
    if (vBar_) {
        int col = frame_.width - 1;
        put(1, col, cp437("↑"), w);
        put(visible(), col, cp437("↓"), w);
        // With three rows the one cell between the arrows is left to the thumb, which drawThumbs
        // puts there.
        for (int row = 2; visible() > 3 && row <= visible() - 1; ++row) put(row, col, kTrack, w);
    }
    if (hBar_) {
        int row = frame_.rows - 1;
        put(row, 1, cp437("←"), w);
        put(row, frame_.width - 2, cp437("→"), w);
        if (frame_.width > 5) put(row, 2, std::string(static_cast<size_t>(frame_.width - 4), kTrack[0]), w);
    }
}

void Session::drawThumbs() {
    const std::uint8_t w = colours_.window;
    if (vBar_ && visible() > 2) {
        int row = verticalThumb(pos_.current, visible(), count_);
        if (row != vThumb_) {
            // A thumb row of 0 means none is drawn yet, so there is no old place to turn back into
            // track.
            if (vThumb_ != 0) put(vThumb_, frame_.width - 1, kTrack, w);
            put(row, frame_.width - 1, kThumb, w);
            vThumb_ = row;
        }
    }
    if (hBar_ && frame_.width > 4) {
        int col = horizontalThumb(pos_.hOffset, frame_.width, largest_);
        if (col != hThumb_) {
            if (hThumb_ != 0) put(frame_.rows - 1, hThumb_, kTrack, w);
            put(frame_.rows - 1, col, kThumb, w);
            hThumb_ = col;
        }
    }
}

}  // namespace vp::ui::pick
