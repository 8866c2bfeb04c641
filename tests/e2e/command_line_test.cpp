// build/vp's Unix command line: help, version and mistakes without a terminal; the list
// after "--" and the working directory of --dir at a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calls/call_log.h"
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

// Where standard output goes: a pipe the test reads, a full disk, or nowhere (closed).
enum class Output { pipe, fullDisk, closed };

// vp in its own session, so it has no terminal at all: input from /dev/null, output into
// pipes. The outputs are small enough for the pipes to hold them until it ends.
Outcome runWithoutTerminal(const std::vector<std::string>& args, const std::string& workDir,
                           rlim_t fileSizeLimit = RLIM_INFINITY, Output output = Output::pipe) {
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out[1], 1);
        if (output == Output::fullDisk) dup2(open("/dev/full", O_WRONLY), 1);
        if (output == Output::closed) close(1);
        dup2(err[1], 2);
        close(out[0]);
        close(err[0]);
        if (chdir(workDir.c_str()) != 0) _exit(120);
        rlimit limit{fileSizeLimit, fileSizeLimit};
        if (fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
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

bool isEmptyDirectory(const std::string& dir) { return std::filesystem::is_empty(std::filesystem::path(dir)); }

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
        {{"--log"}, 66, "", "no call log vp.log"},
        {{"--report", "work"}, 66, "", "no call log WORK.log"},
        {{"--list"}, 66, "", "no list vp.lst"},
        {{"--report", "--by", "week"}, 64, "", "--help"},
        {{"--dial", "tel:nobody"}, 64, "", "--help"},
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

// Help and version that cannot be written are no success: a full disk or a closed output
// ends with the status of a failed write and says why on standard error.
TEST(CommandLineE2e, HelpAndVersionThatCannotBeWrittenFail) {
    for (const char* option : {"--help", "--version"})
        for (Output output : {Output::fullDisk, Output::closed}) {
            std::string shown = std::string(option) + (output == Output::fullDisk ? " > /dev/full" : " >&-");
            test::TempDir dir;
            Outcome got = runWithoutTerminal({option}, dir.path(), RLIM_INFINITY, output);
            EXPECT_EQ(got.status, 74) << shown << "\n" << got.err;
            EXPECT_EQ(got.err.rfind("vp: cannot write to standard output: ", 0), 0u) << shown << ": " << got.err;
            EXPECT_EQ(got.err.find('\n'), got.err.size() - 1) << shown << ": one line, got " << got.err;
        }
}

TEST(CommandLineE2e, ADirectoryThatCannotBeEnteredEndsBeforeTheTerminal) {
    test::TempDir dir;
    Outcome got = runWithoutTerminal({"--dir", dir.path() + "/none"}, dir.path());
    EXPECT_EQ(got.status, 3);
    EXPECT_NE(got.err.find(dir.path() + "/none"), std::string::npos) << got.err;
    EXPECT_TRUE(isEmptyDirectory(dir.path()));
}

const std::string kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nTEL:555-1234\r\nEND:VCARD\r\n";

// A list name that would lead out of the directory (or, cut at its dot, silently to vp.lst)
// is refused before anything is read or written.
TEST(CommandLineE2e, AnImportRefusesAListNameOutsideTheDirectory) {
    test::TempDir top;
    const std::string work = top.path() + "/work";
    ASSERT_EQ(mkdir(work.c_str(), 0700), 0);
    test::TempDir in;
    in.write("c.vcf", kCard);
    Outcome got = runWithoutTerminal({"--import", in.path() + "/c.vcf", "../escape"}, work);
    EXPECT_EQ(got.status, 64);
    EXPECT_EQ(got.err, "vp: '../escape' is not a list name; try 'vp --help'\n");
    EXPECT_TRUE(isEmptyDirectory(work));
    EXPECT_FALSE(std::filesystem::exists(top.path() + "/escape.lst"));
}

// Past the file-size limit the import says so and exits 74; the list and the directory are as
// they were (no temporary left), and the program was not killed by the signal.
TEST(CommandLineE2e, AnImportPastTheFileSizeLimitSaysSo) {
    test::TempDir dir, in;
    const std::string old = test::listEntry("Bo", "", "1");
    dir.write("vp.lst", old);
    std::string cards;
    for (int i = 0; i < 40; ++i)
        cards += "BEGIN:VCARD\r\nFN:P" + std::to_string(i) + "\r\nTEL:" + std::to_string(i) + "\r\nEND:VCARD\r\n";
    in.write("c.vcf", cards);
    Outcome got = runWithoutTerminal({"--import", in.path() + "/c.vcf"}, dir.path(), 1024);
    EXPECT_EQ(got.status, 74) << got.err;
    EXPECT_EQ(got.err, "vp: cannot write vp.lst: File too large; it is left as it was\n");
    EXPECT_EQ(dir.read("vp.lst"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "a temporary was left";
}

// The commands clean up after a save or a sort cut short, as the dialer's start does; what a
// running program holds stays.
TEST(CommandLineE2e, TheCommandsRemoveStaleLeftovers) {
    test::TempDir dir;
    dir.write("vp.lst", test::listEntry("Bo", "", "1"));
    dir.write(".vp-Stale1", "a copy of the list");
    dir.write("vpsort.tmp", "half a sort");
    dir.write(".vp-Held01", "being written");
    int held = open((dir.path() + "/.vp-Held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    Outcome got = runWithoutTerminal({"--export"}, dir.path());
    close(held);
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_FALSE(dir.exists(".vp-Stale1"));
    EXPECT_FALSE(dir.exists("vpsort.tmp"));
    EXPECT_TRUE(dir.exists(".vp-Held01"));
}

// The records come out on standard output and nothing in the directory changes.
TEST(CommandLineE2e, RecordsWithoutATerminalOnlyRead) {
    test::TempDir dir;
    dir.write("vp.lst", test::listEntry("Ann Archer", "Accountant", "555-0101", 1));
    dir.write("vp.log",
              logHeader() + logRecordText({"Ann Archer", "12-24-2026", "18:00:00", "OO:O2:OO", "555-0101", {}}));
    auto snapshot = [&] {
        std::string all;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            all += e.path().filename().string() + " " + std::to_string(e.file_size()) + " " +
                   std::to_string(e.last_write_time().time_since_epoch().count()) + "\n";
        return all;
    };
    const std::string before = snapshot();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--log", "--format", "jsonl"},
         R"({"date":"2026-12-24","start":"18:00:00","seconds":120,"name":"Ann Archer","number":"555-0101","notes":"","kind":"dialed"})"
         "\n"},
        {{"--log", "--since", "2027"}, "date,start,seconds,name,number,notes,kind\r\n"},
        {{"--report", "--format=csv"},
         "entry,calls,total,longest,first,last\r\n"
         "Ann Archer,1,00:02:00,00:02:00,2026-12-24 18:00:00,2026-12-24 18:00:00\r\n"},
        {{"--list"}, "Ann Archer\tAccountant\t555-0101\t1\n"},
    };
    for (const Case& c : cases) {
        Outcome got = runWithoutTerminal(c.args, dir.path());
        EXPECT_EQ(got.status, 0) << c.args[0] << "\n" << got.err;
        EXPECT_EQ(got.out, c.out) << c.args[0];
        EXPECT_EQ(got.err, "") << c.args[0];
    }
    EXPECT_EQ(snapshot(), before);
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
