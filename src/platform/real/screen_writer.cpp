#include "platform/real/screen_writer.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <utility>

#include "platform/cp437.h"

namespace vp::term {

void ScreenWriter::setUp(const Capabilities& caps, ColourDepth depth, bool utf8) {
    caps_ = &caps;
    depth_ = depth;
    utf8_ = utf8;
    lowerRightSafe_ = !caps.autoMargin || caps.wrapPending;
    for (size_t ch = 0; ch < utf8Glyphs_.size(); ++ch) {
        std::string text;
        appendUtf8(text, cp437ToUnicode(static_cast<std::uint8_t>(ch)));
        utf8Sizes_[ch] = static_cast<std::uint8_t>(std::min<size_t>(text.size(), 4));
        std::copy_n(text.begin(), utf8Sizes_[ch], utf8Glyphs_[ch].begin());
    }
    makeMoves();
    forget();
}

void ScreenWriter::setSize(int lines, int columns) {
    lines_ = lines;
    columns_ = columns;
    makeMoves();
}

void ScreenWriter::setLineFeedsKept(bool kept) {
    lineFeedsKept_ = kept;
    makeMoves();
}

// Without UTF-8: the terminal's own line set where it has the character, a block as a
// blank in reversed colours, the nearest plain letter for the rest.
Glyph ScreenWriter::glyphFor(const Cell& cell) const {
    Glyph g;
    if (utf8_) {
        g.bytes = utf8Glyphs_[cell.ch];
        g.size = utf8Sizes_[cell.ch];
        g.look = lookFor(cell.attr, depth_);
        return g;
    }
    char letter = lineLetterFor(cell.ch);
    char mapped = letter != 0 ? caps_->lineSet[static_cast<size_t>(letter)] : 0;
    bool block = mapped == 0 && isSolidBlock(cell.ch);
    g.look = lookFor(cell.attr, depth_, block);
    g.lineSet = mapped != 0;
    g.bytes[0] = mapped != 0 ? mapped : block ? ' ' : asciiFor(cell.ch);
    g.size = 1;
    return g;
}

void ScreenWriter::forget() { state_ = State{}; }

void ScreenWriter::clearScreen() {
    if (lineSetMayBeOn()) out_ += caps_->rmacs;
    out_ += caps_->sgr0 + caps_->clear;
    state_ = State{};
    state_.line = state_.column = 0;
    state_.lineSetKnown = true;
    // The reset leaves the terminal's own colours, which no look with colours has.
    state_.lookKnown = depth_ == ColourDepth::none;
}

std::string ScreenWriter::take() { return std::exchange(out_, std::string()); }

void ScreenWriter::makeMoves() {
    if (caps_ != nullptr) moves_.setUp(*caps_, lineFeedsKept_, lines_, columns_);
}

std::string ScreenWriter::moveText(const State& s, int line, int column) const {
    return moves_.text(s.line, s.column, line, column);
}

void ScreenWriter::move(State& s, std::string& out, int line, int column) const {
    out += moveText(s, line, column);
    s.line = line;
    s.column = column;
}

void ScreenWriter::moveTo(int line, int column) { move(state_, out_, line, column); }

void ScreenWriter::setLook(State& s, std::string& out, const Glyph& g) const {
    if (g.lineSet != s.lineSet || !s.lineSetKnown) out += g.lineSet ? caps_->smacs : caps_->rmacs;
    s.lineSet = g.lineSet;
    s.lineSetKnown = true;
    out += sgrChange(s.lookKnown ? &s.look : nullptr, g.look, depth_);
    s.look = g.look;
    s.lookKnown = true;
}

// The cursor after `columns` characters: past the last column it waits there for the next
// character (a pending wrap) or, on terminals that wrap at once, is not known.
void ScreenWriter::advance(State& s, int columns) const {
    s.column += columns;
    if (s.column < columns_) return;
    if (caps_->autoMargin && caps_->wrapPending) {
        s.column = columns_;
    } else {
        s.line = s.column = kUnknown;
    }
}

// An erased blank must look as a written one: the background it takes is the current one
// only where the terminal says so; without colours it is the plain look.
bool ScreenWriter::erasable(const Glyph& g) const {
    if (!g.blank() || g.look.bold || g.look.blink || g.look.reverse) return false;
    return depth_ == ColourDepth::none || caps_->backColourErase;
}

// Terminals differ in what they repeat (tmux repeats only ASCII, a UTF-8 character once):
// only a printable character of one byte is repeated everywhere.
bool ScreenWriter::repeatable(const Glyph& g) { return g.size == 1 && g.bytes[0] >= 0x20 && g.bytes[0] < 0x7F; }

// `count` of the same glyph: written out, repeated or erased, whichever is shortest.
// `more` says that the row goes on after them.
void ScreenWriter::drawGroup(State& s, std::string& out, int line, int column, const Glyph& g, int count,
                             bool more) const {
    move(s, out, line, column);
    setLook(s, out, g);
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    const size_t literal = g.size * static_cast<size_t>(count);
    // A repeat that leaves the cursor on the last column makes some emulators (libvterm)
    // wrap the character after it: it ends a cell earlier, and that cell is written.
    int repeated = column + count == columns_ - 1 ? count - 1 : count;
    std::string tail = repeated >= 2 && repeatable(g) ? caps_->repeatTail(repeated) : std::string();
    size_t viaRepeat = tail.empty() ? kNone : g.size * static_cast<size_t>(1 + count - repeated) + tail.size();
    std::string erase;
    size_t viaErase = kNone;
    if (erasable(g)) {
        bool toEnd = column + count == columns_ && !caps_->el.empty();
        erase = toEnd ? caps_->el : caps_->erase(count);
        if (!erase.empty()) viaErase = erase.size() + (more ? moveText(s, line, column + count).size() : 0);
    }
    if (viaErase < literal && viaErase < viaRepeat) {
        out += erase;  // the cursor stays
        return;
    }
    if (viaRepeat < literal) {
        out += g.text();
        out += tail;
        advance(s, repeated);
        count -= repeated;
    }
    for (int i = 0; i < count; ++i) out += g.text();
    advance(s, count);
}

void ScreenWriter::drawSpan(State& s, std::string& out, int line, int column, const Glyph* glyphs, int count) const {
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && glyphs[j] == glyphs[i]) ++j;
        drawGroup(s, out, line, column + i, glyphs[i], j - i, j < count);
        i = j;
    }
}

