// Writes title.dat: the banner of screen rows 2-7 as 480 (character, attribute) pairs.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 6, kCols = 80;
constexpr unsigned char kShade = 176, kBlock = 219;
constexpr unsigned char kBackdrop = 127;  // bright white on grey, as behind every screen
constexpr unsigned char kLetter = 0x71;   // blue on grey
constexpr unsigned char kShadow = 0x78;   // dark grey shade on grey

struct Glyph {
    char letter;
    const char* rows[5];
};

constexpr Glyph kFont[] = {
    {'V', {"#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#####", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#.."}},
    {'P', {"####.", "#...#", "####.", "#....", "#...."}},
    {'H', {"#...#", "#...#", "#####", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "####.", "#....", "#####"}},
};

const Glyph& glyph(char c) {
    for (const Glyph& g : kFont)
        if (g.letter == c) return g;
    return kFont[0];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_title OUTPUT\n");
        return 2;
    }
    const std::string word = "VANTAPHONE";
    const int glyphWidth = 5, gap = 2;
    const int width = static_cast<int>(word.size()) * (glyphWidth + gap) - gap;
    const int left = (kCols - width) / 2;

    std::vector<bool> ink(kRows * kCols, false);
    for (size_t i = 0; i < word.size(); ++i)
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < glyphWidth; ++c)
                if (glyph(word[i]).rows[r][c] == '#') ink[(r + 1) * kCols + left + static_cast<int>(i) * (glyphWidth + gap) + c] = true;

    std::vector<unsigned char> out;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            bool on = ink[r * kCols + c];
            // A shadow falls one cell right and one row down of the letters.
            bool shadow = !on && r > 0 && c > 0 && ink[(r - 1) * kCols + c - 1];
            out.push_back(on ? kBlock : kShade);
            out.push_back(on ? kLetter : shadow ? kShadow : kBackdrop);
        }

    FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
