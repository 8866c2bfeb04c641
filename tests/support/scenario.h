#pragma once
#include <string>

#include "core/program.h"
#include "core/run.h"
#include "test_platform.h"

namespace vp::test {

// 960 distinct banner bytes, so a test can tell every copied cell from its neighbours.
std::string testBanner();

// The 27 lines of a valid configuration, call options as given (lines 23-27).
std::string configText(const std::string& options = " 0 \r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n");

// A list file of three-line entries as the program writes them.
std::string listEntry(const std::string& name, const std::string& description, const std::string& number,
                      int calls = 0);

// Ann Archer (3 calls), Bob Baker and Cy Cole (12 calls): the small list most screens are
// shown with.
std::string threeEntries();

// The whole program on the test platform, in a temporary directory.
struct Scenario {
    Scenario();  // title.dat present
    // Runs until the program ends, or until it waits for input the script never gives.
    void run(const std::string& commandLine = "");

    TestPlatform platform;
    Program program{platform};
    int status = -1;
    bool waiting = false;  // stopped by OutOfScript

    TestConsole& screen() { return platform.screen(); }
    const TempDir& dir() const { return platform.dir(); }
};

}  // namespace vp::test
