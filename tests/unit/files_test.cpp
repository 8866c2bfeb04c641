#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/failure.h"
#include "platform/import_sources.h"
#include "test_platform.h"

namespace vp {
namespace {

using test::TempDir;

class FilesTest : public ::testing::Test {
protected:
    TempDir dir;
    Files files{dir.path()};

    std::vector<std::string> lines(const std::string& bytes) {
        dir.write("t.txt", bytes);
        auto reader = files.openLines("t.txt");
        std::vector<std::string> out;
        for (std::string line; reader->next(line);) out.push_back(line);
        return out;
    }

    unsigned mode(const std::string& name) const {
        struct stat st {};
        EXPECT_EQ(::lstat((dir.path() + "/" + name).c_str(), &st), 0);
        return st.st_mode & 07777;
    }
};

using Lines = std::vector<std::string>;

struct LineCase {
    const char* what;
    std::string bytes;
    Lines want;
};

// Files of every kind of line end, each with the lines a reader finds in it.
std::vector<LineCase> lineEndCases() {
    const std::string chunkFill(65535, 'a');  // puts a line end across the 64 KiB read
    return {
        {"empty", "", {}},
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"no final end", "a\r\nb", {"a", "b"}},
        {"final CR without LF", "a\r\nb\r", {"a", "b"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}},
        {"CR alone", "a\rb\r", {"a", "b"}},
        {"CR alone inside CR LF lines", "a\rb\r\n", {"a", "b"}},
        {"CR then CR LF", "a\r\r\n", {"a", ""}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR LF across a read, CR first", std::string(65535, 'c') + "\r\nz", {std::string(65535, 'c'), "z"}},
        {"Ctrl-Z at the end", "a\r\nb\r\n\x1A", {"a", "b"}},
        {"Ctrl-Z after the last line's text", "a\r\nb\x1A", {"a", "b"}},
        {"Ctrl-Z padding and line ends", "a\r\n\x1A\x1A\r\n\x1A", {"a"}},
        {"only Ctrl-Z", "\x1A", {}},
        {"Ctrl-Z inside a line is text",
         "a\x1A"
         "b\r\n",
         {"a\x1A"
          "b"}},
        {"Ctrl-Z with text after it is text", "a\r\n\x1A\r\nb\r\n", {"a", "\x1A", "b"}},
        {"Ctrl-Z after a 64 KiB read", chunkFill + "\r\n\x1A", {chunkFill}},
        {"NUL bytes", std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string("\0", 1)}},
        {"CR LF across a read", chunkFill + "\r\nz\r\n", {chunkFill, "z"}},
        {"LF first in a read", chunkFill + "b\nz", {chunkFill + "b", "z"}},
    };
}

TEST_F(FilesTest, LinesEndWithCrLfCrOrLfAndCtrlZEndsTheFile) {
    for (const LineCase& c : lineEndCases()) EXPECT_EQ(lines(c.bytes), c.want) << c.what;
}

// A pager's moves: back any number of lines from any line or from the end of the text, and
// forth again from where they lead, agree with the lines read forward.
TEST_F(FilesTest, PagingBackAndForthFindsTheLinesReadForward) {
    for (const LineCase& c : lineEndCases()) {
        dir.write("t.txt", c.bytes);
        auto reader = files.openLines("t.txt");
        std::vector<std::uint64_t> starts;
        for (std::string line; starts.push_back(reader->offset()), reader->next(line);) {}
        const std::uint64_t end = starts.back();  // where reading forward stopped
        starts.pop_back();
        ASSERT_EQ(starts.size(), c.want.size()) << c.what;
        EXPECT_EQ(reader->endOfText(), end) << c.what;
        const int n = static_cast<int>(starts.size());
        for (int k : {1, 2, 3, 22}) {
            EXPECT_EQ(reader->startOfLinesBefore(end, k), n == 0 ? 0 : starts[static_cast<size_t>(std::max(0, n - k))])
                << c.what << ", " << k << " before the end";
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(reader->startOfLinesBefore(starts[static_cast<size_t>(i)], k),
                          starts[static_cast<size_t>(std::max(0, i - k))])
                    << c.what << ", " << k << " before line " << i;
        }
        for (int i = n - 1; i >= 0; --i) {
            reader->seek(starts[static_cast<size_t>(i)]);
            Lines rest;
            for (std::string line; reader->next(line);) rest.push_back(line);
            EXPECT_EQ(rest, Lines(c.want.begin() + i, c.want.end())) << c.what << ", from line " << i;
        }
    }
}

// A record appended to a file a DOS editor closed goes on where its text ends, so the mark
// never stands between the old lines and the new.
TEST_F(FilesTest, AnAppendGoesOnWhereTheTextEnds) {
    for (const LineCase& c : lineEndCases()) {
        dir.write("t.log", c.bytes);
        const std::uint64_t end = files.openLines("t.log")->endOfText();
        files.append("t.log", "new\r\n");
        EXPECT_EQ(dir.read("t.log"), c.bytes.substr(0, end) + "new\r\n") << c.what;
    }
}

// Each Ctrl-Z line has text after it far away: the reader looks at that run once, not per line.
TEST_F(FilesTest, ManyCtrlZLinesBeforeTextAreText) {
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += "\x1A\r\n";
    Lines got = lines(bytes + "x\r\n\x1A");
    ASSERT_EQ(got.size(), 300001u);
    EXPECT_EQ(got.front(), "\x1A");
    EXPECT_EQ(got.back(), "x");
}

TEST_F(FilesTest, ALineOfMegabytesIsReadWhole) {
    const std::string big(9 << 20, 'x');
    EXPECT_EQ(lines("a\r\n" + big + "\r\nb"), (Lines{"a", big, "b"}));
}

TEST_F(FilesTest, NamesAreFoundIgnoringCaseExactFirst) {
    dir.write("FRIENDS.LST", "upper");
    EXPECT_EQ(files.find("friends.lst"), "FRIENDS.LST");
    dir.write("friends.lst", "lower");
    EXPECT_EQ(files.find("friends.lst"), "friends.lst");
    EXPECT_EQ(files.find("Friends.Lst"), "FRIENDS.LST");  // the first in byte order
    EXPECT_EQ(files.find("../friends.lst"), std::nullopt);
    EXPECT_THROW(files.openLines("missing.lst"), Failure);
}

// One reading of the directory serves the lookups until the names are forgotten: every
// name the program itself creates or removes in between must still be found as it is. In a
// directory crowded with other files a name's letter cases are asked for instead of reading
// it: the answers are the same.
class FileLookups : public FilesTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        for (int i = 0; i < GetParam(); ++i) {
            int fd = ::open((dir.path() + "/photo" + std::to_string(100000 + i) + ".jpg").c_str(),
                            O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(OtherFiles, FileLookups, ::testing::Values(0, 8000),
                         [](const auto& info) { return info.param == 0 ? "clean" : "crowded"; });

TEST_P(FileLookups, SeeTheFilesTheProgramMakesAndRemoves) {
    dir.write("Friends.lst", "f");
    dir.write("A.LST", "upper");
    dir.write("a.lst", "lower");
    EXPECT_EQ(files.find("FRIENDS.LST"), "Friends.lst");  // the directory is read here
    EXPECT_EQ(files.find("NEW.LST"), std::nullopt);

    files.replace("NEW.LST", "n");
    EXPECT_EQ(files.find("new.lst"), "NEW.LST") << "made by replace";
    files.append("Calls.LOG", "c");
    EXPECT_EQ(files.find("CALLS.log"), "Calls.LOG") << "made by append";
    files.copy("friends.LST", "FRIENDS.OLD");
    EXPECT_EQ(files.find("friends.old"), "FRIENDS.OLD") << "made by copy";
    files.replace("friends.old", "again");
    EXPECT_EQ(dir.read("FRIENDS.OLD"), "again") << "written back under the name found";

    files.remove("FRIENDS.LST");
    EXPECT_FALSE(dir.exists("Friends.lst"));
    EXPECT_EQ(files.find("friends.lst"), std::nullopt) << "removed";
    EXPECT_FALSE(files.exists("Friends.lst"));
    files.replace("FRIENDS.LST", "new");
    EXPECT_EQ(files.find("friends.lst"), "FRIENDS.LST") << "made again under the name as formed";

    EXPECT_EQ(files.find("A.lst"), "A.LST") << "the first in byte order";
    files.remove("A.LST");
    EXPECT_EQ(files.find("A.lst"), "a.lst") << "the other case is left";
    files.remove("A.lst");
    EXPECT_EQ(files.find("A.lst"), std::nullopt);
    EXPECT_FALSE(dir.exists("a.lst"));
}

// What other programs do is seen once the names are forgotten (the platform does so each
// time the program waits); a name they removed is never handed out even before.
TEST_P(FileLookups, SeeOtherProgramsFilesOnceTheNamesAreForgotten) {
    dir.write("Gone.lst", "g");
    EXPECT_EQ(files.find("NEW.LST"), std::nullopt);
    EXPECT_EQ(files.find("gone.LST"), "Gone.lst");
    dir.write("new.lst", "made elsewhere");
    ASSERT_EQ(::unlink((dir.path() + "/Gone.lst").c_str()), 0);
    EXPECT_EQ(files.find("gone.LST"), std::nullopt);
    files.forgetNames();
    EXPECT_EQ(files.find("NEW.LST"), "new.lst");
    std::string line;
    EXPECT_TRUE(files.openLines("NEW.LST")->next(line));
    EXPECT_EQ(line, "made elsewhere");
}

TEST_F(FilesTest, OnlyPlainFilesAreRead) {
    ASSERT_EQ(::mkfifo((dir.path() + "/pipe.lst").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir.path() + "/zero.lst").c_str()), 0);
    ::mkdir((dir.path() + "/dir.lst").c_str(), 0755);
    for (const char* name : {"pipe.lst", "zero.lst", "dir.lst"}) {
        EXPECT_THROW(files.openLines(name), Failure) << name;  // and never blocks on the FIFO
        EXPECT_THROW(files.readBytes(name, 960), Failure) << name;
        EXPECT_THROW(readPlainFile(dir.path() + "/" + name, 960), Failure) << name;  // an import's source
    }
}

// A FIFO in place of the log fails at once: nobody reads it, and waiting for a reader
// would hang the program at the end of every call.
TEST_F(FilesTest, AppendingToAFifoFailsWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir.path() + "/vp.log").c_str(), 0600), 0);
    EXPECT_THROW(files.append("vp.log", "record\r\n"), Failure);
}