// Drawn row after row, and where it is shorter, each next piece the one cheapest to reach.
void ScreenWriter::drawRows(int line, int column, const Cell* cells, const Cell* shown, int rows, int count) {
    pieces_.clear();
    looks_.clear();
    const size_t start = out_.size();
    State inRows = state_;
    for (int r = 0; r < rows; ++r) {
        const std::ptrdiff_t first = static_cast<std::ptrdiff_t>(r) * count;
        drawRowInOrder(inRows, out_, line + r, column, cells + first, shown ? shown + first : nullptr, count);
    }
    // Finding the cheapest next piece each time grows as the square of their number.
    constexpr size_t kMostPieces = 800;
    if (pieces_.size() > 1 && pieces_.size() <= kMostPieces) {
        State cheapest = state_;
        std::string cheapestOut;
        cheapestOut.reserve(out_.size() - start);
        drawCheapestFirst(cheapest, cheapestOut, line, column, cells, count, out_.size() - start);
        if (cheapestOut.size() < out_.size() - start) {
            out_.resize(start);
            out_ += cheapestOut;
            inRows = cheapest;
        }
    }
    state_ = inRows;
}

// One row from left to right; what it draws is kept in pieces for the other order.
void ScreenWriter::drawRowInOrder(State& s, std::string& out, int line, int column, const Cell* cells,
                                  const Cell* shown, int count) {
    if (line < 0 || line >= lines_) return;
    std::array<Glyph, Console::columns> glyphs;
    std::array<bool, Console::columns> changed{};
    int n = std::min(count, Console::columns);
    if (!lowerRightSafe_ && line == lines_ - 1 && column + n == columns_) --n;  // that cell would scroll
    bool any = false;
    for (int i = 0; i < n; ++i) {
        changed[static_cast<size_t>(i)] = shown == nullptr || !(cells[i] == shown[i]);
        any = any || changed[static_cast<size_t>(i)];
    }
    if (!any) return;
    for (int i = 0; i < n; ++i) glyphs[static_cast<size_t>(i)] = glyphFor(cells[i]);
    int drawnTo = -1;  // the end of the cells drawn so far
    for (int i = 0; i < n;) {
        if (!changed[static_cast<size_t>(i)]) {
            ++i;
            continue;
        }
        int start = i;
        while (i < n && changed[static_cast<size_t>(i)]) ++i;
        // Unchanged cells between two changes are drawn again when that is shorter than
        // moving past them.
        int from = start;
        if (drawnTo >= 0) {
            State trial = s;
            std::string again;
            drawSpan(trial, again, line, column + drawnTo, &glyphs[static_cast<size_t>(drawnTo)], start - drawnTo);
            if (again.size() <= moveText(s, line, column + start).size()) from = drawnTo;
        }
        drawSpan(s, out, line, column + from, &glyphs[static_cast<size_t>(from)], i - from);
        keepPieces(line, column + from, &glyphs[static_cast<size_t>(from)], i - from);
        drawnTo = i;
    }
}

