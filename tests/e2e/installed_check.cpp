// An installed vp as a new user meets it: started in an empty directory at a terminal, it
// finds its banner where it was installed, opens the configuration dialog, saves the
// defaults on F1 and shows the main screen under the banner; ESC and F3 end it.
// Usage: installed_check VP TITLE_DAT. Prints the main screen; exit status 0 when all held.
#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/cp437.h"
#include "pty_terminal.h"
#include "test_platform.h"
#include "vp_session.h"

namespace {

using namespace vp::e2e;
constexpr auto kPatience = 15s;

int fail(const char* what, const PtyTerminal& term) {
    std::fprintf(stderr, "installed_check: %s\n%s\n", what, term.dump().c_str());
    return 1;
}

int check(const std::string& vp, const std::string& titleDat) {
    const std::string banner = readFileBytes(titleDat);
    if (banner.size() < 960) {
        std::fprintf(stderr, "installed_check: %s is no banner\n", titleDat.c_str());
        return 1;
    }
    vp::test::TempDir dir;
    PtyTerminal term;
    if (!term.start({vp, {}, dir.path(), {}})) {
        std::fprintf(stderr, "installed_check: %s\n", term.error().c_str());
        return 1;
    }
    const std::string title = vp::cp437("Configure Vantaphone");
    if (!term.waitUntil([&] { return term.text(1, 31, 20) == title; }, kPatience))
        return fail("no configuration dialog on the first start", term);
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::f1);
    if (!term.waitUntil([&] { return bannerShown(term, banner); }, kPatience))
        return fail("no banner over the main screen", term);
    term.waitQuiet(200ms, kPatience);
    std::printf("%s\n", term.dump().c_str());
    // The sample list comes with the options menu open: ESC closes it, F3 ends.
    term.sendKey(Key::escape);
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return fail("F3 did not end it with 0", term);
    std::printf("installed_check: %s started, showed the banner and ended\n", vp.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: installed_check VP TITLE_DAT\n");
        return 2;
    }
    return check(argv[1], argv[2]);
}
