/*
 * Passes lists of command-line words to parseMainOptions and compares the mode, values and error
 * text it returns, then checks the texts of usageText and versionText. The words come without the
 * program's name, and nothing is run or opened for them. A line that is taken has an empty error;
 * a refused one has the mode usageError and a message that ends by pointing to the help. Four of
 * the tests are tables with one loop each, where a row is a full command line and its result, so a
 * new option is mostly a matter of new rows.
 */
#include "main_options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vp {
namespace {

// Words that are no options are joined with blanks into the command tail, wherever the options
// stand: work -d lists /h gives the directory lists and the tail "work /h". The first "--" ends
// the options and is dropped, and a later one is a plain word, so -- -a -- /h leaves "-a -- /h".
TEST(MainOptions, WordsModesAndErrors) {
    // Reading goes from left to right, and the first word that settles the outcome wins: --version
    // before --help prints the version, and -x before --help is an error. A repeated --dir is no
    // error, and its last value holds.
    struct Case {
        std::vector<std::string> args;
        RunMode mode;
        // The value may be the next word, follow "=" or be attached to the short form, as in
        // -dlists. An empty value as in --dir= is refused, not taken as the current directory.
        const char* directory;
        const char* tail;
        // The message quotes the option as it was typed, so -d, --dir and --dir= each appear in
        // their own form. Names must match in full: --dirs and --help-me are unknown, not variants
        // of --dir and --help.
        const char* error;  // usageError only
    };
    const Case cases[] = {
        {{}, RunMode::program, "", "", ""},
        {{"work"}, RunMode::program, "", "work", ""},
        {{"work", "/h"}, RunMode::program, "", "work /h", ""},
        {{"/H"}, RunMode::program, "", "/H", ""},
        {{"my", "list"}, RunMode::program, "", "my list", ""},
        {{"-"}, RunMode::program, "", "-", ""},  // a lone dash is a word, not an option
        {{"--help"}, RunMode::help, "", "", ""},
        {{"-h"}, RunMode::help, "", "", ""},
        {{"work", "--help"}, RunMode::help, "", "", ""},
        {{"--version"}, RunMode::version, "", "", ""},
        {{"--version", "--help"}, RunMode::version, "", "", ""},  // the first one answers
        {{"--", "--help"}, RunMode::program, "", "--help", ""},
        {{"--", "-x"}, RunMode::program, "", "-x", ""},
        {{"--", "-a", "--", "/h"}, RunMode::program, "", "-a -- /h", ""},
        {{"--dir", "/tmp/lists"}, RunMode::program, "/tmp/lists", "", ""},
        {{"-d", "/tmp/lists", "work"}, RunMode::program, "/tmp/lists", "work", ""},
        {{"work", "-d", "lists", "/h"}, RunMode::program, "lists", "work /h", ""},
        {{"--dir=lists"}, RunMode::program, "lists", "", ""},
        {{"-dlists"}, RunMode::program, "lists", "", ""},
        {{"-d", "-x"}, RunMode::program, "-x", "", ""},  // the value is taken as it is
        {{"--dir", "a", "--dir", "b"}, RunMode::program, "b", "", ""},
        {{"--dir"}, RunMode::usageError, "", "", "vp: option '--dir' needs a directory; try 'vp --help'"},
        {{"-d"}, RunMode::usageError, "", "", "vp: option '-d' needs a directory; try 'vp --help'"},
        {{"--dir="}, RunMode::usageError, "", "", "vp: option '--dir=' needs a directory; try 'vp --help'"},
        {{"--help-me"}, RunMode::usageError, "", "", "vp: unknown option '--help-me'; try 'vp --help'"},
        {{"--dirs", "x"}, RunMode::usageError, "", "", "vp: unknown option '--dirs'; try 'vp --help'"},
        {{"-x"}, RunMode::usageError, "", "", "vp: unknown option '-x'; try 'vp --help'"},
        {{"-H"}, RunMode::usageError, "", "", "vp: unknown option '-H'; try 'vp --help'"},
        {{"work", "-v"}, RunMode::usageError, "", "", "vp: unknown option '-v'; try 'vp --help'"},
        {{"-x", "--help"}, RunMode::usageError, "", "", "vp: unknown option '-x'; try 'vp --help'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets around each argument show where one ends, so the two words "my" and "list" read
        // differently from a single "my list" in a failure message.
        for (const std::string& a : c.args) shown += " [" + a + "]";
        MainOptions got = parseMainOptions(c.args);
        EXPECT_EQ(got.mode, c.mode) << shown;
        // Directory and tail are compared for the refused lines too: after work -v the tail is
        // empty, although "work" had been read before the error.
        EXPECT_EQ(got.directory, c.directory) << shown;
        EXPECT_EQ(got.commandTail, c.tail) << shown;
        EXPECT_EQ(got.error, c.error) << shown;
    }
}

// Whether options fit together depends on the whole line, not on their order: --format=vcard
// before --export is fine, while --format without a command that prints is refused. Two commands
// on one line are refused with both named, and --dial counts as a command here although its mode
// is the plain program.
TEST(MainOptions, Commands) {
    struct Case {
        std::vector<std::string> args;
        RunMode mode;
        const char* file;
        // The parser fills in the default of the command: vcard for import and export, csv for
        // --log, text for --report and --list, and nothing for the program itself. Which words are
        // accepted differs as well, so jsonl is right for --log and wrong for --list.
        const char* format;
        // The program takes several words, but a command that reads or writes a list takes one
        // name, and the error names the second word.
        const char* tail;
        const char* error;      // usageError only
        // The last two fields have defaults so that rows without --dial or --listen can leave them
        // out. A new field belongs at the end with a default too, or the values of all the rows
        // shift.
        const char* dial = "";  // --dial's WHAT
        // --listen is a switch without a value, so -lx and --listen=yes are unknown options,
        // unlike -dlists or --dir=lists. It combines with --dial and --watch.
        bool listen = false;
    };
    // clang-format off
    const Case cases[] = {
        {{"--import", "c.vcf"}, RunMode::importContacts, "c.vcf", "vcard", "", ""},
        {{"--import", "c.vcf", "work"}, RunMode::importContacts, "c.vcf", "vcard", "work", ""},
        {{"--import=c.csv", "-d", "x"}, RunMode::importContacts, "c.csv", "vcard", "", ""},
        {{"--export"}, RunMode::exportContacts, "", "vcard", "", ""},
        {{"--export", "work", "--format", "csv"}, RunMode::exportContacts, "", "csv", "work", ""},
        {{"--format=vcard", "--export"}, RunMode::exportContacts, "", "vcard", "", ""},
        {{"--export", "--", "-old"}, RunMode::exportContacts, "", "vcard", "-old", ""},
        {{"--import"}, RunMode::usageError, "", "", "", "vp: option '--import' needs a file; try 'vp --help'"},
        {{"--import", "c.vcf", "a", "b"}, RunMode::usageError, "", "", "",
         "vp: 'b': import and export take one list name; try 'vp --help'"},
        {{"--export", "--format", "ldif"}, RunMode::usageError, "", "", "",
         "vp: option '--format' takes vcard or csv; try 'vp --help'"},
        {{"--format", "csv"}, RunMode::usageError, "", "", "",
         "vp: option '--format' goes with --export, --list, --log or --report; try 'vp --help'"},
        {{"--import", "c.vcf", "--export"}, RunMode::usageError, "", "", "",
         "vp: --import and --export are used one at a time; try 'vp --help'"},
        {{"--log"}, RunMode::printLog, "", "csv", "", ""},
        {{"--log", "work", "--format=jsonl"}, RunMode::printLog, "", "jsonl", "work", ""},
        {{"--report"}, RunMode::printReport, "", "text", "", ""},
        {{"--report", "--format", "csv", "--by", "day", "--rate", "0.12/minute"}, RunMode::printReport, "", "csv", "", ""},
        {{"--list", "work"}, RunMode::printList, "", "text", "work", ""},
        {{"--list", "--format", "json"}, RunMode::printList, "", "json", "", ""},
        {{"--dial", "tel:+1-555-0143"}, RunMode::program, "", "", "", "", "tel:+1-555-0143"},
        {{"--dial=Jo", "work", "/h"}, RunMode::program, "", "", "work /h", "", "Jo"},
        {{"work", "--dial", "555-0143"}, RunMode::program, "", "", "work", "", "555-0143"},
        {{"--dial"}, RunMode::program, "", "", "", ""},  // a desktop's start without a link
        {{"--log", "--format", "vcard"}, RunMode::usageError, "", "", "",
         "vp: option '--format' takes csv, json or jsonl; try 'vp --help'"},
        {{"--report", "--format=json"}, RunMode::usageError, "", "", "",
         "vp: option '--format' takes text or csv; try 'vp --help'"},
        {{"--list", "--format", "jsonl"}, RunMode::usageError, "", "", "",
         "vp: option '--format' takes text, csv or json; try 'vp --help'"},
        {{"--log", "a", "b"}, RunMode::usageError, "", "", "", "vp: 'b': --log takes one list name; try 'vp --help'"},
        {{"--since", "2026"}, RunMode::usageError, "", "", "",
         "vp: options '--since' and '--until' go with --log or --report; try 'vp --help'"},
        {{"--list", "--until=2026"}, RunMode::usageError, "", "", "",
         "vp: options '--since' and '--until' go with --log or --report; try 'vp --help'"},
        {{"--log", "--by", "day"}, RunMode::usageError, "", "", "",
         "vp: options '--by' and '--rate' go with --report; try 'vp --help'"},
        {{"--report", "--rate"}, RunMode::usageError, "", "", "",
         "vp: option '--rate' needs an amount per minute; try 'vp --help'"},
        {{"--log", "--since"}, RunMode::usageError, "", "", "", "vp: option '--since' needs a date; try 'vp --help'"},
        {{"--log", "--report"}, RunMode::usageError, "", "", "",
         "vp: --log and --report are used one at a time; try 'vp --help'"},
        {{"--dial", "Jo", "--list"}, RunMode::usageError, "", "", "",
         "vp: --dial and --list are used one at a time; try 'vp --help'"},
        {{"--dial", "tel:call-me"}, RunMode::usageError, "", "", "",
         "vp: 'tel:call-me' is not a telephone number; try 'vp --help'"},
        {{"--listen"}, RunMode::program, "", "", "", "", "", true},
        {{"-l", "work", "/h"}, RunMode::program, "", "", "work /h", "", "", true},
        {{"work", "--listen", "-d", "x"}, RunMode::program, "", "", "work", "", "", true},
        {{"--listen", "--dial", "555-0143"}, RunMode::program, "", "", "", "", "555-0143", true},
        {{"--", "-l"}, RunMode::program, "", "", "-l", ""},
        {{"--watch"}, RunMode::watchCalls, "", "", "", ""},
        {{"--watch", "work", "/H"}, RunMode::watchCalls, "", "", "work /H", ""},
        {{"--listen", "--watch"}, RunMode::watchCalls, "", "", "", "", "", true},
        {{"-lx"}, RunMode::usageError, "", "", "", "vp: unknown option '-lx'; try 'vp --help'"},
        {{"--listen=yes"}, RunMode::usageError, "", "", "", "vp: unknown option '--listen=yes'; try 'vp --help'"},
        {{"--watch", "--export"}, RunMode::usageError, "", "", "",
         "vp: --watch and --export are used one at a time; try 'vp --help'"},
        {{"--import", "c.vcf", "--watch"}, RunMode::usageError, "", "", "",
         "vp: --import and --watch are used one at a time; try 'vp --help'"},
        // Taken and left alone by the other commands, so one alias serves them all.
        {{"--export", "-l"}, RunMode::exportContacts, "", "vcard", "", "", "", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        MainOptions got = parseMainOptions(c.args);
        EXPECT_EQ(got.mode, c.mode) << shown;
        EXPECT_EQ(got.error, c.error) << shown;
        // From here on the fields have a meaning for accepted lines alone; the refused rows leave
        // them blank as fillers, not as expectations.
        if (c.mode == RunMode::usageError) continue;
        EXPECT_EQ(got.importFile, c.file) << shown;
        // Compared for every accepted row, so a default that leaks from one command into another
        // is noticed.
        EXPECT_EQ(got.format, c.format) << shown;
        EXPECT_EQ(got.commandTail, c.tail) << shown;
        // A bare --dial is accepted with an empty value, while a tel: link must hold a telephone
        // number, so tel:call-me is refused.
        EXPECT_EQ(got.dial, c.dial) << shown;
        EXPECT_EQ(got.listen, c.listen) << shown;
    }
}

TEST(MainOptions, ImportsCharacterSetAndStandardInput) {
    // The word after the character set is still the list name, which shows that --charset takes
    // exactly one value.
    MainOptions o = parseMainOptions({"--import", "book.csv", "--charset", "windows-1251", "work"});
    EXPECT_EQ(o.mode, RunMode::importContacts);
    EXPECT_EQ(o.charset, "windows-1251");
    EXPECT_EQ(o.commandTail, "work");
    // --charset may come before the --import it belongs to, and its name is kept in the case it
    // was typed in.
    EXPECT_EQ(parseMainOptions({"--charset=KOI8-R", "--import=-"}).charset, "KOI8-R");
    EXPECT_EQ(parseMainOptions({"--import", "-"}).importFile, "-") << "a lone dash is standard input";
    // Without --import there is nothing to convert, and the option is refused instead of being
    // ignored.
    EXPECT_EQ(parseMainOptions({"--charset", "latin1"}).error,
              "vp: option '--charset' goes with --import; try 'vp --help'");
    // A missing value is reported even though --import is present, and the message says what kind
    // of value is wanted.
    EXPECT_EQ(parseMainOptions({"--import", "b.csv", "--charset"}).error,
              "vp: option '--charset' needs the name of a character set; try 'vp --help'");
}

// --modem follows the same rules as --dir: next word, "=" or attached to -m, and no empty value.
TEST(MainOptions, ModemDevice) {
    struct Case {
        std::vector<std::string> args;
        RunMode mode;
        // The device is handed on as typed: ttyS2 stays ttyS2, with no /dev/ put before it.
        const char* modem;
        const char* tail;
        const char* error;  // usageError only
    };
    const Case cases[] = {
        {{"--modem", "/dev/ttyACM0"}, RunMode::program, "/dev/ttyACM0", "", ""},
        {{"-m", "/dev/serial/by-id/usb-X-if00", "work"}, RunMode::program, "/dev/serial/by-id/usb-X-if00", "work", ""},
        {{"-m/dev/ttyUSB1"}, RunMode::program, "/dev/ttyUSB1", "", ""},
        {{"work", "--modem=ttyS2", "/h"}, RunMode::program, "ttyS2", "work /h", ""},
        // Taken, and unused, by the commands without a modem, so an alias naming it serves them too.
        {{"-m", "/dev/ttyACM0", "--export"}, RunMode::exportContacts, "/dev/ttyACM0", "", ""},
        {{"--modem"}, RunMode::usageError, "", "", "vp: option '--modem' needs a device; try 'vp --help'"},
        {{"-m"}, RunMode::usageError, "", "", "vp: option '-m' needs a device; try 'vp --help'"},
        {{"--modem="}, RunMode::usageError, "", "", "vp: option '--modem=' needs a device; try 'vp --help'"},
        {{"--modems", "x"}, RunMode::usageError, "", "", "vp: unknown option '--modems'; try 'vp --help'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        MainOptions got = parseMainOptions(c.args);
        EXPECT_EQ(got.mode, c.mode) << shown;
        EXPECT_EQ(got.error, c.error) << shown;
        // A refused line has no device or tail to compare.
        if (c.mode == RunMode::usageError) continue;
        EXPECT_EQ(got.modem, c.modem) << shown;
        EXPECT_EQ(got.commandTail, c.tail) << shown;
    }
}

// A list is a file of the working directory: a name that leads elsewhere, hides the file or
// holds a control character is refused, and echoed with its control characters as "?".
TEST(MainOptions, ListNamesThatAreNoFileOfTheDirectoryAreRefused) {
    // The same text can be right in one mode and wrong in another. "/h" alone is a switch for the
    // program, but --import expects a list name there and refuses it. "work/h" is a name with a
    // switch behind it, while "../x" has no valid name before its slash.
    struct Case {
        std::vector<std::string> args;
        // The error is about the name, yet the echo matters as much: BEL, ESC and DEL appear as
        // "?", and so do both forms of the 8-bit CSI, the UTF-8 pair C2 9B and the lone byte 9B,
        // as one "?" each. The ü of Müller is made of high bytes too but is an ordinary character,
        // so that name is taken.
        const char* error;  // "" : taken
    };
    // Literals such as "\x9b" "2J" are written in two parts because a hex escape takes in every
    // hex digit that follows, and the 2 would become part of it.
    const Case cases[] = {
        {{"--import", "c.vcf", "../escape"}, "vp: '../escape' is not a list name; try 'vp --help'"},
        {{"--import", "c.vcf", "sub/work"}, "vp: 'sub/work' is not a list name; try 'vp --help'"},
        {{"--import", "c.vcf", "/h"}, "vp: '/h' is not a list name; try 'vp --help'"},
        {{"--export", ".."}, "vp: '..' is not a list name; try 'vp --help'"},
        {{"--export", ".hidden"}, "vp: '.hidden' is not a list name; try 'vp --help'"},
        {{"--export", "ctl\x1b[31m"}, "vp: 'ctl?[31m' is not a list name; try 'vp --help'"},
        {{"--export", "del\x7f"}, "vp: 'del?' is not a list name; try 'vp --help'"},
        {{"--import", "c.vcf", "a", "b\x07"}, "vp: 'b?': import and export take one list name; try 'vp --help'"},
        {{"../x"}, "vp: '../x' is not a list name; try 'vp --help'"},
        {{".lst"}, "vp: '.lst' is not a list name; try 'vp --help'"},
        {{"bell\x07", "/h"}, "vp: 'bell?' is not a list name; try 'vp --help'"},
        {{"-\x1b"}, "vp: unknown option '-?'; try 'vp --help'"},
        // The 8-bit CSI and a byte that is no UTF-8 act on some terminals as well.
        {{"--x\xc2\x9b" "2J"}, "vp: unknown option '--x?2J'; try 'vp --help'"},
        {{"--import", "c.vcf", "a", "\x9b" "2J"}, "vp: '?2J': import and export take one list name; try 'vp --help'"},
        {{"--export", "work.lst"}, ""},
        {{"--export", "Müller"}, ""},
        {{"work/h"}, ""},          // the dialer's switch follows the name
        {{"work", "/x\x07"}, ""},  // a switch text that is no switch is no name either
        {{"/h"}, ""},
        {{"my", "list"}, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += " [" + a + "]";
        MainOptions got = parseMainOptions(c.args);
        EXPECT_EQ(got.error, c.error) << shown;
        // The first character of the expected text is zero when it is empty, so this says that
        // usageError and a message go together: neither may appear without the other.
        EXPECT_EQ(got.mode == RunMode::usageError, *c.error != 0) << shown;
    }
}

TEST(MainOptions, ReportValues) {
    // Both ways of giving a value are mixed on one line, so a value taken from the wrong word
    // would show in a neighbouring field.
    MainOptions report =
        parseMainOptions({"--report", "--since=2026-01", "--until", "2026-03", "--by=number", "--rate=2"});
    // The values stay text here: 2026-01 is not widened to a day, and the rate 2 is not turned
    // into a number.
    EXPECT_EQ(report.since, "2026-01");
    EXPECT_EQ(report.until, "2026-03");
    EXPECT_EQ(report.by, "number");
    EXPECT_EQ(report.rate, "2");
}

// The help is searched for single words and not compared as a whole, so its wording can change
// freely as long as each option, file and format listed here is still mentioned.
TEST(MainOptions, UsageNamesWhatItTakes) {
    const std::string usage = usageText();
    // Values in the "=" form, as --name=VALUE is accepted as well as --name VALUE.
    for (const char* word : {"Usage: vp",
                             "LIST",
                             "/H",
                             "--dir=DIR",
                             "-d,",
                             "--help",
                             "-h,",
                             "--modem=DEVICE",
                             "-m,",
                             "--version",
                             "--import=FILE",
                             "--charset=NAME",
                             "--export",
                             "--format=WORD",
                             "vcard",
                             "csv",
                             "--",
                             "--dial=WHAT",
                             "--list",
                             "--log",
                             "--report",
                             "--since=DATE",
                             "--until=DATE",
                             "--by=WORD",
                             "--rate=AMOUNT",
                             "-l, --listen",
                             "--watch",
                             "vp.cnf",
                             "LIST.lst",
                             "LIST.log",
                             "title.dat",
                             "COM1"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Fits an 80-column terminal.
    size_t start = 0;
    // The difference is the length of the line without its line feed, and 79 leaves the last
    // column free. Text behind the final line feed would not be measured, but the check at the end
    // of this test requires the help to finish with one. Lengths are in bytes.
    for (size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
    // Where to report problems, last, as GNU programs end their help.
    const std::string last = "\nReport problems to <" VP_REPORT_ADDRESS ">.\n";
    // The subtraction below is unsigned and would wrap for a shorter text, and substr would then
    // throw instead of reporting a failure.
    ASSERT_GE(usage.size(), last.size());
    // Compares the very end of the text, so anything added to the help must go before this line.
    EXPECT_EQ(usage.substr(usage.size() - last.size()), last);
}

// The first line is the name, a package in parentheses and the number; the rest is compared word
// for word from its first line feed on, so a changed year or licence line, or a line feed added at
// the end, fails the test.
TEST(MainOptions, VersionAsGnuProgramsPrintIt) {
    const std::string v = versionText();
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins so. The prefix is 16 characters long, which is where the number is cut out next;
    // the test stops here if it is absent.
    ASSERT_EQ(v.rfind("vp (Vantaphone) ", 0), 0u) << v;
    const std::string number = v.substr(16, v.find('\n') - 16);
    int dots = 0;
    // Takes digits and dots and nothing else: 1.2.3 passes, while a suffix such as 1.2.3-rc1 fails
    // at its dash.
    for (char ch : number) {
        if (ch == '.')
            ++dots;
        else
            EXPECT_TRUE(ch >= '0' && ch <= '9') << v;
    }
    // Exactly two dots mean three parts, so 1.2 fails as well as 1.2.3.4.
    EXPECT_EQ(dots, 2) << v;
    // The lines after the first, with the holder and the licence of LICENSE.
    EXPECT_EQ(v.substr(v.find('\n')),
              "\nCopyright (C) 2026 Vantaphone developers\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace
}  // namespace vp
