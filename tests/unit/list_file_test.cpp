/*
 * Checks how a phone list travels between its file and memory: the fixed three-line layout, the
 * reading of call counts, damaged input, and what a failed write leaves behind. Most tests write
 * raw bytes to a temporary directory, read them through readList and look at the entries, the
 * fault and the trap chosen from it. Others fill a PhoneList by hand, write it with writeList and
 * compare the file byte for byte. The list holds 300 entries; lines beyond them are carried along
 * as text, and several tests guard that boundary.
 */
#include "lists/list_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/restart.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

using test::TempDir;

// Cuts as well as pads: text longer than the width loses its end.
std::string pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// One entry as the writer lays it out.
std::string entryLines(const std::string& name, const std::string& count, const std::string& description,
                       const std::string& number) {
    return pad(name, 36) + count + "\r\n" + pad(description, 60) + "\r\n" + pad(number, 60) + "\r\n";
}

// Builds n valid entries with their own number as name and count. A longer run begins with the
// bytes of a shorter one, which lets a test cut entries 301 to 305 out of entries(305).
std::string entries(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += entryLines("Name " + std::to_string(i), ' ' + std::to_string(i), "d", "n");
    return s;
}

// What one read gave. The list sits behind a pointer, so returning the result moves the pointer
// and not 300 entries.
struct ReadResult {
    bool failed = false;
    // Stays at end until readBytes puts the chosen trap here; no test expects this value.
    Point trap = Point::end;
    std::unique_ptr<PhoneList> list = std::make_unique<PhoneList>();
};

class ListFile : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir because it is built from dir's path.
    Files files{dir.path()};

    // Puts the bytes into vp.lst, replacing what an earlier call left, and reads them back. The
    // list is returned even when the read failed, so that tests can look at the entries read
    // before the fault.
    ReadResult readBytes(const std::string& bytes) {
        dir.write("vp.lst", bytes);
        ReadResult r;
        auto file = files.openLines("vp.lst");
        ListRead read = readList(*file, *r.list);
        r.failed = read.failed();
        r.trap = trapAfterReading(read);  // as the list's loading chooses it
        return r;
    }

    // An entry's description is the whole display line: 60 columns of text, then the label and the
    // count. This returns the part after column 60.
    std::string suffix(const PhoneEntry& e) const { return e.description.substr(60); }
};

TEST(DisplayLine, PadsOrCutsTheDescriptionToSixty) {
    const std::string calls = cp437(" │ Calls:");
    EXPECT_EQ(displayLine("Short", " 3"), pad("Short", 60) + calls + " 3");
    EXPECT_EQ(displayLine(std::string(70, 'x'), "-2"), std::string(60, 'x') + calls + "-2");
    // The label is 9 bytes, as the bar is a single byte in code page 437. With the shortest count
    // text, a sign column and one digit, no display line is under 71 bytes.
    EXPECT_EQ(displayLine("", " 0").size(), 60u + 9u + 2u);
}

// The sign column is always filled, by a blank or a minus, so the digits start in the same place.
// The last two values are the limits of the 16-bit count.
TEST(CountText, IsABlankOrAMinusThenTheDigits) {
    EXPECT_EQ(countText(0), " 0");
    EXPECT_EQ(countText(12), " 12");
    EXPECT_EQ(countText(-5), "-5");
    EXPECT_EQ(countText(32767), " 32767");
    EXPECT_EQ(countText(-32768), "-32768");
}

TEST_F(ListFile, WritesTheExactLayout) {
    PhoneList list;
    list.entryCount = 2;
    list.entry(1) = {"Ann", displayLine("Office", countText(12)), "555-1234", 12};
    // Each field is too long by design: 40, 61 and 65 characters must be cut to 36, 60 and 60, or
    // the count would leave column 37. The "Calls" label belongs to the display line and must not
    // reach the file.
    list.entry(2) = {std::string(40, 'B'), displayLine(std::string(61, 'D'), countText(-3)), std::string(65, '9'), -3};
    writeList(files, "vp.lst", list);
    EXPECT_EQ(dir.read("vp.lst"), pad("Ann", 36) + " 12\r\n" + pad("Office", 60) + "\r\n" + pad("555-1234", 60) +
                                      "\r\n" + std::string(36, 'B') + "-3\r\n" + std::string(60, 'D') + "\r\n" +
                                      std::string(60, '9') + "\r\n");
}

// No entries is a valid list, not a short one: it reads without a fault and leads to the main
// screen.
TEST_F(ListFile, AnEmptyListIsAnEmptyFile) {
    PhoneList list;
    writeList(files, "vp.lst", list);
    EXPECT_EQ(dir.read("vp.lst"), "");
    ReadResult r = readBytes("");
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.list->entryCount, 0);
    EXPECT_EQ(r.trap, Point::enterMainScreen);
}

