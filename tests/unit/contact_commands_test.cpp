// vp --import and vp --export on a real directory: what reaches the list file and the
// streams, and that a problem leaves the list as it was.
#include "contacts/contact_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "case_names.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

// Sets the text to exactly `width` characters: a shorter one is filled with spaces, a longer one
// loses its end. Callers that expect a cut must therefore compute it themselves, or the expected
// entry would be cut without notice.
std::string pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// Builds the text of one entry as the list file stores it: three lines ended by CR LF, with the
// name padded to 36 and followed by its call count, then the description and the number padded to
// 60 each. The tests compare whole files with this text, so a change of layout has to be made
// here. The text is CP437, so other letters must go through cp437() first.
std::string entryLines(const std::string& name, int calls, const std::string& description, const std::string& number) {
    return pad(name, 36) + countText(calls) + "\r\n" + pad(description, 60) + "\r\n" + pad(number, 60) + "\r\n";
}

// Anna has two numbers and gives two entries, while Nobody has only an e-mail address and gives
// none. That is why imports of these cards report "1 contact without a number". The escaped comma
// in FN must come out as a plain one, "Jones, Anna".
const std::string kCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jones\\, Anna\r\nTEL;TYPE=WORK:555-1234\r\nTEL;TYPE=CELL:555-9999\r\n"
    "NOTE:from the "
    "fair\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Nobody\r\nEMAIL:n@example.org\r\nEND:VCARD\r\n";

// Each test gets its own temporary directory and a Files object on it, so lists never carry over
// from one test to another. The helpers below write to the shared `out` and `err`, which hold the
// output of the latest helper call.
class ContactCommands : public ::testing::Test {
protected:
    // Runs one import of a file in the test directory and returns its exit status. Both streams
    // are emptied first, so a test that imports twice checks only the second run's output. `list`
    // is the bare list name, without ".lst".
    int import(const std::string& file, const std::string& list = "vp") {
        out.str("");
        err.str("");
        ImportRequest request;
        request.source = dir.path() + "/" + file;
        request.listName = list;
        return importContacts(files, request, out, err);
    }
    // The counterpart of import() for exports; it empties the streams in the same way, so
    // out.str() is exactly one exported file.
    int exportList(const std::string& list, const std::string& format) {
        out.str("");
        err.str("");
        return exportContacts(files, list, format, out, err);
    }
    // Imports in.vcf while a running vp holds the list's lock and saves `saved` meanwhile.
    int importWhileASaveWrites(const std::string& saved) {
        // The lock is taken before the thread starts, so the import cannot write its result ahead
        // of the save. It names vp.lst because import() uses the list "vp" by default.
        FileLock saving = files.lockForSaving("vp.lst");
        // Set by the thread; -1 stays if the import never gets to return a status.
        int status = -1;
        std::thread importing([&] { status = import("in.vcf"); });
        // Gives the import time to read the old list and reach the lock. If it is slower than
        // that, it reads the saved list instead and the expected result is the same, so a busy
        // machine does not make the test fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A second Files object does the save, as a separate vp would, and keeps this thread off
        // the `files` that the importing thread is using.
        Files(dir.path()).replace("vp.lst", saved);
        // Assigning an empty lock releases the held one. This has to come after the replace, or
        // the import could run before the save is written.
        saving = FileLock();
        // The thread writes `status`, `out` and `err`, so none of them may be read before this
        // join.
        importing.join();
        return status;
    }
    // Returns the import's message without the source name before the first ": ", because that
    // name holds the temporary directory's path and differs from run to run. Use it only after an
    // import that printed its summary, since the text must hold that separator.
    std::string summary() const {
        std::string s = out.str();
        return s.substr(s.find(": ") + 2);
    }

    // Declared before `files`, whose initializer asks it for the path; members are built in the
    // order of their declaration.
    test::TempDir dir;
    Files files{dir.path()};
    std::ostringstream out, err;
};