TEST_F(FilesTest, ReplaceKeepsAnOldFilesModeUnlessForced) {
    dir.write("a.lst", "old");
    ::chmod((dir.path() + "/a.lst").c_str(), 0640);
    files.replace("a.lst", "new");
    EXPECT_EQ(dir.read("a.lst"), "new");
    EXPECT_EQ(mode("a.lst"), 0640u);
    files.replace("a.lst", "newer", 0600, true);
    EXPECT_EQ(mode("a.lst"), 0600u);
}

// Run as root in someone else's directory, a rewrite must not hand their list to root.
TEST_F(FilesTest, ReplaceKeepsAnOldFilesOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    dir.write("a.lst", "old");
    ASSERT_EQ(::chown((dir.path() + "/a.lst").c_str(), 65534, 65534), 0);
    files.replace("a.lst", "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() + "/a.lst").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

TEST_F(FilesTest, ReplaceRefusesReadOnlyFilesAndDirectories) {
    dir.write("ro.lst", "keep");
    ::chmod((dir.path() + "/ro.lst").c_str(), 0444);
    ::mkdir((dir.path() + "/sub.lst").c_str(), 0755);
    EXPECT_THROW(files.replace("ro.lst", "x"), Failure);
    EXPECT_THROW(files.replace("sub.lst", "x"), Failure);
    EXPECT_THROW(files.replace("a/b", "x"), Failure);
    EXPECT_EQ(dir.read("ro.lst"), "keep");
    EXPECT_EQ(files.list().size(), 2u) << "a temporary was left behind";
}

TEST_F(FilesTest, ReplaceWritesThroughASymbolicLink) {
    TempDir other;
    other.write("real.lst", "old");
    ASSERT_EQ(::symlink((other.path() + "/real.lst").c_str(), (dir.path() + "/vp.lst").c_str()), 0);
    files.replace("vp.lst", "new");
    EXPECT_EQ(other.read("real.lst"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat((dir.path() + "/vp.lst").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a plain file";
}

// Links planted at the program's names, against a file outside the directory. A scratch name
// never leads anywhere; a user's file only to a plain file of the user's own.
TEST_F(FilesTest, LinksLeadOnlyWhereTheirRoleAllows) {
    TempDir elsewhere;
    const std::string victim = elsewhere.path() + "/victim";
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool foreign;  // the victim belongs to another user (only root can arrange that)
        std::function<void(Files&)> act;
        bool throws;
        std::string victimAfter;
    };
    const Case cases[] = {
        {"replace of a scratch name", false, [](Files& f) { f.replace("vp.old", "new", 0666, false, Links::never); },
         false, "victim"},
        {"copy to a scratch name", false,
         [&](Files& f) {
             dir.write("vp.lst", "list");
             f.copy("vp.lst", "vp.old", Links::never);
         },
         false, "victim"},
        {"append to a scratch name", false, [](Files& f) { f.append("vp.old", "x", Links::never); }, true, "victim"},
        {"replace through a link to the user's file", false, [](Files& f) { f.replace("vp.old", "new"); }, false,
         "new"},
        {"append through a link to the user's file", false, [](Files& f) { f.append("vp.old", "+"); }, false,
         "victim+"},
        {"replace through a link to another's file", true, [](Files& f) { f.replace("vp.old", "new"); }, true,
         "victim"},
        {"append through a link to another's file", true, [](Files& f) { f.append("vp.old", "+"); }, true, "victim"},
        {"read through a link to another's file", true, [](Files& f) { f.openLines("vp.old"); }, true, "victim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.foreign && !root) continue;
        ::unlink((dir.path() + "/vp.old").c_str());
        elsewhere.write("victim", "victim");
        if (c.foreign) {
            ASSERT_EQ(::chown(victim.c_str(), 65534, 65534), 0);
        }
        ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + "/vp.old").c_str()), 0);
        if (c.throws) {
            EXPECT_THROW(c.act(files), Failure);
        } else {
            c.act(files);
        }
        EXPECT_EQ(elsewhere.read("victim"), c.victimAfter);
        struct stat st {};
        ASSERT_EQ(::lstat((dir.path() + "/vp.old").c_str(), &st), 0);
        bool replacedLink = c.victimAfter == "victim" && !c.throws;
        EXPECT_EQ(S_ISREG(st.st_mode), replacedLink) << "the link itself is replaced, and only then";
    }
}

TEST_F(FilesTest, ADanglingLinkIsNeverCreatedThrough) {
    TempDir elsewhere;
    const std::string victim = elsewhere.path() + "/victim";
    ASSERT_EQ(::symlink(victim.c_str(), (dir.path() + "/vp.log").c_str()), 0);
    try {
        files.append("vp.log", "record\r\n");
        ADD_FAILURE() << "appended through a dangling link";
    } catch (const Failure& f) {
        EXPECT_TRUE(f.wrongKind);
    }
    EXPECT_FALSE(elsewhere.exists("victim"));
    // Replaced whole, the link itself gives way to the new file.
    files.replace("vp.log", "header\r\n");
    EXPECT_FALSE(elsewhere.exists("victim"));
    EXPECT_EQ(dir.read("vp.log"), "header\r\n");
}

TEST_F(FilesTest, AStampTellsTheFileReadFromAnyOther) {
    EXPECT_FALSE(files.stamp("vp.lst").exists);
    FileStamp written = files.replace("vp.lst", "one\r\n");
    EXPECT_TRUE(written.exists);
    EXPECT_EQ(files.stamp("VP.LST"), written) << "found ignoring case, as every name";
    EXPECT_EQ(files.openLines("vp.lst")->stamp(), written);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    files.append("vp.lst", "two\r\n");  // in place: the same inode, another size and time
    FileStamp appended = files.stamp("vp.lst");
    EXPECT_NE(appended, written);
    FileStamp again = files.replace("vp.lst", "one\r\ntwo\r\n");  // the same size, a new file
    EXPECT_NE(again, appended);
    EXPECT_EQ(again.size, appended.size);
}

// Saves of one list take turns: the second waits for the first and then holds the file the
// first renamed into place, not the one it replaced.
TEST_F(FilesTest, ASaveWaitsForAnotherAndHoldsTheFileThatTookItsPlace) {
    dir.write("vp.lst", "old\r\n");
    FileLock first = files.lockForSaving("vp.lst");
    Files other(dir.path());
    std::thread firstSaves([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        other.replace("vp.lst", "new\r\n");
        first = FileLock();
    });
    auto start = std::chrono::steady_clock::now();
    FileLock second = files.lockForSaving("vp.lst");
    auto waited = std::chrono::steady_clock::now() - start;
    firstSaves.join();
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    int probe = ::open((dir.path() + "/vp.lst").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0) << "the new file is held";
    ::close(probe);
}

TEST_F(FilesTest, AMissingFileIsHeldThroughItsDirectory) {
    FileLock held = files.lockForSaving("vp.lst");
    int probe = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
}

// A scratch file is made anew in its name's place and read back through its own descriptor,
// so nothing planted or renamed there meanwhile gets into what it holds.
TEST_F(FilesTest, AScratchFileIsItsOwn) {
    TempDir elsewhere;
    elsewhere.write("victim", "victim");
    ASSERT_EQ(::symlink((elsewhere.path() + "/victim").c_str(), (dir.path() + "/vpsort.tmp").c_str()), 0);
    auto scratch = files.createScratch("vpsort.tmp");
    scratch->append("a\r\n");
    scratch->append("b\r\n");
    EXPECT_EQ(elsewhere.read("victim"), "victim");
    EXPECT_EQ(dir.read("vpsort.tmp"), "a\r\nb\r\n");
    EXPECT_EQ(mode("vpsort.tmp"), 0600u);
    dir.write("other", "someone else's");  // renamed over it by another program
    ASSERT_EQ(::rename((dir.path() + "/other").c_str(), (dir.path() + "/vpsort.tmp").c_str()), 0);
    EXPECT_EQ(scratch->contents(), "a\r\nb\r\n");
    scratch->remove();
    EXPECT_EQ(dir.read("vpsort.tmp"), "someone else's") << "only its own file is removed";
    scratch->rewrite("c\r\n");
    EXPECT_EQ(scratch->contents(), "c\r\n");
}

TEST_F(FilesTest, AScratchFileWaitsForAnotherProgramsOne) {
    dir.write("vpsort.tmp", "being sorted");
    int held = ::open((dir.path() + "/vpsort.tmp").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::thread sortEnds([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::close(held);
    });
    auto start = std::chrono::steady_clock::now();
    auto scratch = files.createScratch("vpsort.tmp");
    auto waited = std::chrono::steady_clock::now() - start;
    sortEnds.join();
    EXPECT_GE(waited, std::chrono::milliseconds(90));
    files.removeStaleScratch("vpsort.tmp");
    EXPECT_TRUE(dir.exists("vpsort.tmp")) << "held while the scratch object lives";
    scratch.reset();
    files.removeStaleScratch("vpsort.tmp");
    EXPECT_FALSE(dir.exists("vpsort.tmp"));
}

}  // namespace
}  // namespace vp
