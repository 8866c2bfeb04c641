#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/real/cursor_moves.h"
#include "platform/real/terminal_caps.h"
#include "platform/real/terminal_tables.h"

namespace vp::term {

// One cell as the terminal draws it: its bytes, its look, and whether the bytes are letters
// of the terminal's line set.
struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool lineSet = false;
    Look look;
    bool operator==(const Glyph&) const = default;
    std::string_view text() const { return {bytes.data(), size}; }
    bool blank() const { return size == 1 && bytes[0] == ' ' && !lineSet; }
};

// Turns rows of cells into the bytes that draw them, as few as the terminal's description
// allows: the cursor is moved the shortest way it knows, attributes change by what
// differs, a run of one character is repeated or erased where the terminal can, and the
// changed cells are drawn in the order that sends the least. It keeps what the terminal
// shows of its own state (cursor, attributes, line set) between updates, until told to
// forget it.
class ScreenWriter {
public:
    // Without UTF-8 the characters of the terminal's line set stand in for CP437's lines.
    void setUp(const Capabilities& caps, ColourDepth depth, bool utf8);
    void setSize(int lines, int columns);
    // Whether a line feed reaches the terminal as it is (the library turns the line's
    // translation to a carriage return and line feed off): only then is the cell below a
    // line feed away.
    void setLineFeedsKept(bool kept);

    Glyph glyphFor(const Cell& cell) const;

    // Others wrote to the terminal: nothing of its state is known.
    void forget();
    // Attributes and line set off, the screen cleared, the cursor home.
    void clearScreen();
    // `rows` rows of `count` cells each, one below the other, from a terminal line and
    // column (0-based). `shown` holds what the terminal shows there (nullptr: nothing known);
    // only the cells that differ from it are drawn, with those between them where that is
    // shorter than moving past them.
    void drawRows(int line, int column, const Cell* cells, const Cell* shown, int rows, int count);
    void moveTo(int line, int column);
    // Bytes the writer does not make itself (cursor shapes), in their place in the update.
    void append(std::string_view bytes) { out_ += bytes; }
    // The line set may be on: it must be turned off before others use the terminal.
    bool lineSetMayBeOn() const { return state_.lineSet || !state_.lineSetKnown; }
    // The bytes of the update so far, which the caller then writes.
    std::string take();

private:
    static constexpr int kUnknown = CursorMoves::kUnknown;
    struct State {
        int line = kUnknown;  // of the cursor; its column is `columns_` while a wrap is pending
        int column = kUnknown;
        bool lookKnown = false;
        Look look;
        bool lineSetKnown = false;
        bool lineSet = false;
    };

    // Cells of one look to draw, and where they go.
    struct Piece {
        std::uint16_t line = 0;
        std::uint16_t column = 0;
        std::uint16_t count = 0;        // 0 once drawn
        std::uint16_t look = 0;         // in `looks_`
        std::uint8_t absoluteMove = 0;  // the bytes of placing the cursor there
    };

    void makeMoves();
    std::string moveText(const State& s, int line, int column) const;
    void move(State& s, std::string& out, int line, int column) const;
    void setLook(State& s, std::string& out, const Glyph& g) const;
    void drawSpan(State& s, std::string& out, int line, int column, const Glyph* glyphs, int count) const;
    void drawGroup(State& s, std::string& out, int line, int column, const Glyph& g, int count, bool more) const;
    void drawRowInOrder(State& s, std::string& out, int line, int column, const Cell* cells, const Cell* shown,
                        int count);
    void keepPieces(int line, int column, const Glyph* glyphs, int count);
    void drawCheapestFirst(State& s, std::string& out, int line, int column, const Cell* cells, int count,
                           size_t limit);
    void advance(State& s, int columns) const;
    bool erasable(const Glyph& g) const;
    static bool repeatable(const Glyph& g);

    const Capabilities* caps_ = nullptr;
    ColourDepth depth_ = ColourDepth::none;
    bool utf8_ = true;
    std::array<std::array<char, 4>, 256> utf8Glyphs_{};
    std::array<std::uint8_t, 256> utf8Sizes_{};
    bool lowerRightSafe_ = true;  // writing the last cell of the last line does not scroll
    bool lineFeedsKept_ = false;
    int lines_ = 0;
    int columns_ = 0;
    CursorMoves moves_;
    State state_;
    std::string out_;
    std::vector<Piece> pieces_;  // of the update being drawn
    std::vector<Look> looks_;
};

}  // namespace vp::term