// With two numbers on one card, each entry needs its type after the name to be told apart:
// "TYPE=WORK" gives "(work)" and "TYPE=CELL" gives "(mobile)". Both share the card's note as
// description and start with a count of 0.
TEST_F(ContactCommands, ImportMakesTheListWithOneEntryPerNumber) {
    dir.write("in.vcf", kCards);
    EXPECT_EQ(import("in.vcf", "WORK"), 0) << err.str();
    EXPECT_EQ(dir.read("WORK.lst"), entryLines("Jones, Anna (work)", 0, "from the fair", "555-1234") +
                                        entryLines("Jones, Anna (mobile)", 0, "from the fair", "555-9999"));
    EXPECT_EQ(summary(), "2 entries added to WORK.lst, 0 already there, 1 left out (1 contact without a number)\n");
    EXPECT_EQ(err.str(), "");
}

// Anna's work entry in the list has another description and 12 calls, yet the import takes it as
// the same entry: name and number decide. Only the mobile entry is new, and it goes after Bo.
TEST_F(ContactCommands, ImportAddsToTheEndKeepingCountsAndLeavingOutWhatIsThere) {
    std::string old = entryLines("Jones, Anna (work)", 12, "old note", "555-1234") + entryLines("Bo", -3, "", "1");
    dir.write("VP.LST", old);  // found ignoring case, and kept under its own name
    dir.write("in.vcf", kCards);
    EXPECT_EQ(import("in.vcf"), 0) << err.str();
    // Comparing with `old` as a whole shows that the counts 12 and -3 and the old note are kept to
    // the byte.
    EXPECT_EQ(dir.read("VP.LST"), old + entryLines("Jones, Anna (mobile)", 0, "from the fair", "555-9999"));
    // On a file system that tells case apart, a second file under the lower-case name would split
    // the list in two.
    EXPECT_FALSE(dir.exists("vp.lst"));
    EXPECT_EQ(summary(), "1 entry added to VP.LST, 1 already there, 1 left out (1 contact without a number)\n");

    // Again: nothing new, and the file is not written.
    ::chmod((dir.path() + "/VP.LST").c_str(), 0444);
    // Now both of Anna's entries are present, one from the start and one from the first import, so
    // the count goes from 1 to 2 and nothing is left to add.
    EXPECT_EQ(import("in.vcf"), 0) << err.str();
    EXPECT_EQ(summary(), "0 entries added to VP.LST, 2 already there, 1 left out (1 contact without a number)\n");
}

// A running vp saves the list while the import works: the import waits for that save's lock
// and adds its contacts to what the save wrote, not to the list it read before.
TEST_F(ContactCommands, AnImportTakesTurnsWithASaveAndAddsToWhatItSaved) {
    // The list starts with Bo alone and the save adds Cy with 4 calls. An import that wrote back
    // its earlier reading would lose Cy, which the comparison below would show.
    const std::string bo = entryLines("Bo", 0, "", "1"), cy = entryLines("Cy", 4, "", "2");
    dir.write("vp.lst", bo);
    dir.write("in.vcf", kCards);
    EXPECT_EQ(importWhileASaveWrites(bo + cy), 0) << err.str();
    EXPECT_EQ(dir.read("vp.lst"), bo + cy + entryLines("Jones, Anna (work)", 0, "from the fair", "555-1234") +
                                      entryLines("Jones, Anna (mobile)", 0, "from the fair", "555-9999"));
    EXPECT_EQ(summary(), "2 entries added to vp.lst, 0 already there, 1 left out (1 contact without a number)\n");
}

// The save meanwhile added one of the import's entries itself: counted as there, not added twice.
TEST_F(ContactCommands, AnEntryTheSaveAddedIsThereAlready) {
    // Same name and number as one of the cards' entries, but with 2 calls and no description, so a
    // copy added by the import could be told from the saved one.
    const std::string mobile = entryLines("Jones, Anna (mobile)", 2, "", "555-9999");
    dir.write("vp.lst", "");
    dir.write("in.vcf", kCards);
    EXPECT_EQ(importWhileASaveWrites(mobile), 0) << err.str();
    // The work entry comes second although the card names it first, because the import adds at the
    // end of what the save left.
    EXPECT_EQ(dir.read("vp.lst"), mobile + entryLines("Jones, Anna (work)", 0, "from the fair", "555-1234"));
    EXPECT_EQ(summary(), "1 entry added to vp.lst, 1 already there, 1 left out (1 contact without a number)\n");
}

