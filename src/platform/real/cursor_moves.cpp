#include "platform/real/cursor_moves.h"

#include <algorithm>

namespace vp::term {
namespace {

// A way a cell or line at a time, as often as that; none beyond the length at which
// placing the cursor is always shorter.
std::string repeated(const std::string& once, int times) {
    constexpr int kLongest = 8;
    std::string out;
    for (int i = 0; i < times && times <= kLongest; ++i) out += once;
    return out;
}

// The shorter of two ways, either empty where the terminal lacks it.
std::string shorter(std::string a, std::string b) {
    if (a.empty()) return b;
    return b.empty() || a.size() <= b.size() ? a : b;
}

}  // namespace

void CursorMoves::setUp(const Capabilities& caps, bool lineFeedsKept, int lines, int columns) {
    caps_ = &caps;
    // A line feed that the line turns into a carriage return and line feed loses the column.
    lineFeedDown_ = lineFeedsKept || caps.cud1.find('\n') == std::string::npos;
    lines_ = std::max(lines, 0);
    columns_ = std::max(columns, 0);
    auto sizes = [&](Way way, int count) {
        std::vector<std::uint8_t> out(static_cast<size_t>(count));
        for (int n = way == Way::toColumn ? 0 : 1; n < count; ++n) {
            size_t size = textOf(way, n).size();
            out[static_cast<size_t>(n)] = static_cast<std::uint8_t>(size <= UINT8_MAX ? size : 0);
        }
        return out;
    };
    toColumn_ = sizes(Way::toColumn, columns_);
    forward_ = sizes(Way::forward, columns_);
    back_ = sizes(Way::back, columns_);
    down_ = sizes(Way::down, lines_);
    up_ = sizes(Way::up, lines_);
}

std::string CursorMoves::textOf(Way way, int count) const {
    const Capabilities& c = *caps_;
    switch (way) {
        case Way::stay: return {};
        case Way::toColumn: return c.toColumn(count);
        case Way::forward: return shorter(repeated(c.cuf1, count), Capabilities::by(c.cuf, count));
        case Way::back: return shorter(repeated(c.cub1, count), Capabilities::by(c.cub, count));
        case Way::down:
            return shorter(lineFeedDown_ ? repeated(c.cud1, count) : std::string(), Capabilities::by(c.cud, count));
        case Way::up: return shorter(repeated(c.cuu1, count), Capabilities::by(c.cuu, count));
        case Way::carriageReturn: return c.cr;
        case Way::lineFeed: return c.cud1;
    }
    return {};
}

CursorMoves::Step CursorMoves::step(Way way, int count) const {
    auto from = [&](const std::vector<std::uint8_t>& sizes) {
        size_t size = count >= 0 && static_cast<size_t>(count) < sizes.size() ? sizes[static_cast<size_t>(count)] : 0;
        return Step{way, count, size == 0 ? kNone : size};
    };
    switch (way) {
        case Way::stay: return {};
        case Way::toColumn: return from(toColumn_);
        case Way::forward: return from(forward_);
        case Way::back: return from(back_);
        case Way::down: return from(down_);
        case Way::up: return from(up_);
        case Way::carriageReturn: return {way, 0, caps_->cr.empty() ? kNone : caps_->cr.size()};
        case Way::lineFeed: return {way, 0, caps_->cud1.empty() ? kNone : caps_->cud1.size()};
    }
    return {};
}

// The shortest way along a line between two columns.
CursorMoves::Step CursorMoves::along(int from, int to) const {
    if (from == to) return {};
    Step best = step(Way::toColumn, to);
    auto consider = [&](Step other) {
        if (other.size < best.size) best = other;
    };
    consider(to > from ? step(Way::forward, to - from) : step(Way::back, from - to));
    if (to == 0) consider(step(Way::carriageReturn, 0));
    return best;
}

// The shortest way up or down between two lines, in the same column.
CursorMoves::Step CursorMoves::vertical(int from, int to) const {
    if (from == to) return {};
    return to > from ? step(Way::down, to - from) : step(Way::up, from - to);
}

CursorMoves::Move CursorMoves::shortest(int fromLine, int fromColumn, int line, int column, size_t absoluteSize) const {
    Move best;
    best.size = absoluteSize;
    if (fromLine == kUnknown || fromColumn == kUnknown || line >= lines_ || column >= columns_) return best;
    auto consider = [&](Step a, Step b, Step c) {
        if (a.size == kNone || b.size == kNone || c.size == kNone) return;
        size_t size = a.size + b.size + c.size;
        if (size < best.size) best = Move{{a, b, c}, size, false};
    };
    const Step carriageReturn = step(Way::carriageReturn, 0);
    // After a carriage return a line feed reaches the start of the line below, translated or not.
    if (line == fromLine + 1) consider(carriageReturn, step(Way::lineFeed, 0), along(0, column));
    consider(carriageReturn, vertical(fromLine, line), along(0, column));
    // Where a wrap is pending, only a carriage return leaves the cursor where all terminals agree.
    if (fromColumn < columns_) consider(vertical(fromLine, line), along(fromColumn, column), Step{});
    return best;
}

size_t CursorMoves::size(int fromLine, int fromColumn, int line, int column, size_t absoluteSize) const {
    if (fromLine == line && fromColumn == column) return 0;
    return shortest(fromLine, fromColumn, line, column, absoluteSize).size;
}

std::string CursorMoves::text(int fromLine, int fromColumn, int line, int column) const {
    if (fromLine == line && fromColumn == column) return {};
    std::string absolute = caps_->moveTo(line, column);
    Move m = shortest(fromLine, fromColumn, line, column, absolute.size());
    if (m.absolute) return absolute;
    std::string out;
    for (const Step& s : m.steps) out += textOf(s.way, s.count);
    return out;
}

}  // namespace vp::term