TEST_F(ListFile, ReadsBackWhatItWrote) {
    PhoneList list;
    const struct {
        const char* name;
        const char* description;
        const char* number;
        int calls;
    } data[] = {
        {"Tamrel Works", "1 Sample Street", "555-555-0100", 0},
        {"  Blank Lead", "  both ends  ", "9,,555 A", 32767},
        {"X", "", "", -32768},
        {"Exactly thirty-six characters long!!", "\xB0\xB3\x84 high bytes", "*70W", 1},
    };
    // The rows sit on the edges: leading blanks that must survive, empty fields, a name filling
    // all 36 columns, bytes above 127, and both ends of the 16-bit count.
    for (const auto& d : data) {
        // Entries are numbered from 1, so the count is raised first and then serves as the index
        // of the new entry.
        PhoneEntry& e = list.entry(++list.entryCount);
        e = {d.name, displayLine(d.description, countText(d.calls)), d.number, static_cast<std::int16_t>(d.calls)};
    }
    writeList(files, "vp.lst", list);
    ReadResult r = readBytes(dir.read("vp.lst"));
    ASSERT_FALSE(r.failed);
    ASSERT_EQ(r.list->entryCount, list.entryCount);
    for (int i = 1; i <= list.entryCount; ++i) {
        const PhoneEntry& want = list.entry(i);
        const PhoneEntry& got = r.list->entry(i);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.description, want.description);
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.calls, want.calls);
    }
    EXPECT_EQ(r.trap, Point::enterMainScreen);
}

TEST_F(ListFile, TrailingBlanksAreDroppedOnReadAndPutBackOnWrite) {
    // The name line ends before column 37, so there is no count field at all and the calls must be
    // 0.
    ReadResult r = readBytes("Bob    \r\nHome\r\n555-9876      \r\n");
    ASSERT_FALSE(r.failed);
    const PhoneEntry& e = r.list->entry(1);
    EXPECT_EQ(e.name, "Bob");
    EXPECT_EQ(e.number, "555-9876");
    EXPECT_EQ(e.calls, 0);
    EXPECT_EQ(e.description, displayLine("Home", " 0"));
    writeList(files, "vp.lst", *r.list);
    EXPECT_EQ(dir.read("vp.lst"), entryLines("Bob", " 0", "Home", "555-9876"));
}

TEST_F(ListFile, ALongDescriptionIsCutAndTheNextWriteDropsTheRest) {
    // The description has 64 characters. Only the first 60 fit the display line, and as the writer
    // works from that, "TAIL" is gone from the file after the next save.
    ReadResult r = readBytes("A\r\n" + std::string(60, 'd') + "TAIL\r\n1\r\n");
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.list->entry(1).description, displayLine(std::string(60, 'd'), " 0"));
    writeList(files, "vp.lst", *r.list);
    EXPECT_EQ(dir.read("vp.lst"), entryLines("A", " 0", std::string(60, 'd'), "1"));
}