// 299 entries leave one free place of 300. A takes it, and B and C are reported as 2 past the
// limit while the import still ends with status 0, so a partial import is no error.
TEST_F(ContactCommands, ImportIntoAFullListCountsWhatIsLeftOut) {
    std::string full;
    for (int i = 1; i <= 299; ++i) full += entryLines("P" + std::to_string(i), i, "", std::to_string(i));
    dir.write("vp.lst", full);
    dir.write("in.csv", "Name,Phone\nA,1001\nB,1002\nC,1003\n");
    EXPECT_EQ(import("in.csv"), 0) << err.str();
    EXPECT_EQ(dir.read("vp.lst"), full + entryLines("A", 0, "", "1001"));
    EXPECT_EQ(summary(), "1 entry added to vp.lst, 0 already there, 2 left out (2 past the 300 a list holds)\n");
}

// The first row's name is 4 characters too long and its note 10, but the summary says "1 cut"
// because it counts entries and not fields. The second row fits and is not counted.
TEST_F(ContactCommands, ImportCountsWhatWasCut) {
    dir.write("in.csv", "Name,Phone,Notes\n" + std::string(40, 'n') + ",1," + std::string(70, 'd') + "\nB,2,\n");
    EXPECT_EQ(import("in.csv"), 0) << err.str();
    EXPECT_EQ(summary(),
              "2 entries added to vp.lst, 0 already there, 0 left out, 1 cut to fit (names 36, "
              "descriptions and numbers 60 characters)\n");
    // 36 characters of name are followed directly by the count, which begins with a space: 38
    // characters in all. The four surplus letters must not push the count to the right.
    EXPECT_EQ(dir.read("vp.lst").substr(0, 38), std::string(36, 'n') + " 0");
}

// CP437 has á and ü but neither Ł nor ř, so these two become their plain letters L and r. The
// result takes one byte per character, which is why 20 bytes cover the whole name.
TEST_F(ContactCommands, ImportTurnsUtf8IntoCodePage437) {
    dir.write("in.csv", "Name,Phone\nŁukasz Dvořák Müller,1\n");
    EXPECT_EQ(import("in.csv"), 0) << err.str();
    EXPECT_EQ(dir.read("vp.lst").substr(0, 20), cp437("Lukasz Dvorák Müller"));
}

// Each problem: a message on stderr, a non-zero status, nothing on stdout, the list as it was.
struct Problem {
    // Names the case in failure messages.
    const char* what;
    std::string file;  // "" for no file at all
    // "" for no list; the test then also checks that the failed import did not create one.
    std::string list;
    int status;
    // Looked for anywhere in stderr, so a case may give a whole line, as the one with the unplaced
    // columns does, or only the part that matters.
    const char* message;
};
std::string describe(const Problem& p) { return p.what; }
// GoogleTest calls this to print a parameter; without it a failure would show the struct as raw
// bytes.
void PrintTo(const Problem& p, std::ostream* os) { *os << p.what; }

class ImportProblem : public ::testing::TestWithParam<Problem> {};

TEST_P(ImportProblem, LeavesTheListUntouched) {
    const Problem& p = GetParam();
    test::TempDir dir;
    Files files(dir.path());
    if (!p.file.empty()) dir.write("in.txt", p.file);
    if (!p.list.empty()) dir.write("vp.lst", p.list);
    std::ostringstream out, err;
    // The fields are the path to read, the name shown in messages, the list, the character set and
    // the descriptor used for standard input. The short shown name lets the table spell out
    // messages without the temporary path.
    ImportRequest request{dir.path() + "/in.txt", "in.txt", "vp", "", 0};
    EXPECT_EQ(importContacts(files, request, out, err), p.status) << p.what;
    EXPECT_EQ(out.str(), "") << p.what;
    EXPECT_NE(err.str().find(p.message), std::string::npos) << p.what << ": " << err.str();
    // Without a list beforehand, an empty vp.lst left behind would also be a change, so the file's
    // absence is checked.
    if (p.list.empty()) {
        EXPECT_FALSE(dir.exists("vp.lst")) << p.what;
    } else {
        EXPECT_EQ(dir.read("vp.lst"), p.list) << p.what;
    }
}