void ScreenWriter::keepPieces(int line, int column, const Glyph* glyphs, int count) {
    for (int i = 0; i < count;) {
        int j = i + 1;
        while (j < count && glyphs[j].look == glyphs[i].look) ++j;
        auto look = std::find(looks_.begin(), looks_.end(), glyphs[i].look);
        if (look == looks_.end()) look = looks_.insert(looks_.end(), glyphs[i].look);
        const size_t absolute = std::min<size_t>(caps_->moveTo(line, column + i).size(), UINT8_MAX);
        pieces_.push_back({static_cast<std::uint16_t>(line), static_cast<std::uint16_t>(column + i),
                           static_cast<std::uint16_t>(j - i), static_cast<std::uint16_t>(look - looks_.begin()),
                           static_cast<std::uint8_t>(absolute)});
        i = j;
    }
}

// Each next piece the one cheapest to reach from where the cursor is (a move and a change
// of look), the first in reading order on a tie: a screen of a few looks in many places (a
// backdrop around windows and their shadows, a banner) is drawn much as a look at a time.
// The pieces are of the rows drawRows was given; it ends once `limit` bytes are written.
void ScreenWriter::drawCheapestFirst(State& s, std::string& out, int line, int column, const Cell* cells, int count,
                                     size_t limit) {
    // The bytes from each look to each other; the last row from a look not known.
    const size_t k = looks_.size();
    std::vector<std::uint8_t> change((k + 1) * k);
    for (size_t from = 0; from <= k; ++from)
        for (size_t to = 0; to < k; ++to)
            change[from * k + to] = static_cast<std::uint8_t>(
                std::min<size_t>(sgrChange(from < k ? &looks_[from] : nullptr, looks_[to], depth_).size(), UINT8_MAX));
    size_t current = k;
    if (s.lookKnown) current = static_cast<size_t>(std::find(looks_.begin(), looks_.end(), s.look) - looks_.begin());
    for (size_t drawn = 0; drawn < pieces_.size() && out.size() < limit; ++drawn) {
        Piece* next = nullptr;
        size_t least = SIZE_MAX;
        for (Piece& p : pieces_) {
            if (p.count == 0) continue;  // drawn
            size_t cost = change[current * k + p.look];
            if (cost >= least) continue;
            cost += moves_.size(s.line, s.column, p.line, p.column, p.absoluteMove);
            if (cost < least) {
                least = cost;
                next = &p;
            }
        }
        if (next == nullptr) break;
        const Cell* at = cells + static_cast<std::ptrdiff_t>(next->line - line) * count + (next->column - column);
        std::array<Glyph, Console::columns> glyphs;
        for (int i = 0; i < next->count; ++i) glyphs[static_cast<size_t>(i)] = glyphFor(at[i]);
        drawSpan(s, out, next->line, next->column, glyphs.data(), next->count);
        current = next->look;
        next->count = 0;
    }
}

}  // namespace vp::term