// The number of calls and the text shown are checked apart. Calls are rounded to a whole number,
// halves to the even one (12.5 gives 12, 13.5 gives 14), and held within -32768 to 32767. The text
// keeps the fraction but cuts long ones without rounding: 3.14159265 shows as 3.141592.
TEST_F(ListFile, CountFieldsAreReadAsDecimalNumbers) {
    struct Case {
        std::string field;  // from column 37 of line 1
        int calls;
        std::string shown;  // the count text at the end of the display line
    };
    // clang-format off
    const Case cases[] = {
        {" 12", 12, " 12"},          {"", 0, " 0"},                 {"abc", 0, " 0"},
        {"  7  ", 7, " 7"},          {"-3", -3, "-3"},              {"007", 7, " 7"},
        {" 40000", 32767, " 32767"}, {"-40000", -32768, "-32768"},  {" 1e9", 32767, " 32767"},
        {"1e999999999999", 32767, " 32767"}, {"-1e9", -32768, "-32768"},
        {"32767.5", 32767, " 32767"}, {"-32768.5", -32768, "-32768"}, {"-32767.5", -32768, "-32767.5"},
        {"12.5", 12, " 12.5"},       {"13.5", 14, " 13.5"},         {"1.50", 2, " 1.5"},
        {"0.25", 0, " 0.25"},        {"-0.5", 0, "-0.5"},           {"-0", 0, " 0"},
        {"2.5e1", 25, " 25"},        {"1e-9", 0, " 0"},             {"3.14159265", 3, " 3.141592"},
        {std::string(3 << 20, '9'), 32767, " 32767"},
        {std::string("\0" "5", 2), 0, " 0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One field is three million nines long; failure messages get only its first 20
        // characters.
        std::string shortField = c.field.substr(0, 20);
        // Padding the name to 36 places the field exactly at column 37, where the count begins.
        ReadResult r = readBytes(pad("N", 36) + c.field + "\r\nD\r\n5\r\n");
        ASSERT_FALSE(r.failed) << shortField;
        EXPECT_EQ(r.list->entry(1).calls, c.calls) << shortField;
        EXPECT_EQ(suffix(r.list->entry(1)), cp437(" │ Calls:") + c.shown) << shortField;
    }
}

// The split goes by column alone. "X 5" does not begin as a number and counts as 0, while "4 5" is
// read up to the blank and gives 4.
TEST_F(ListFile, AThirtySeventhNameCharacterBelongsToTheCount) {
    const std::string name36 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    ReadResult r = readBytes(name36 + "X 5\r\nD\r\nN\r\n" + name36 + "4 5\r\nD\r\nN\r\n");
    ASSERT_FALSE(r.failed);
    EXPECT_EQ(r.list->entry(1).name, name36);
    EXPECT_EQ(r.list->entry(1).calls, 0);
    EXPECT_EQ(r.list->entry(2).name, name36);
    EXPECT_EQ(r.list->entry(2).calls, 4);
}

// Where a damaged or hand-edited file leads: the trap in force when reading fails.
TEST_F(ListFile, ShortAndDamagedFilesLeadToTheirTraps) {
    const std::string one = entries(1);
    const std::string huge(4 << 20, '\xB3');
    // A fault in the first entry leads to the directory trap, a later one to the memory trap, and
    // count tells how many whole entries were kept. In the binary case three line feeds complete
    // one entry, and the NULs after them start a second that never ends, hence a failure with
    // count 1. LF alone also ends a line, so six such lines make two entries.
    struct Case {
        const char* what;
        std::string bytes;
        bool fails;
        Point trap;
        int count;
    };
    // clang-format off
    const Case cases[] = {
        {"one short line only", "Bob", true, Point::directoryProblem, 0},
        {"first entry lacks its number", "Bob\r\nHome\r\n", true, Point::directoryProblem, 0},
        {"an empty line alone", "\r\n", true, Point::directoryProblem, 0},
        {"an extra empty line", one + "\r\n", true, Point::memoryProblem, 1},
        {"third entry lacks its number line", entries(2) + "C\r\nDesc\r\n", true, Point::memoryProblem, 2},
        {"no final line end", one.substr(0, one.size() - 2), false, Point::enterMainScreen, 1},
        {"LF endings", "A  5\nB\nC\nD\nE\nF\n", false, Point::enterMainScreen, 2},
        {"NUL and high bytes", std::string("\0\xFF\r\n\x80\0\r\n\xB3\r\n", 11), false, Point::enterMainScreen, 1},
        {"lines of megabytes", huge + "\r\n" + huge + "\r\n" + huge + "\r\n", false, Point::enterMainScreen, 1},
        {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\r\0\n\n\xFF\xFE\n\0\0", 20), true,
         Point::memoryProblem, 1},
        {"300 entries", entries(300), false, Point::enterMainScreen, 300},
        {"301 entries", entries(301), false, Point::enterMainScreen, 300},
        {"300 entries and a broken one", entries(300) + "X\r\n", false, Point::enterMainScreen, 300},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadResult r = readBytes(c.bytes);
        EXPECT_EQ(r.failed, c.fails);
        EXPECT_EQ(r.trap, c.trap) << static_cast<int>(r.trap);
        EXPECT_EQ(r.list->entryCount, c.count);
        // Whatever the bytes were, each entry kept must obey the limits the screens and the writer
        // build on: a name of at most 36 characters and a display line of at least 60 + 9 + 2.
        for (int i = 1; i <= r.list->entryCount; ++i) {
            EXPECT_LE(r.list->entry(i).name.size(), 36u);
            EXPECT_GE(r.list->entry(i).description.size(), 71u);
        }
    }
    // The 301st entry must not overwrite the last one held.
    ASSERT_EQ(readBytes(entries(301)).list->entry(300).name, "Name 300");
}

// The reader tells which entry failed and how; the entries before it stay read.
TEST_F(ListFile, AFailedReadTellsTheEntryAndTheKind) {
    // The entry number counts from 1 and is 0 when nothing failed. It is one more than the entries
    // kept, as the faulty one is not counted: a break in the third entry gives entry 3 and count
    // 2.
    struct Case {
        const char* what;
        std::string bytes;
        ListFault fault;
        int entry;
        int count;
    };
    const Case cases[] = {
        {"whole", entries(2), ListFault::none, 0, 2},
        {"empty", "", ListFault::none, 0, 0},
        {"first entry lacks its number", "Bob\r\nHome\r\n", ListFault::shortEntry, 1, 0},
        {"an extra empty line", entries(1) + "\r\n", ListFault::shortEntry, 2, 1},
        {"third entry lacks its number line", entries(2) + "C\r\nDesc\r\n", ListFault::shortEntry, 3, 2},
        {"300 entries and a broken one", entries(300) + "X\r\n", ListFault::none, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("vp.lst", c.bytes);
        PhoneList list;
        ListRead read = readList(*files.openLines("vp.lst"), list);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.failed(), c.fault != ListFault::none);
        EXPECT_EQ(read.entry, c.entry);
        // A file that merely ends too early is no system error, so there is no errno to report.
        EXPECT_EQ(read.error, 0);
        EXPECT_EQ(list.entryCount, c.count);
        if (read.failed()) {
            EXPECT_THROW(throwReadFailure(read), Failure);
        }
    }
}

// A read the system refuses carries its errno to the trap, which may look at it.
TEST_F(ListFile, AFailedReadKeepsTheErrorOfTheSystem) {
    // Opening a directory for reading succeeds, but read() on it fails with EISDIR. That gives a
    // genuine system error on the very first line, without a faulty disk.
    LineReader directory(::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY));
    PhoneList list;
    ListRead read = readList(directory, list);
    EXPECT_EQ(read.fault, ListFault::readFailed);
    EXPECT_EQ(read.entry, 1);
    EXPECT_EQ(read.error, EISDIR);
    EXPECT_EQ(trapAfterReading(read), Point::directoryProblem);
    try {
        throwReadFailure(read);
        // Reached only if the call returns; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "nothing was thrown";
    } catch (const Failure& f) {
        EXPECT_EQ(f.error, EISDIR);
    }
}