// Makes n entries that differ in name, number and count, so a lost or moved entry shows in a
// comparison. Entry 2 is "Name 2" with 2 calls and the number 2.
std::string entries(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += entryLines("Name " + std::to_string(i), i, "d", std::to_string(i));
    return s;
}

// One good contact whose number 999 is in none of the lists used with it, so only the list or the
// writing can be at fault.
const std::string kOne = "Name,Phone\nNew,999\n";

// kExitNoInput stands for a source that cannot be read, kExitBadData for content that gives no
// entry or a list that ends in mid-entry, as "Half" does where three lines are due. Of ten
// unplaced columns the message names eight and then "...". The Windows-1252 header has to reach
// stderr as UTF-8. Its literals are split after \xDF because the next letter, e, would otherwise
// be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportProblem,
    ::testing::Values(
        Problem{"no such file", "", "", kExitNoInput, "cannot read"},
        Problem{"no such file, a list there", "", entries(2), kExitNoInput, "cannot read"},
        Problem{"neither format", "just some words\n", entries(1), kExitBadData, "neither a vCard file nor a CSV file"},
        Problem{"a CSV header and no rows", "Name,Phone\n", entries(1), kExitBadData, "holds no contacts"},
        Problem{"cards, none with a number", "BEGIN:VCARD\nFN:A\nEND:VCARD\n", entries(1), kExitBadData,
                "none of its 1 contacts has a telephone number"},
        Problem{"a list that ends inside an entry", kOne, entries(2) + "Half\r\n", kExitBadData, "cannot read vp.lst"},
        Problem{"a header row of which no column is placed", "Colour,Size,Weight\nred,2,3\n", entries(1), kExitBadData,
                "vp: in.txt: no column holds a name or a number (columns: Colour, Size, Weight)\n"},
        Problem{"many such columns", "a,b,c,d,e,f,g,h,i,j\n", "", kExitBadData,
                "(columns: a, b, c, d, e, f, g, h, ...)\n"},
        Problem{"such a header in Windows-1252",
                "Stra\xDF"
                "e,Gr\xF6\xDF"
                "e\nx,y\n",
                "", kExitBadData, "(columns: Stra\u00DFe, Gr\u00F6\u00DFe)\n"},
        Problem{"text around no card", "From: x\n\nno cards here\n", "", kExitBadData, "neither a vCard file"},
        Problem{"only sip: and e-mail addresses", "BEGIN:VCARD\nFN:A\nTEL:sip:a@example.org\nEND:VCARD\n", entries(1),
                kExitBadData, "none of its 1 contacts has a telephone number"}),
    test::CaseName());

// The table cannot hold this case, since "" there means no file. An empty file can be opened, so
// the status is kExitBadData and not kExitNoInput.
TEST(ImportProblems, AnEmptyFileIsUnreadableToo) {
    test::TempDir dir;
    Files files(dir.path());
    dir.write("in.vcf", "");
    std::ostringstream out, err;
    EXPECT_EQ(importContacts(files, {dir.path() + "/in.vcf", "in.vcf", "vp", "", 0}, out, err), kExitBadData);
    EXPECT_NE(err.str().find("neither"), std::string::npos) << err.str();
}

// A file longer than the 300 the list holds: nothing is added, nothing lost, and the
// entries past the 300th count as there and go out with the export.
TEST_F(ContactCommands, AListFileLongerThanTheListKeepsEveryEntry) {
    // Two more than the list holds. "Name 302" is in the import as well, to check that an entry
    // past the 300th is still recognised, while "New" finds no place.
    const std::string old = entries(302);
    dir.write("vp.lst", old);
    dir.write("in.csv", "Name,Phone\nNew,999\nName 302,302\n");
    EXPECT_EQ(import("in.csv"), 0) << err.str();
    EXPECT_EQ(dir.read("vp.lst"), old);
    EXPECT_EQ(summary(), "0 entries added to vp.lst, 1 already there, 1 left out (1 past the 300 a list holds)\n");

    EXPECT_EQ(exportList("vp", "csv"), 0) << err.str();
    const std::string csv = out.str();
    // The rows around the limit must follow each other without a gap. The last two columns are the
    // name split at its space: "Name 301" gives the given name "Name" and the family name "301".
    EXPECT_NE(
        csv.find("\r\nName 300,d,300,300,Name,300\r\nName 301,d,301,301,Name,301\r\nName 302,d,302,302,Name,302\r\n"),
        std::string::npos);
    EXPECT_TRUE(csv.ends_with("Name 302,d,302,302,Name,302\r\n"));
}

