#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "contacts/contact_commands.h"
#include "core/command_line.h"
#include "core/run.h"
#include "platform/files.h"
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

namespace {

// The list name of an import or export, by the rules of the list name on the command line.
std::string listNameOf(const std::string& text) { return vp::parseCommandLine(text).listName; }

int usageError(const std::string& problem) {
    std::cerr << "vp: " << problem << "\n"
              << "usage: vp --import FILE [LIST]\n"
              << "       vp --export [LIST] [--format vcard|csv]\n";
    return vp::kExitUsage;
}

// `--import FILE [LIST]` and `--export [LIST] [--format vcard|csv]`: no terminal needed.
int contactsCommand(const std::vector<std::string>& args) {
    vp::Files files(".");
    if (args[0] == "--import") {
        if (args.size() < 2 || args.size() > 3) return usageError("--import takes a file and at most one list name");
        return vp::importContacts(files, args[1], listNameOf(args.size() == 3 ? args[2] : ""), std::cout, std::cerr);
    }
    std::string list, format = "vcard";
    bool haveList = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--format" && i + 1 < args.size()) {
            format = args[++i];
        } else if (args[i].starts_with("--format=")) {
            format = args[i].substr(9);
        } else if (!haveList && !args[i].starts_with("-")) {
            list = args[i];
            haveList = true;
        } else {
            return usageError("unexpected \"" + args[i] + "\" after --export");
        }
    }
    return vp::exportContacts(files, listNameOf(list), format, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--import" || args[0] == "--export")) return contactsCommand(args);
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
