// build/vp's Unix command line: help, version and mistakes without a terminal; the list
// after "--" and the working directory of --dir at a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace vp::e2e {
namespace {

constexpr auto kPatience = 15s;

struct Outcome {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

std::string drain(int fd) {
    std::string bytes;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<size_t>(n));
    close(fd);
    return bytes;
}

// vp in its own session, so it has no terminal at all: input from /dev/null, output into
// pipes. The outputs are small enough for the pipes to hold them until it ends.
Outcome runWithoutTerminal(const std::vector<std::string>& args, const std::string& workDir) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        if (chdir(workDir.c_str()) != 0) _exit(120);
        std::vector<char*> argv{const_cast<char*>(VP_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(VP_BINARY, argv.data());
        _exit(121);
    }
    close(out[1]);
    close(err[1]);
    Outcome o;
    o.out = drain(out[0]);
    o.err = drain(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

bool isEmptyDirectory(const std::string& dir) {
    return std::filesystem::is_empty(std::filesystem::path(dir));
}

TEST(CommandLineE2e, AnswersWithoutATerminalAndMakesNoFile) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart;  // what standard output begins with
        std::string errHas;    // what the one line on standard error holds; empty: no output
    };
    const std::string version = "vp (Vantaphone) " VP_VERSION "\n";
    const std::string versionEnd = "There is NO WARRANTY, to the extent permitted by law.\n";
    const Case cases[] = {
        {{"--help"}, 0, "Usage: vp [OPTION]... [--] [LIST] [/H]\n", ""},
        {{"-h"}, 0, "Usage: vp [OPTION]... [--] [LIST] [/H]\n", ""},
        {{"work", "/h", "--help"}, 0, "Usage: vp", ""},
        {{"--version"}, 0, version, ""},
        {{"--frobnicate"}, 64, "", "--help"},
        {{"-x", "work"}, 64, "", "--help"},
        {{"work", "-H"}, 64, "", "--help"},
        {{"--dir"}, 64, "", "--help"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " " + a;
        test::TempDir dir;
        Outcome got = runWithoutTerminal(c.args, dir.path());
        EXPECT_EQ(got.status, c.status) << shown << "\n" << got.err;
        EXPECT_EQ(got.out.substr(0, c.outStart.size()), c.outStart) << shown;
        if (c.outStart.empty()) {
            EXPECT_EQ(got.out, "") << shown;
        }
        if (c.outStart == version) {  // the copyright and licence lines, then nothing more
            ASSERT_GE(got.out.size(), versionEnd.size()) << shown;
            EXPECT_NE(got.out.find("\nCopyright (C) "), std::string::npos) << got.out;
            EXPECT_EQ(got.out.substr(got.out.size() - versionEnd.size()), versionEnd) << got.out;
        }
        if (c.errHas.empty()) {
            EXPECT_EQ(got.err, "") << shown;
        } else {
            EXPECT_NE(got.err.find(c.errHas), std::string::npos) << shown << ": " << got.err;
            EXPECT_EQ(got.err.rfind("vp: ", 0), 0u) << shown << ": " << got.err;
            EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << shown << ": one line, got " << got.err;
        }
        EXPECT_TRUE(isEmptyDirectory(dir.path())) << shown << ": a file was made";
    }
}

TEST(CommandLineE2e, ADirectoryThatCannotBeEnteredEndsBeforeTheTerminal) {
    test::TempDir dir;
    Outcome got = runWithoutTerminal({"--dir", dir.path() + "/none"}, dir.path());
    EXPECT_EQ(got.status, 3);
    EXPECT_NE(got.err.find(dir.path() + "/none"), std::string::npos) << got.err;
    EXPECT_TRUE(isEmptyDirectory(dir.path()));
}

// The first name of the list on the main screen, then F3.
void expectListShownAndEnd(PtyTerminal& term, const std::string& name) {
    bool shown = term.waitUntil([&] { return term.text(12, 4, static_cast<int>(name.size())) == name; }, kPatience);
    EXPECT_TRUE(shown) << term.dump();
    term.waitQuiet(200ms, kPatience);
    term.sendKey(Key::f3);
    std::optional<int> status = term.waitForExit(kPatience);
    ASSERT_TRUE(status) << term.dump();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << term.dump();
}

TEST(CommandLineE2e, AListAfterDoubleDashMayBeginWithADash) {
    test::TempDir dir;
    prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("-WORK.lst", test::listEntry("Dana Dash", "Desk", "555-0110"));
    dir.write("vp.lst", test::listEntry("Vera Vee", "Default", "555-0111"));
    PtyTerminal term;
    ASSERT_TRUE(term.start({VP_BINARY, {"--", "-work"}, dir.path(), {}})) << term.error();
    expectListShownAndEnd(term, "Dana Dash");
}

TEST(CommandLineE2e, DirWorksThereWhateverTheCurrentDirectory) {
    for (const std::vector<std::string>& spelling :
         {std::vector<std::string>{"--dir"}, std::vector<std::string>{"-d"}}) {
        test::TempDir lists, elsewhere;
        prepareWorkDir(lists.path(), VP_TITLE_DAT);
        lists.write("WORK.lst", test::listEntry("Wes West", "Office", "555-0120"));
        std::vector<std::string> args = spelling;
        args.push_back(lists.path());
        args.push_back("work");
        PtyTerminal term;
        ASSERT_TRUE(term.start({VP_BINARY, args, elsewhere.path(), {}})) << term.error();
        SCOPED_TRACE(spelling[0]);
        expectListShownAndEnd(term, "Wes West");
        EXPECT_TRUE(isEmptyDirectory(elsewhere.path())) << "a file was made outside " << lists.path();
    }
}

}  // namespace
}  // namespace vp::e2e