TEST_F(ContactCommands, ImportThatCannotWriteLeavesTheList) {
    std::string old = entries(3);
    dir.write("vp.lst", old);
    dir.write("in.csv", kOne);
    // Ten is far less than a single entry takes, so the new list cannot be written out. The old
    // one must still be whole, and no summary may claim that entries were added.
    files.limitWrites(10);
    EXPECT_EQ(import("in.csv"), kExitCannotWrite);
    EXPECT_NE(err.str().find("cannot write vp.lst"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(dir.read("vp.lst"), old);
}

// The same entry in both formats, turned from CP437 into UTF-8. The comma in the name separates
// family from given name. vCard escapes commas and semicolons with a backslash, while CSV quotes
// the name for its comma and leaves the semicolon bare. Only the CSV carries the count of 4.
TEST_F(ContactCommands, ExportWritesTheListInEitherFormat) {
    dir.write("work.lst", entryLines("Jones, Anna", 4, cp437("Café; corner"), "555-1"));
    EXPECT_EQ(exportList("WORK", "vcard"), 0) << err.str();
    EXPECT_EQ(out.str(),
              "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Vantaphone//vp//EN\r\nFN:Jones\\, Anna\r\n"
              "N:Jones;Anna;;;\r\nTEL:555-1\r\nNOTE:Café\\; corner\r\nEND:VCARD\r\n");
    EXPECT_EQ(exportList("WORK", "csv"), 0) << err.str();
    EXPECT_EQ(out.str(),
              "Name,Description,Number,Calls,Given Name,Family Name\r\n\"Jones, Anna\",Café; corner,555-1,4,Anna,"
              "Jones\r\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(ContactCommands, ExportProblems) {
    EXPECT_EQ(exportList("vp", "vcard"), kExitNoInput);
    EXPECT_NE(err.str().find("no list vp.lst"), std::string::npos) << err.str();
    // The list exists from here on, so the next failure can come only from the unknown format.
    dir.write("vp.lst", entries(1));
    EXPECT_EQ(exportList("vp", "xml"), kExitUsage);
    EXPECT_EQ(out.str(), "");
    // An empty list is no error: the export succeeds and gives the header row alone, unlike the
    // missing list above.
    dir.write("vp.lst", "");
    EXPECT_EQ(exportList("vp", "csv"), 0);
    EXPECT_EQ(out.str(), "Name,Description,Number,Calls,Given Name,Family Name\r\n");
    // A stream without a buffer has its bad bit set from the start, so every write to it fails.
    std::ostream closed(nullptr);  // a standard output that takes nothing
    err.str("");
    EXPECT_EQ(exportContacts(files, "vp", "csv", closed, err), kExitCannotWrite);
    EXPECT_EQ(err.str(), "vp: standard output could not be written\n");
}

// The entries are picked to be hard to carry over: pause signs in a number, CP437 letters with a
// semicolon, and fields that fill their widths of 36 and 60 exactly. All counts are 0 because a
// vCard export has no count to bring back.
TEST_F(ContactCommands, ExportImportedIntoAnEmptyListGivesTheSameFile) {
    std::string list = entryLines("Jones, Anna (work)", 0, "from the fair", "555-1234~~9") +
                       entryLines(cp437("Müller, Jürgen"), 0, cp437("Straße 1; Köln"), "+49 221 1") +
                       entryLines(std::string(36, 'x'), 0, std::string(60, 'y'), std::string(60, '7'));
    dir.write("a.lst", list);
    for (std::string format : {"vcard", "csv"}) {
        ASSERT_EQ(exportList("A", format), 0) << err.str();
        dir.write("export.txt", out.str());
        // The second format must start without the list made by the first; otherwise its entries
        // would already be there and the comparison would prove nothing about the CSV.
        if (files.exists("b.lst")) files.remove("b.lst");
        ASSERT_EQ(import("export.txt", "B"), 0) << err.str();
        EXPECT_EQ(dir.read("B.lst"), list) << format;
    }
}

// Where people keep contacts on Linux: a directory of cards, as vdirsyncer and khard keep
// it, and standard input.
TEST_F(ContactCommands, ImportOfADirectoryTakesEveryCard) {
    ASSERT_EQ(::mkdir((dir.path() + "/book").c_str(), 0700), 0);
    // Its name ends like a card file's, so the suffix alone must not decide what is read.
    ASSERT_EQ(::mkdir((dir.path() + "/book/sub.vcf").c_str(), 0700), 0);  // a directory is no card
    auto card = [](const std::string& name, const std::string& number) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + name + "\r\nFN:" + name + "\r\nTEL:" + number +
               "\r\nEND:VCARD\r\n";
    };
    // Written before Ann's file but expected after it: cards are taken in the order of their file
    // names, A77F before b3c1, not in the order the files were made.
    dir.write("book/b3c1.vcf", card("Bo", "555-0102"));
    dir.write("book/A77F.VCF", card("Ann", "555-0101"));
    // Hidden files and other suffixes are passed over, and the empty card file adds nothing. None
    // of them shows in the "0 left out" below.
    dir.write("book/.hidden.vcf", card("Hidden", "1"));
    dir.write("book/notes.txt", card("Not a card file", "2"));
    dir.write("book/empty.vcf", "");
    EXPECT_EQ(import("book"), 0) << err.str();
    EXPECT_EQ(out.str(), dir.path() + "/book: 2 entries added to vp.lst, 0 already there, 0 left out\n");
    EXPECT_EQ(dir.read("vp.lst"), entryLines("Ann", 0, "", "555-0101") + entryLines("Bo", 0, "", "555-0102"));

    // A directory that holds only other files is reported as no input, not as an import of 0
    // entries.
    ASSERT_EQ(::mkdir((dir.path() + "/none").c_str(), 0700), 0);
    dir.write("none/x.txt", "");
    EXPECT_EQ(import("none"), kExitNoInput);
    EXPECT_EQ(err.str(), "vp: " + dir.path() + "/none holds no .vcf files\n");
}

TEST_F(ContactCommands, ImportOfStandardInput) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    std::string card = "BEGIN:VCARD\nFN:Ann\nTEL:555-0101\nEND:VCARD\n";
    // The few bytes fit in the pipe's buffer, so one thread can write and then read. The write end
    // is closed before the import, which would otherwise wait for an end of input that never
    // comes.
    ASSERT_EQ(::write(pipe[1], card.data(), card.size()), static_cast<ssize_t>(card.size()));
    ::close(pipe[1]);
    // "-" selects standard input, and the last field says which descriptor to read it from, so the
    // test need not replace descriptor 0. The shown name is empty, so the summary says "standard
    // input".
    ImportRequest request{"-", "", "work", "", pipe[0]};
    EXPECT_EQ(importContacts(files, request, out, err), 0) << err.str();
    ::close(pipe[0]);
    EXPECT_EQ(out.str(), "standard input: 1 entry added to work.lst, 0 already there, 0 left out\n");
}

// A pipe or a device named on the command line would never end, or never begin: refused.
TEST_F(ContactCommands, ImportOfAPipeOrADeviceNamesIt) {
    ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    // The FIFO has no writer, so simply opening it for reading would block, and /dev/zero has no
    // end. Both must be turned away before any reading, or the test would hang here.
    for (std::string source : {dir.path() + "/fifo", std::string("/dev/zero")}) {
        ImportRequest request{source, "FILE", "vp", "", 0};
        out.str("");
        err.str("");
        EXPECT_EQ(importContacts(files, request, out, err), kExitNoInput) << source;
        EXPECT_EQ(err.str(), "vp: FILE is not a plain file; use --import - to read standard input\n") << source;
    }
    EXPECT_FALSE(dir.exists("vp.lst"));
}

// A list that is a directory or a pipe cannot be read: no input, named for what it is, and
// left where it stands by every command.
TEST_F(ContactCommands, AListThatIsNoPlainFileIsNamedForWhatItIs) {
    dir.write("in.csv", kOne);
    const std::string list = dir.path() + "/vp.lst";
    // One kind of thing found in the list's place: how to make it, and the words the message uses
    // for it. The lambdas capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* kind;
        int (*make)(const char*);
        const char* said;
    } cases[] = {
        {"directory", [](const char* p) { return ::mkdir(p, 0700); }, "is a directory"},
        {"pipe", [](const char* p) { return ::mkfifo(p, 0600); }, "not a plain file"},
    };
    // Each turn puts the object in place, runs import, export and print against it and removes it
    // again, so the next kind can be made under the same name.
    for (const Case& c : cases) {
        ASSERT_EQ(c.make(list.c_str()), 0) << c.kind;
        const std::string said = "vp: cannot read vp.lst: " + std::string(c.said) + "; it is left as it is\n";
        EXPECT_EQ(import("in.csv"), kExitNoInput) << c.kind;
        EXPECT_EQ(err.str(), said) << c.kind;
        EXPECT_EQ(exportList("vp", "csv"), kExitNoInput) << c.kind;
        EXPECT_EQ(err.str(), said) << c.kind;
        // printList is called directly, without a helper that empties the streams, so the export's
        // message has to be cleared by hand.
        err.str("");
        EXPECT_EQ(printList(files, "vp", "text", out, err), kExitNoInput) << c.kind;
        EXPECT_EQ(err.str(), said) << c.kind;
        EXPECT_EQ(out.str(), "") << c.kind;
        struct stat st {};
        // Checks that the object is still there and has not been replaced by a regular list file.
        ASSERT_EQ(::stat(list.c_str(), &st), 0) << c.kind;
        EXPECT_FALSE(S_ISREG(st.st_mode)) << c.kind;
        ::remove(list.c_str());
    }
}

