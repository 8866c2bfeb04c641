#pragma once
// Keys for the forms, half a second apart: a form empties the key buffer whenever
// another field becomes current, so keys typed all at once would be lost.
#include <string>
#include <vector>

#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {

struct FormScript {
    explicit FormScript(Scenario& sc) : screen(sc.screen()) { sc.platform.patience = 5; }

    FormScript& key(int k, int times = 1) {
        for (int i = 0; i < times; ++i) {
            screen.pressAt(time, k);
            time += 0.5;
        }
        return *this;
    }
    FormScript& type(const std::string& text) {
        for (unsigned char c : text) key(c);
        return *this;
    }
    // Main screen F1, then the options menu's item (1-based) with Down and ENTER.
    FormScript& menuItem(int item) { return key(key::f1).key(key::down, item - 1).key(key::enter); }

    TestConsole& screen;
    double time = 1;
};

// The 27 lines of configText(), to change some and write them back.
inline std::vector<std::string> configLines(const std::string& text = configText()) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

inline std::string joinLines(const std::vector<std::string>& lines, size_t count = 27) {
    std::string text;
    for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\r\n";
    return text;
}

}  // namespace vp::test
