#include <cstdio>
#include <exception>
#include <string>

#include "core/run.h"
#include "platform/failure.h"
#include "platform/real/real_platform.h"

int main(int argc, char** argv) {
    // The command line arrives as one text, as the PC hands a program its command tail.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    std::unique_ptr<vp::Platform> platform;
    try {
        platform = vp::makeRealPlatform(argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
    try {
        vp::Program program(*platform);
        return vp::runProgram(program, commandLine);
    } catch (const vp::Terminated& t) {
        platform.reset();  // restores the terminal and closes the port
        return 128 + t.signal;
    } catch (const std::exception& e) {
        // Nothing should get here; if it does, leave the terminal usable and say why.
        platform.reset();
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
}