// The row holds Cyrillic letters as windows-1251 bytes, which the request declares. They are
// decoded first and then written in Latin letters, because CP437 has no Cyrillic: 11 characters,
// 11 bytes.
TEST_F(ContactCommands, ImportInADeclaredCodePage) {
    dir.write("in.csv", "Name,Phone\n\xc8\xe2\xe0\xed \xcf\xe5\xf2\xf0\xee\xe2,1\n");
    ImportRequest request{dir.path() + "/in.csv", "in.csv", "vp", "windows-1251", 0};
    EXPECT_EQ(importContacts(files, request, out, err), 0) << err.str();
    EXPECT_EQ(dir.read("vp.lst").substr(0, 11), "Ivan Petrov");

    // The file is the same and still readable, so the status is kExitUsage: the fault is in the
    // option's value.
    request.charset = "no-such-set";
    err.str("");
    EXPECT_EQ(importContacts(files, request, out, err), kExitUsage);
    EXPECT_EQ(err.str(), "vp: unknown character set 'no-such-set'; try 'iconv -l'\n");
}

// Names from the command line and the file are echoed with their control characters as "?".
TEST_F(ContactCommands, EchoedNamesHoldNoControlCharacter) {
    // The shown name holds an escape sequence that a terminal would act on. Only the two control
    // bytes, \x1b and \x07, turn into "?"; the printable rest stays, so the name can still be
    // recognised.
    ImportRequest request{dir.path() + "/missing.vcf", "in\x1b]0;x\x07.vcf", "vp", "", 0};
    EXPECT_EQ(importContacts(files, request, out, err), kExitNoInput);
    EXPECT_EQ(err.str(), "vp: cannot read in?]0;x?.vcf: No such file or directory\n");
    // Here the control character comes from the file's header row, which the message about
    // unplaced columns repeats.
    dir.write("in.csv", "Col\x1b[2J,Other\nx,y\n");
    EXPECT_EQ(import("in.csv"), kExitBadData);
    EXPECT_NE(err.str().find("(columns: Col?[2J, Other)"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace vp
