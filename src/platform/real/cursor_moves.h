#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/real/terminal_caps.h"

namespace vp::term {

// The ways a terminal's description has of moving the cursor, and the shortest of them
// from one cell to another. Only their sizes are kept: the bytes are made for the move
// that is sent.
class CursorMoves {
public:
    static constexpr int kUnknown = -1;

    // A line feed goes straight down only where the line sends it as it is (`lineFeedsKept`).
    void setUp(const Capabilities& caps, bool lineFeedsKept, int lines, int columns);
    // The bytes of the shortest move from a cursor at `fromLine`, `fromColumn` (kUnknown: not
    // known; the column past the last: a wrap pending) to a cell, where the absolute move
    // there takes `absoluteSize`.
    size_t size(int fromLine, int fromColumn, int line, int column, size_t absoluteSize) const;
    std::string text(int fromLine, int fromColumn, int line, int column) const;

private:
    enum class Way : std::uint8_t { stay, toColumn, forward, back, down, up, carriageReturn, lineFeed };
    static constexpr size_t kNone = SIZE_MAX;
    struct Step {
        Way way = Way::stay;
        int count = 0;
        size_t size = 0;  // kNone where the terminal has no such way
    };
    struct Move {
        std::array<Step, 3> steps{};
        size_t size = 0;
        bool absolute = true;
    };

    Move shortest(int fromLine, int fromColumn, int line, int column, size_t absoluteSize) const;
    Step along(int from, int to) const;
    Step vertical(int from, int to) const;
    Step step(Way way, int count) const;
    std::string textOf(Way way, int count) const;

    const Capabilities* caps_ = nullptr;
    bool lineFeedDown_ = false;
    int lines_ = 0;
    int columns_ = 0;
    // The size of each way by count (for toColumn: by column), 0 where the terminal lacks it.
    std::vector<std::uint8_t> toColumn_, forward_, back_, down_, up_;
};

}  // namespace vp::term
