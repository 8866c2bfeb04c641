// Makes title.dat from its picture (data/title.txt): the banner of screen rows 2-7 as 480
// (character, attribute) pairs. Usage: make_title PICTURE OUTPUT.
//
// The picture holds "cell LETTER CHARACTER ATTRIBUTE" lines, then six rows of 80 letters,
// each between bars; lines starting with "#" are comments.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Text goes in one pass from the input stream into a Picture, then from the Picture into a byte
// string, and last to disk. Each line is checked as it is read, so a cell line must come before
// the first row that uses its letter. Any problem is thrown as a Fault and ends the run before the
// output file is opened, which leaves an earlier output untouched.
constexpr int kRows = 6, kCols = 80;

struct Picture {
    std::map<char, std::pair<int, int>> cells;  // letter -> (character, attribute)
    // Each is kCols long without its bars, and each letter in it is a key of cells.
    std::vector<std::string> rows;
};

// A problem with the picture, named by its line as compilers do.
struct Fault {
    int line;
    std::string what;
};

bool inByte(int v) { return v >= 0 && v <= 255; }

void readCell(const std::string& text, int line, Picture& p) {
    std::istringstream in(text.substr(4));
    std::string letter;
    // A number missing from the line leaves its -1 in place, which the range check then refuses.
    int character = -1, attribute = -1;
    in >> letter >> character >> attribute;
    if (letter.size() != 1 || letter == "|" || !inByte(character) || !inByte(attribute))
        throw Fault{line, "a cell line is \"cell LETTER CHARACTER ATTRIBUTE\", the numbers 0 to 255"};
    // emplace leaves an existing entry alone and returns false, which is how a repeat shows.
    if (!p.cells.emplace(letter[0], std::make_pair(character, attribute)).second)
        throw Fault{line, "the letter '" + letter + "' is given twice"};
}

void readRow(const std::string& text, int line, Picture& p) {
    // The length test keeps a lone "|" from counting as both bars, and size() - 2 below from
    // wrapping around.
    if (text.size() < 2 || text.back() != '|') throw Fault{line, "a row ends with a bar"};
    std::string row = text.substr(1, text.size() - 2);
    if (static_cast<int>(row.size()) != kCols)
        throw Fault{line, "a row has " + std::to_string(row.size()) + " cells, not " + std::to_string(kCols)};
    for (char c : row)
        if (!p.cells.count(c)) throw Fault{line, std::string("the letter '") + c + "' has no cell line"};
    if (static_cast<int>(p.rows.size()) == kRows) throw Fault{line, "more than " + std::to_string(kRows) + " rows"};
    p.rows.push_back(row);
}

Picture readPicture(std::istream& in) {
    Picture p;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        if (text.rfind("cell ", 0) == 0)
            readCell(text, line, p);
        else if (text[0] == '|')
            readRow(text, line, p);
        else
            throw Fault{line, "neither a comment, a cell line nor a row"};
    }
    // Extra rows were refused in readRow, so only too few get here; the fault carries the number
    // of the last line read, 0 for empty input.
    if (static_cast<int>(p.rows.size()) != kRows)
        throw Fault{line, std::to_string(p.rows.size()) + " rows, not " + std::to_string(kRows)};
    return p;
}

// Row r, column c lands at offset (r * 80 + c) * 2, both from 0: row 1, column 2 is at 164. The
// whole is 960 bytes. at() finds every letter because readRow checked them.
std::string cellBytes(const Picture& p) {
    std::string out;
    for (const std::string& row : p.rows)
        for (char c : row) {
            out += static_cast<char>(p.cells.at(c).first);
            out += static_cast<char>(p.cells.at(c).second);
        }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_title PICTURE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::string bytes;
    try {
        bytes = cellBytes(readPicture(in));
    } catch (const Fault& f) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], f.line, f.what.c_str());
        return 1;
    }
    // Binary mode keeps a byte of value 10 from growing into two on Windows.
    FILE* f = std::fopen(argv[2], "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write.
    if (f && std::fclose(f) != 0) written = false;
    if (!written) {
        std::perror(argv[2]);
        // No partly written output stays behind.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
