#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "calls/log_commands.h"
#include "contacts/contact_commands.h"
#include "core/command_line.h"
#include "core/restart.h"
#include "core/run.h"
#include "core/watch_calls.h"
#include "main_options.h"
#include "platform/exit_status.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/import_sources.h"
#include "platform/real/headless_platform.h"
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

// Standard output or error as a stream, over its stdio stream. The commands make theirs
// when they run: the standard streams of <iostream> would be set up at every start, the
// dialer's too, and their locale with them.
class StdioBuffer : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<size_t>(n), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

private:
    std::FILE* file_;
};

// The commands that need no terminal; the list name follows the dialer's own rules.
int runCommand(const vp::MainOptions& options) {
    // The file to import is the user's, named from where vp was started, also with --dir.
    vp::ImportRequest request;
    request.source = options.importFile == "-" ? options.importFile : vp::fromCurrentDirectory(options.importFile);
    request.shownName = options.importFile == "-" ? std::string() : options.importFile;
    request.charset = options.charset;
    try {
        if (!options.directory.empty()) vp::enterDirectory(options.directory);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
    vp::Files files(".");
    vp::removeLeftovers(files);  // as the dialer's start does
    const std::string list = vp::parseCommandLine(options.commandTail).listName;
    vp::LogQuery query{list, options.format, options.since, options.until, options.by, options.rate};
    request.listName = list;
    StdioBuffer outBuffer(stdout), errBuffer(stderr);
    std::ostream out(&outBuffer), err(&errBuffer);
    try {
        switch (options.mode) {
            case vp::RunMode::importContacts: return vp::importContacts(files, request, out, err);
            case vp::RunMode::exportContacts: return vp::exportContacts(files, list, options.format, out, err);
            case vp::RunMode::printList: return vp::printList(files, list, options.format, out, err);
            case vp::RunMode::printLog: return vp::printLog(files, query, out, err);
            case vp::RunMode::printReport: return vp::printReport(files, query, out, err);
            default: return -1;
        }
    } catch (const std::bad_alloc&) {
        // As the memory problem screen would: the list is written only once it is whole.
        bool writes = options.mode == vp::RunMode::importContacts || options.mode == vp::RunMode::exportContacts;
        std::fputs(writes ? "vp: not enough memory; the list is left as it was\n" : "vp: not enough memory\n", stderr);
        return 1;
    }
}

// Help and version on standard output. A full disk or a closed output is no success: it
// is said on standard error, with the status of a failed write.
int answerOnStandardOutput(const std::string& text) {
    errno = 0;
    bool written = std::fputs(text.c_str(), stdout) >= 0;
    written = std::fflush(stdout) == 0 && written && !std::ferror(stdout);
    if (written) return 0;
    std::fprintf(stderr, "vp: cannot write to standard output: %s\n", std::strerror(errno ? errno : EIO));
    return vp::kExitCannotWrite;
}

int runWatch(const vp::MainOptions& options);

// Help, version and the commands need no terminal; help and version make no file.
int answerWithoutTerminal(const vp::MainOptions& options) {
    switch (options.mode) {
        case vp::RunMode::help: return answerOnStandardOutput(vp::usageText());
        case vp::RunMode::version: return answerOnStandardOutput(vp::versionText() + "\n");
        case vp::RunMode::usageError: std::fprintf(stderr, "%s\n", options.error.c_str()); return vp::kExitUsage;
        case vp::RunMode::watchCalls: return runWatch(options);
        case vp::RunMode::program: break;
        default: return runCommand(options);
    }
    return -1;
}

// A relative --modem path names a device from where vp was started, not from --dir.
std::string modemPath(const std::string& given) {
    if (given.empty() || given.front() == '/') return given;
    std::error_code failed;
    std::filesystem::path here = std::filesystem::current_path(failed);
    return failed ? given : (here / given).string();
}

// --watch: the modem listens without a screen until SIGINT or SIGTERM.
int runWatch(const vp::MainOptions& options) {
    std::unique_ptr<vp::Platform> platform;
    const std::string modem = modemPath(options.modem);
    try {
        if (!options.directory.empty()) vp::enterDirectory(options.directory);
        platform = vp::makeHeadlessPlatform(modem);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a reader gone is a failed write, answered with status 74
    try {
        vp::Program program(*platform);
        StdioBuffer outBuffer(stdout), errBuffer(stderr);
        std::ostream out(&outBuffer), err(&errBuffer);
        return vp::watchCalls(program, options.commandTail, out, err);
    } catch (const std::exception& e) {
        platform.reset();  // closes the port
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
}

int runDialer(const vp::MainOptions& options, const char* executablePath) {
    std::unique_ptr<vp::Platform> platform;
    const std::string modem = modemPath(options.modem);
    try {
        if (!options.directory.empty()) vp::enterDirectory(options.directory);
        platform = vp::makeRealPlatform(executablePath, modem);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
    try {
        vp::Program program(*platform);
        program.core.listening.wanted = options.listen;
        program.core.dialRequest = options.dial;
        // The dialer reads its command line as one text, as the PC hands a program its tail.
        return vp::runProgram(program, options.commandTail);
    } catch (const vp::Terminated& t) {
        platform.reset();  // restores the terminal and closes the port
        return t.exitStatus();
    } catch (const std::exception& e) {
        // Nothing should get here; if it does, leave the terminal usable and say why.
        platform.reset();
        std::fprintf(stderr, "vp: %s\n", e.what());
        return 3;
    }
}

}  // namespace

int main(int argc, char** argv) {
    vp::prepareProcess();
    const vp::MainOptions options = vp::parseMainOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (options.mode != vp::RunMode::program) return answerWithoutTerminal(options);
    return runDialer(options, argv[0]);
}