// A read the disk refused is the directory's matter wherever it stopped; a short entry
// after the first is the memory problem, as a file that breaks off there always was.
TEST_F(ListFile, TheTrapAfterReadingFollowsTheCause) {
    struct Case {
        ListFault fault;
        int entry;
        Point trap;
    };
    const Case cases[] = {
        {ListFault::none, 0, Point::enterMainScreen},         {ListFault::shortEntry, 1, Point::directoryProblem},
        {ListFault::shortEntry, 2, Point::memoryProblem},     {ListFault::readFailed, 1, Point::directoryProblem},
        {ListFault::readFailed, 40, Point::directoryProblem},
    };
    // The result is filled in by hand, so causes that are hard to bring about, such as a refused
    // read at entry 40, can be checked too.
    for (const Case& c : cases) {
        ListRead read;
        read.fault = c.fault;
        read.entry = c.entry;
        EXPECT_EQ(trapAfterReading(read), c.trap) << static_cast<int>(c.fault) << " at " << c.entry;
    }
}

// Past the 300th entry the lines are kept as read and written back after the held entries.
TEST_F(ListFile, LinesAfterTheFullListAreKeptAndWrittenBack) {
    struct Case {
        const char* what;
        std::string tail;
        size_t keptLines;
        int fileEntries;
        std::string writtenTail;
    };
    // Takes the text of entries(300) off the front of entries(305), leaving entries 301 to 305,
    // which is 15 lines.
    const std::string five = entries(305).substr(entries(300).size());
    // A started entry counts as one in the file: two kept lines give 301. Empty lines at the very
    // end are not kept, so they vanish with the next write. Kept lines are not padded, "d" stays
    // "d".
    const Case cases[] = {
        {"no more", "", 0, 300, ""},
        {"five entries", five, 15, 305, five},
        {"a short last entry", "X 1\r\nd\r\n", 2, 301, "X 1\r\nd\r\n"},
        {"an empty line after the last entry", "\r\n", 0, 300, ""},
        {"an entry and two empty lines", "X 1\r\nd\r\n555\r\n\r\n\r\n", 3, 301, "X 1\r\nd\r\n555\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadResult r = readBytes(entries(300) + c.tail);
        ASSERT_FALSE(r.failed);
        EXPECT_EQ(r.trap, Point::enterMainScreen);
        EXPECT_EQ(r.list->keptLines.size(), c.keptLines);
        EXPECT_EQ(r.list->fileEntries(), c.fileEntries);
        EXPECT_EQ(r.list->full(), true);
        // Writing to a second name and reading that again shows the kept lines are stable: another
        // round neither adds nor loses any.
        writeList(files, "again.lst", *r.list);
        PhoneList again;
        readList(*files.openLines("again.lst"), again);
        EXPECT_EQ(again.keptLines, r.list->keptLines);
        EXPECT_EQ(dir.read("again.lst"), entries(300) + c.writtenTail);
    }
    // The other side of the boundary: with 299 entries there is still room for one.
    ReadResult fewer = readBytes(entries(299));
    EXPECT_FALSE(fewer.list->full());
}

TEST_F(ListFile, ReadingNeverWrites) {
    // The third entry is broken, so this covers a read that fails as well; neither a repair nor a
    // second file may appear.
    const std::string bytes = entries(2) + "C\r\n";
    readBytes(bytes);
    EXPECT_EQ(dir.read("vp.lst"), bytes);
    EXPECT_EQ(files.list().size(), 1u);
}

TEST_F(ListFile, AReadOnlyListIsRefusedUntouched) {
    const std::string old = entries(1);
    dir.write("FRIENDS.LST", old);
    ::chmod((dir.path() + "/FRIENDS.LST").c_str(), 0444);
    PhoneList list;
    std::string marks = "x";
    makeDefaultList(list, marks);
    // The name is asked for in lower case, but the file on disk is in capitals: the write must
    // find that file and respect its mode, not create a new one beside it.
    EXPECT_THROW(writeList(files, "friends.lst", list), Failure);
    EXPECT_EQ(dir.read("FRIENDS.LST"), old);
    EXPECT_EQ(files.list().size(), 1u) << "a temporary was left behind";
}

// A full disk in a child process: the file size limit cuts the write short.
TEST_F(ListFile, AFailedWriteLeavesTheOldListWhole) {
    // 300 entries take 49692 bytes, far beyond the limit of 4096 set below, while the old list of
    // two needs only 328.
    ReadResult big = readBytes(entries(300));
    const std::string old = entries(2);
    dir.write("vp.lst", old);
    // The size limit holds for a whole process and, once its hard value is lowered, cannot
    // normally be raised again, so it is set in a child and the other tests run without it.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal would kill the child at the limit. Ignored, it lets the write
        // fail with an error that writeList can turn into a Failure.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its status: 0 when the failure was thrown, 1 when the write
        // claimed success. _exit skips destructors and exit handlers, which belong to the parent's
        // run of the test.
        try {
            writeList(files, "vp.lst", *big.list);
        } catch (const Failure&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    // The files are looked at only after the child has ended; before that the write could still be
    // under way.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was not reported";
    EXPECT_TRUE(dir.read("vp.lst") == old) << "the old list was touched";
    EXPECT_EQ(files.list().size(), 1u) << "a temporary was left behind";
}

TEST_F(ListFile, WritesBackUnderTheNameFound) {
    dir.write("FRIENDS.LST", entries(3));
    PhoneList list;
    list.entryCount = 1;
    list.entry(1) = {"Z", displayLine("", " 1"), "1", 1};
    // One entry replaces three, so the file must also shrink, with no rest of the old text after
    // the new.
    writeList(files, "friends.lst", list);
    EXPECT_EQ(dir.read("FRIENDS.LST"), entryLines("Z", " 1", "", "1"));
    EXPECT_FALSE(dir.exists("friends.lst"));
}

TEST_F(ListFile, TheDefaultListIsTheSampleEntry) {
    PhoneList list;
    // Starts with marks set, to show that falling back to the default list clears them.
    std::string marks = "\x10\x10";
    Point trap = useDefaultList(list, marks);
    EXPECT_EQ(marks, "");
    EXPECT_EQ(trap, Point::directoryProblem);
    ASSERT_EQ(list.entryCount, 1);
    const PhoneEntry& e = list.entry(1);
    // The built-in name carries its padding, unlike a name read from a file, where trailing blanks
    // are dropped. The writer brings both to 36 columns, so the file looks the same.
    EXPECT_EQ(e.name, pad("Tamrel Works", 36));
    EXPECT_EQ(e.description, pad("1 Sample Street   Anytown, ST 00000-0000", 60) + cp437(" │ Calls: 0"));
    EXPECT_EQ(e.number, "555-555-0100");
    EXPECT_EQ(e.calls, 0);
    EXPECT_FALSE(dir.exists("vp.lst")) << "the default list is never written by itself";
    writeList(files, "vp.lst", list);
    EXPECT_EQ(dir.read("vp.lst"),
              entryLines("Tamrel Works", " 0", "1 Sample Street   Anytown, ST 00000-0000", "555-555-0100"));
}

}  // namespace
}  // namespace vp
