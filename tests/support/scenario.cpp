/*
 * Builds the files a scenario needs and runs the program on the test platform. The constructor
 * writes the banner, so a test adds its own files and scripted events before it calls run().
 */
#include "scenario.h"

#include <cstdio>

#include "platform/cp437.h"

namespace vp::test {

std::string testBanner() {
    std::string out;
    for (int i = 0; i < 480; ++i) {
        // The pair repeats only after 3328 steps, the least common multiple of 26 and 256, so all
        // 480 differ.
        out += static_cast<char>('A' + i % 26);
        out += static_cast<char>(i % 256);
    }
    return out;
}

std::string configText(const std::string& options) {
    std::string text = "1\r\n2400\r\nTYPE\r\nT\r\n2\r\nAT S7=45 M1 X4 V1 Q0 L3\r\nATH0\r\n\r\n";
    for (int i = 0; i < 10; ++i) text += "\r\n";
    text += "5\r\n\r\n0-\r\n\r\n";
    return text + options;
}

std::string listEntry(const std::string& name, const std::string& description, const std::string& number, int calls) {
    char count[16];
    // A blank stands in for the missing minus sign: " 3", but "-2".
    std::snprintf(count, sizeof count, calls < 0 ? "%d" : " %d", calls);
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(name, 36) + count + "\r\n" + pad(description, 60) + "\r\n" + pad(number, 60) + "\r\n";
}

std::string threeEntries() {
    return listEntry("Ann Archer", "Accountant", "555-0101", 3) + listEntry("Bob Baker", "Bakery", "555-0102") +
           listEntry("Cy Cole", "Coal", "555-0103", 12);
}

Scenario::Scenario() { platform.dir().write("title.dat", testBanner()); }

void Scenario::run(const std::string& commandLine) {
    try {
        status = runProgram(program, commandLine);
    } catch (const OutOfScript&) {
        // runProgram did not return, so status keeps its earlier value, -1 on a first run.
        waiting = true;
    }
}

}  // namespace vp::test
