/*
 * Turns key codes and free text into words for labelling test cases. keysWord joins what keyWord
 * gives for each key, and nameWord reduces a text to characters a test name may hold.
 */
#include "case_names.h"

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace vp::test {

std::string keyWord(int k) {
    struct Named {
        int key;
        const char* word;
    };
    static const Named names[] = {
        {key::enter, "Enter"},       {key::esc, "Esc"},     {key::tab, "Tab"}, {key::backspace, "Backspace"},
        {key::shiftTab, "ShiftTab"}, {key::home, "Home"},   {key::up, "Up"},   {key::pgUp, "PgUp"},
        {key::left, "Left"},         {key::right, "Right"}, {key::end, "End"}, {key::down, "Down"},
        {key::pgDn, "PgDn"},         {key::ins, "Ins"},     {key::del, "Del"}, {key::ctrlEnd, "CtrlEnd"},
        {key::ctrlHome, "CtrlHome"}, {' ', "Space"},        {'+', "Plus"},     {'-', "Minus"},
    };
    // The table is searched first so that blank, '+' and '-' get words; as bare characters
    // nameWord would drop them.
    for (const Named& n : names)
        if (n.key == k) return n.word;
    // Function keys lie 256 apart, so f1 + 4 * 256 gives "F5".
    if (k >= key::f1 && k <= key::f10 && (k - key::f1) % 256 == 0) return "F" + std::to_string((k - key::f1) / 256 + 1);
    if (k > ' ' && k < 127) return std::string(1, static_cast<char>(k));
    return "key" + std::to_string(k);
}

std::string keysWord(const std::vector<int>& keys) {
    std::string out;
    for (int k : keys) out += (out.empty() ? "" : " ") + keyWord(k);
    return out;
}

std::string nameWord(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : text) {
        bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!word) {
            // A gap is only noted here and written before the next kept character, so "--a, b!"
            // gives "a_b".
            gap = !out.empty();
            continue;
        }
        if (gap) out += '_';
        gap = false;
        out += c;
    }
    return out.empty() ? "none" : out;
}

}  // namespace vp::test
