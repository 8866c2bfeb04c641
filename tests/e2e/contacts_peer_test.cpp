// vp --import and --export as a user runs them, without a terminal, and with Debian's abook
// address book as the peer that reads our vCard and writes one for us.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lists/list_file.h"
#include "platform/cp437.h"
#include "test_platform.h"

namespace vp {
namespace {

// What one finished child left behind, as copies, so an Outcome stays valid after a later run()
// has overwritten the capture files. Most checks stream `err` into the failure message to show why
// the child refused.
struct Outcome {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out, err;
};

// Runs argv in `dir` with stdin from `input` (/dev/null when empty) and no terminal in
// its environment.
Outcome run(const std::vector<std::string>& argv, const test::TempDir& dir, const std::string& input = "",
            const std::string& workIn = "") {
    // The output goes to files and not to pipes, so a child that writes a lot cannot block while
    // the parent sits in waitpid(). They lie in `dir` even when `workIn` names another working
    // directory.
    std::string outFile = dir.path() + "/.stdout", errFile = dir.path() + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        // The directory changes before `input` is opened, so a relative `input` would be looked up
        // in the new one. Exit code 126 keeps this failure apart from the 127 of a failed
        // execve().
        if (chdir((workIn.empty() ? dir.path() : workIn).c_str()) != 0) _exit(126);
        int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setsid();  // no controlling terminal either
        std::vector<char*> args;
        // execve() wants mutable pointers but does not write through them. They point into the
        // child's own copy of argv, which lasts until the new program replaces it.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::string home = "HOME=" + dir.path();
        // This is the whole environment: no TERM and no locale variables, and HOME is the test's
        // directory, so settings in the real home are not found through it. PATH serves the child
        // only; execve() does not search it, so argv[0] must be a path.
        char* env[] = {const_cast<char*>("PATH=/usr/bin:/bin"), home.data(), nullptr};
        execve(args[0], args.data(), env);
        // Reached only when execve() failed. _exit() leaves without flushing stdio buffers or
        // running exit handlers that the fork copied from the test process.
        _exit(127);
    }
    int wstatus = 0;
    // The captures are read only after the child has ended, so they hold all that it wrote itself.
    waitpid(pid, &wstatus, 0);
    Outcome r;
    // A child ended by a signal gives -1, which no exit code (0 to 255) can equal.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    r.out = dir.read(".stdout");
    r.err = dir.read(".stderr");
    return r;
}

// The first executable abook in the usual places, as a full path because run() does not search
// PATH. An empty result means none was found, and the tests that need it skip themselves.
std::string abookPath() {
    for (const char* p : {"/usr/bin/abook", "/usr/local/bin/abook", "/bin/abook"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

// Fills up with blanks but also cuts: text longer than `width` loses its end. The width counts
// bytes, so accented text has to be in CP437, one byte a character, before it comes here.
std::string pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// One entry as the list file stores it: three CRLF lines, with the call count right after the
// 36-column name. "Ann" becomes 3 letters, 33 blanks and the count. The number is not converted,
// so it should be plain ASCII.
std::string entryLines(const std::string& name, int calls, const std::string& description, const std::string& number) {
    return pad(cp437(name), 36) + countText(calls) + "\r\n" + pad(cp437(description), 60) + "\r\n" + pad(number, 60) +
           "\r\n";
}

// abook 0.6.1 leaves a vCard's text escapes ("\,") in what it reads; taken out here, so
// that the rest of the name is compared.
std::string withoutEscapes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the backslash and keeps what follows it: "a\,b" gives "a,b" and a doubled
        // backslash gives one. A lone backslash at the very end has nothing to escape and stays.
        if (text[i] == '\\' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

class ContactsEndToEnd : public ::testing::Test {
protected:
    test::TempDir dir;
};

// One contact with two numbers has to become two entries, told apart by the kind of number in
// brackets. The quoted-printable name is Dvořák: á exists in CP437 and stays, ř does not and falls
// back to r.
TEST_F(ContactsEndToEnd, ImportNeedsNoTerminalAndPrintsOneLine) {
    dir.write("phone.vcf",
              "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Dvo=C5=99=C3=A1k;Anna;;;\r\n"
              "TEL;CELL:+420 777 123 456\r\nTEL;WORK:+420 2 1234\r\nEND:VCARD\r\n");
    // The list is named in small letters but expected as FRIENDS.lst: the base name is raised and
    // the extension is not.
    Outcome r = run({VP_BINARY, "--import", "phone.vcf", "friends.lst"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "phone.vcf: 2 entries added to FRIENDS.lst, 0 already there, 0 left out\n");
    EXPECT_EQ(r.err, "");
    // The numbers as the modem dials them, as the phone wrote them in the descriptions.
    EXPECT_EQ(dir.read("FRIENDS.lst"), entryLines("Anna Dvorák (mobile)", 0, "+420 777 123 456", "+420777123456") +
                                           entryLines("Anna Dvorák (work)", 0, "+420 2 1234", "+42021234"));

    // No list is named here, so the default vp.lst would be the target. A failed read must not
    // leave an empty one behind.
    Outcome bad = run({VP_BINARY, "--import", "missing.vcf"}, dir);
    EXPECT_NE(bad.status, 0);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("cannot read missing.vcf"), std::string::npos) << bad.err;
    EXPECT_FALSE(dir.exists("vp.lst"));

    // 64 is EX_USAGE of sysexits.h, for a wrong command line.
    Outcome usage = run({VP_BINARY, "--import"}, dir);
    EXPECT_EQ(usage.status, 64);
    EXPECT_EQ(usage.err, "vp: option '--import' needs a file; try 'vp --help'\n");
}

// `khard show --format vcard NAME | vp --import -`, and a file named from where vp was started with --dir.
TEST_F(ContactsEndToEnd, StandardInputAndAFileFromTheStartingDirectory) {
    // The "tel:" prefix has to go while the hyphens stay in the number. The description is then
    // empty, and a contact with a single number gets no "(mobile)" after its name.
    dir.write("cards.vcf", "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\nTEL;TYPE=cell:tel:+1-555-0101\nEND:VCARD\n");
    // The input path is given in full because run() opens it after changing directory. "work"
    // without an extension must still end up as WORK.lst.
    Outcome piped = run({VP_BINARY, "--import", "-", "work"}, dir, dir.path() + "/cards.vcf");
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, "standard input: 1 entry added to WORK.lst, 0 already there, 0 left out\n");
    EXPECT_EQ(dir.read("WORK.lst"), entryLines("Ann", 0, "", "+1-555-0101"));

    ASSERT_EQ(mkdir((dir.path() + "/lists").c_str(), 0700), 0);
    // cards.vcf lies beside `lists`, not in it. The import can only succeed if the file is looked
    // up from the starting directory while the list is written below --dir.
    Outcome fromHere = run({VP_BINARY, "--dir", "lists", "--import", "cards.vcf"}, dir);
    EXPECT_EQ(fromHere.status, 0) << fromHere.err;
    EXPECT_EQ(fromHere.out, "cards.vcf: 1 entry added to vp.lst, 0 already there, 0 left out\n");
    EXPECT_TRUE(dir.exists("lists/vp.lst"));

    // 66 is EX_NOINPUT. Reading /dev/null would look like an empty file, so the refusal has to
    // come from the kind of file and not from its contents.
    Outcome device = run({VP_BINARY, "--import", "/dev/null"}, dir);
    EXPECT_EQ(device.status, 66);
    EXPECT_EQ(device.err, "vp: /dev/null is not a plain file; use --import - to read standard input\n");
}

TEST_F(ContactsEndToEnd, ExportImportedIntoAnEmptyListGivesTheSameEntries) {
    // The entries hold what a text format could damage: commas, quotes and a semicolon, "~~" in a
    // number, CP437 letters and a run of blanks inside an address.
    std::string list = entryLines("Jones, Anna (work)", 3, "met at the fair; \"Nan\"", "555-1234~~22") +
                       entryLines("Müller, Jürgen", 0, "Straße 1, Köln", "+49 221 1") +
                       entryLines("Tamrel Works", 0, "1 Sample Street   Anytown, ST 00000-0000", "555-555-0100");
    dir.write("vp.lst", list);
    // The import is not told the format, and the name export.txt does not hint at it, so it has to
    // be recognised from the contents.
    for (std::string format : {"vcard", "csv"}) {
        Outcome exported = run({VP_BINARY, "--export", "--format", format}, dir);
        ASSERT_EQ(exported.status, 0) << exported.err;
        dir.write("export.txt", exported.out);
        // The second round must start without the first round's list, or its entries would already
        // be there. In the first round there is nothing to remove and the failure is ignored.
        unlink((dir.path() + "/BACK.lst").c_str());
        Outcome imported = run({VP_BINARY, "--import", "export.txt", "back"}, dir);
        ASSERT_EQ(imported.status, 0) << imported.err;
        // For vCard the expected text is a rebuilt first entry plus the rest of `list`. The rest
        // begins after the CRLF that ends the first number line: find the number, then the next
        // "\r\n", then step over its 2 bytes. The other entries have 0 calls already and need no
        // change.
        std::string back = dir.read("BACK.lst");
        // vCard carries no call count: the first entry comes back with 0 calls.
        std::string expected = format == "csv"
                                   ? list
                                   : entryLines("Jones, Anna (work)", 0, "met at the fair; \"Nan\"", "555-1234~~22") +
                                         list.substr(list.find("\r\n", list.find("555-1234~~22")) + 2);
        EXPECT_EQ(back, expected) << format;
    }
}

// abook's own file: "[N]" records of "key=value" lines; each record's name and numbers.
std::vector<std::pair<std::string, std::set<std::string>>> abookPeople(const std::string& book) {
    std::vector<std::pair<std::string, std::set<std::string>>> people;
    // Walks the text line by line. A last line without a newline ends at book.size(), and `start`
    // then lands past the end, which stops the loop.
    for (size_t start = 0; start < book.size();) {
        size_t end = book.find('\n', start);
        if (end == std::string::npos) end = book.size();
        std::string line = book.substr(start, end - start);
        start = end + 1;
        // "[format]" opens no record, so while `people` is still empty its "program=" and
        // "version=" lines are dropped by the test below.
        if (line.starts_with("[") && line != "[format]") people.emplace_back();
        size_t eq = line.find('=');
        if (people.empty() || eq == std::string::npos) continue;
        // Splits at the first '=', so a value may contain more of them.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "name") people.back().first = withoutEscapes(value);
        // The four fields go into one set: the comparison does not depend on their order or on
        // which field abook chose for a number.
        if (key == "phone" || key == "workphone" || key == "mobile" || key == "fax") people.back().second.insert(value);
    }
    return people;
}

// Exports a list, lets abook convert it to its own format and compares the people and numbers it
// found. Call counts and descriptions are not compared.
TEST_F(ContactsEndToEnd, AbookReadsEveryPersonAndNumberOfTheExport) {
    std::string abook = abookPath();
    if (abook.empty()) GTEST_SKIP() << "abook is not installed (apt-get install abook): the peer check is skipped";
    struct Entry {
        std::string name, description, number;
    };
    // Chosen for the grouping of entries into people. The two "Lee, Bo" entries differ only in the
    // bracketed kind and must become one person with two numbers, while the single "Jones, Anna
    // (work)" keeps its brackets. The last entry fills its three fields to their full 36 and 60
    // columns.
    std::vector<Entry> entries = {{"Jones, Anna (work)", "from the fair", "555-1234"},
                                  {"Müller Jürgen", "Straße 1", "+49 221 1"},
                                  {"Ñandú; Ltd.", "", "(800) 555-0199"},
                                  {"Lee, Bo (work)", "neighbour", "555-0101"},
                                  {"Lee, Bo (mobile)", "neighbour", "555-0102"},
                                  {std::string(36, 'L'), std::string(60, 'd'), std::string(60, '5')}};
    std::string list;
    for (const Entry& e : entries) list += entryLines(e.name, 1, e.description, e.number);
    dir.write("vp.lst", list);
    Outcome exported = run({VP_BINARY, "--export"}, dir);
    ASSERT_EQ(exported.status, 0) << exported.err;
    dir.write("out.vcf", exported.out);

    // With "-" as the output file, abook writes the converted book to standard output, which run()
    // captures in `read.out`.
    Outcome read = run(
        {abook, "--convert", "--informat", "vcard", "--infile", "out.vcf", "--outformat", "abook", "--outfile", "-"},
        dir);
    ASSERT_EQ(read.status, 0) << read.err;
    using Numbers = std::set<std::string>;
    // A vector of people but sets of numbers: the people must come in list order, the numbers of
    // one person in whatever order.
    std::vector<std::pair<std::string, Numbers>> expected = {{"Jones, Anna (work)", {"555-1234"}},
                                                             {"Müller Jürgen", {"+49 221 1"}},
                                                             {"Ñandú; Ltd.", {"(800) 555-0199"}},
                                                             {"Lee, Bo", {"555-0101", "555-0102"}},
                                                             {std::string(36, 'L'), {std::string(60, '5')}}};
    EXPECT_EQ(abookPeople(read.out), expected) << read.out;
}

TEST_F(ContactsEndToEnd, AVcardAbookWritesImports) {
    std::string abook = abookPath();
    if (abook.empty()) GTEST_SKIP() << "abook is not installed (apt-get install abook): the peer check is skipped";
    // Three records with three, one and no numbers. That makes the 3 + 1 = 4 entries added and the
    // 1 contact left out in the message expected below.
    dir.write("book",
              "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n"
              "[0]\nname=Łukasz Żółć\nemail=l@example.org\nphone=555-0000\nworkphone=555-1234\n"
              "mobile=555-9999\nnotes=climbing, Tuesdays\n\n"
              "[1]\nname=Anna Jones\nemail=anna@example.org\nmobile=555-2222\n\n"
              "[2]\nname=No Number\nemail=n@example.org\n");
    Outcome wrote = run({abook, "--convert", "--informat", "abook", "--infile", "book", "--outformat", "vcard",
                         "--outfile", "abook.vcf"},
                        dir);
    ASSERT_EQ(wrote.status, 0) << wrote.err;
    // Makes sure abook really wrote a card, so that a failure on its side is not taken for one of
    // the import.
    ASSERT_NE(dir.read("abook.vcf").find("BEGIN:VCARD"), std::string::npos) << dir.read("abook.vcf");

    Outcome imported = run({VP_BINARY, "--import", "abook.vcf", "book"}, dir);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out,
              "abook.vcf: 4 entries added to BOOK.lst, 0 already there, 1 left out (1 contact without a number)\n");
    // Ł, Ż, ł and ć have no place in CP437 and lose their marks, while ó has one and stays. The
    // description is the note where there is one, as for the first contact, who has an e-mail
    // address too; Anna Jones has no note and gets her address.
    EXPECT_EQ(dir.read("BOOK.lst"), entryLines("Lukasz Zólc (home)", 0, "climbing, Tuesdays", "555-0000") +
                                        entryLines("Lukasz Zólc (work)", 0, "climbing, Tuesdays", "555-1234") +
                                        entryLines("Lukasz Zólc (mobile)", 0, "climbing, Tuesdays", "555-9999") +
                                        entryLines("Anna Jones", 0, "anna@example.org", "555-2222"));
}

}  // namespace
}  // namespace vp
