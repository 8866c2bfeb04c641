#include "platform/key_help.h"

#include <string>
#include <vector>

#include "platform/keys.h"

namespace vp {
namespace {

// The single and double line pieces of CP437.
bool isFrame(unsigned char ch) { return ch >= 179 && ch <= 218; }

// "F1".."F10", "ENTER", "ESC", "TAB"; 0 for any other name.
int keyNamed(std::string_view name) {
    if (name == "ENTER") return key::enter;
    if (name == "ESC") return key::esc;
    if (name == "TAB") return key::tab;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 10) return key::f(n);
    }
    return 0;
}

struct Item {
    size_t first, last;  // columns within the segment, inclusive
    std::string_view text;
};

// Items are separated by two or more blanks; one blank belongs to the item ("narrow search").
std::vector<Item> itemsOf(std::string_view segment) {
    std::vector<Item> items;
    size_t i = 0;
    while (i < segment.size()) {
        while (i < segment.size() && segment[i] == ' ') ++i;
        if (i >= segment.size()) break;
        size_t start = i;
        while (i < segment.size() && !(segment[i] == ' ' && (i + 1 >= segment.size() || segment[i + 1] == ' '))) ++i;
        items.push_back({start, i - 1, segment.substr(start, i - start)});
    }
    return items;
}

bool isWords(std::string_view text) {
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ')) return false;
    return !text.empty();
}

// A key-help segment holds nothing but NAME=words items.
int keyHelpKey(std::string_view segment, size_t at) {
    std::vector<Item> items = itemsOf(segment);
    if (items.empty()) return 0;
    int found = 0;
    for (const Item& item : items) {
        size_t eq = item.text.find('=');
        if (eq == std::string_view::npos || !isWords(item.text.substr(eq + 1))) return 0;
        int k = keyNamed(item.text.substr(0, eq));
        if (k == 0) return 0;
        if (at >= item.first && at <= item.last) found = k;
    }
    return found;
}

// A call option: "Label:", then Yes or No, then its function key, and nothing else.
int optionRowKey(std::string_view segment) {
    std::vector<std::string_view> words;
    for (const Item& item : itemsOf(segment)) words.push_back(item.text);
    if (words.size() != 3 || words[0].empty() || words[0].back() != ':') return 0;
    if (words[1] != "Yes" && words[1] != "No") return 0;
    int k = keyNamed(words[2]);
    return k >= key::f(1) ? k : 0;
}

}  // namespace

int keyForClick(std::string_view row, int col) {
    if (col < 1 || static_cast<size_t>(col) > row.size()) return 0;
    size_t at = static_cast<size_t>(col - 1);
    if (isFrame(static_cast<unsigned char>(row[at]))) return 0;
    size_t left = at, right = at;
    while (left > 0 && !isFrame(static_cast<unsigned char>(row[left - 1]))) --left;
    while (right + 1 < row.size() && !isFrame(static_cast<unsigned char>(row[right + 1]))) ++right;
    // Only text between two frame pieces: a list entry's own "F1=" is no key help.
    if (left == 0 || right + 1 >= row.size()) return 0;
    std::string_view segment = row.substr(left, right - left + 1);
    if (int k = keyHelpKey(segment, at - left)) return k;
    return optionRowKey(segment);
}

}  // namespace vp
