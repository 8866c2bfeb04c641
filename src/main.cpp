#include <cstdio>
#include <exception>
#include <string>

#include "core/run.h"
#include "platform/failure.h"
#include "platform/real/real_platform.h"

#if defined(__SANITIZE_ADDRESS__)
// The terminal library keeps a few allocations of its own for the life of the process
// (the description of an unknown terminal, the mouse set-up under TERM=linux): not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libncursesw.so\nleak:libtinfo.so\n"; }
// The mouse library it loads under TERM=linux has no frame pointers: without the slow
// unwinder that stack ends before it reaches the terminal library.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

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
