/*
 * Turns the argument words into one MainOptions, or into a usageError result that carries the line
 * to print. parseMainOptions walks the words once, filling option fields and collecting the other
 * words. Rules that depend on the whole line wait until the walk is over, because options may come
 * in any order; finished then checks them, picks the default format and joins the words into the
 * command tail. The table in commands() ties an option to its mode and formats, and a mode absent
 * from it follows the dialer's rules for words. Nothing is printed here: the caller acts on the
 * mode.
 */
#include "main_options.h"

#include <string_view>

#include "lists/tel_uri.h"
#include "platform/text.h"

namespace vp {
namespace {

constexpr std::string_view kTryHelp = "; try 'vp --help'";

// A lone "-" and an empty word are not options, so they land among the list words.
bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Starts from a fresh MainOptions, so nothing parsed before the error reaches the caller.
MainOptions usageError(const std::string& what) {
    MainOptions o;
    o.mode = RunMode::usageError;
    o.error = "vp: " + what + std::string(kTryHelp);
    return o;
}

// An option with a value takes it from "--name=VALUE", "-xVALUE" or the next word.
// Returns false when the value is missing.
bool takeValue(const std::vector<std::string>& args, size_t& i, std::string_view longName, std::string_view shortName,
               std::string& value) {
    const std::string& word = args[i];
    // The "=" must follow the name directly: for "--dir=/tmp" the name is 5 long, so the value
    // starts at 6. "--dir=" gives an empty value and still returns true; a caller that needs text
    // tests for empty itself.
    if (word.size() > longName.size() && word.compare(0, longName.size(), longName) == 0 &&
        word[longName.size()] == '=') {
        value = word.substr(longName.size() + 1);
        return true;
    }
    // A bare "-d" is no longer than the short name, so it falls through to the next word; "-dWORK"
    // gives "WORK".
    if (!shortName.empty() && word.size() > shortName.size() && word.compare(0, shortName.size(), shortName) == 0) {
        value = word.substr(shortName.size());
        return true;
    }
    // The next word is taken whatever it begins with, which is how "--import -" gets its "-".
    // Moving the caller's index keeps the loop from reading the value again as a word of its own.
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// "--name", "--name=VALUE", "-x" and "-xVALUE" all name the option.
bool names(const std::string& word, std::string_view longName, std::string_view shortName) {
    // The "=" keeps a longer word such as "--formats" from passing for "--format".
    if (word == longName || word.starts_with(std::string(longName) + "=")) return true;
    // An empty short name means the option has none. Without that test every word would match,
    // since any text starts with an empty one.
    return !shortName.empty() && word.starts_with(shortName);
}

// The commands that run without the dialer's screen, and the --format words each takes.
struct Command {
    std::string_view option;
    RunMode mode;
    std::vector<std::string_view> formats;  // the first is the default
};

// Built at the first call and kept for the life of the process, so the pointers commandOf hands
// out stay valid. --watch is not in the table: it takes no format, and its words may hold a switch
// as the dialer's do.
const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"--import", RunMode::importContacts, {"vcard"}},
        {"--export", RunMode::exportContacts, {"vcard", "csv"}},
        {"--log", RunMode::printLog, {"csv", "json", "jsonl"}},
        {"--report", RunMode::printReport, {"text", "csv"}},
        {"--list", RunMode::printList, {"text", "csv", "json"}},
    };
    return all;
}

// For the dialer and --watch the answer is nullptr, which finished takes to mean the dialer's
// rules for words.
const Command* commandOf(RunMode mode) {
    for (const Command& c : commands())
        if (c.mode == mode) return &c;
    return nullptr;
}

// "a", "a or b", "a, b or c".
std::string oneOf(const std::vector<std::string_view>& words) {
    std::string text;
    // The first word is tested before the last, so a single word gets no " or ". With csv, json,
    // jsonl the joints are "", ", " and " or ", giving "csv, json or jsonl".
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i]);
    return text;
}

// Where char is signed, the bytes of UTF-8 letters are negative; without the cast they would count
// as below 0x20 and such names would be refused.
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool holdsControl(std::string_view text) {
    for (char c : text)
        if (isControl(c)) return true;
    return false;
}

// The word that cannot name a list of the working directory, or none. A list is a file of
// that directory only: no path ("../x" would write elsewhere or, cut at its dot, silently
// take vp.lst), no hidden name, no control character in a file name. For the dialer a "/"
// begins the switch ("WORK/H"), so only the text before it names the list.
const std::string* refusedListWord(const std::vector<std::string>& words, bool contacts) {
    // True for every command in the table, --log and --report too, not just the contact ones.
    // Looking at the first word is enough because finished has already refused a second. Any "/"
    // is bad here, so these commands take no "/H".
    if (contacts) {
        if (words.empty()) return nullptr;
        const std::string& w = words[0];
        bool bad = w.find('/') != std::string::npos || w.starts_with('.') || holdsControl(w);
        return bad ? &w : nullptr;
    }
    bool first = true;
    for (const std::string& w : words) {
        // Without a "/" find gives npos and the whole word is the name; "WORK/H" gives "WORK", and
        // "/H" gives an empty name that passes.
        std::string_view name = std::string_view(w).substr(0, w.find('/'));
        if (holdsControl(name)) return &w;
        size_t start = name.find_first_not_of(' ');
        // Only the first word with something besides blanks can make the name a hidden one, so a
        // later word may begin with a dot. Leading blanks are skipped: " .x" is refused like ".x".
        if (first && start != std::string_view::npos) {
            if (name[start] == '.') return &w;
            first = false;
        }
        if (w.find('/') != std::string::npos) break;  // the switch text follows
    }
    return nullptr;
}

// The checks that need the whole line: the options that go with a command, the format
// it writes, and its one list name.
MainOptions finished(MainOptions o, const std::vector<std::string>& words, bool sawFormat, bool sawDays,
                     bool sawReportOption) {
    const Command* command = commandOf(o.mode);
    // --import is in the table yet left out here: it has one format, set below as its default, and
    // refuses --format.
    const bool exporting = o.mode == RunMode::exportContacts || o.mode == RunMode::printLog ||
                           o.mode == RunMode::printReport || o.mode == RunMode::printList;
    if (sawFormat && !exporting) return usageError("option '--format' goes with --export, --list, --log or --report");
    if (sawDays && o.mode != RunMode::printLog && o.mode != RunMode::printReport)
        return usageError("options '--since' and '--until' go with --log or --report");
    if (sawReportOption && o.mode != RunMode::printReport)
        return usageError("options '--by' and '--rate' go with --report");
    if (command) {
        bool known = false;
        for (std::string_view f : command->formats) known = known || f == o.format;
        // Without --format the field is still empty and known is false, so the default must be
        // chosen before known counts. An empty "--format=" is in no list and is refused below.
        if (!sawFormat)
            o.format = command->formats.front();
        else if (!known)
            return usageError("option '--format' takes " + oneOf(command->formats));
        // Must come before refusedListWord, which looks at the first word alone for these
        // commands. "--log a b" ends as "'b': --log takes one list name".
        if (words.size() > 1) {
            bool contacts = o.mode == RunMode::importContacts || o.mode == RunMode::exportContacts;
            return usageError(
                "'" + shownOnTerminal(words[1]) +
                "': " + (contacts ? std::string("import and export take") : std::string(command->option) + " takes") +
                " one list name");
        }
    }
    if (const std::string* bad = refusedListWord(words, command != nullptr))
        return usageError("'" + shownOnTerminal(*bad) + "' is not a list name");
    // Only a tel: link is checked for a number; other text passes, since it may be the start of an
    // entry's name.
    if (o.mode == RunMode::program && isTelUri(o.dial) && !telUriNumber(o.dial))
        return usageError("'" + shownOnTerminal(o.dial) + "' is not a telephone number");
    // The words "WORK" and "/H" become "WORK /H"; with no words the tail stays empty.
    for (const std::string& w : words) {
        if (!o.commandTail.empty()) o.commandTail += ' ';
        o.commandTail += w;
    }
    return o;
}

}  // namespace

// The first error, --help or --version ends the walk at once. So "--help --bogus" shows the help,
// while "--bogus --help" is an error. When an option with a value is repeated, the last value
// stands.
MainOptions parseMainOptions(const std::vector<std::string>& args) {
    MainOptions o;
    std::vector<std::string> words;
    bool optionsEnded = false;
    // These record that an option was given, which its value cannot always tell: "--by=entry"
    // leaves the same text as the default.
    bool sawFormat = false, sawDays = false, sawReportOption = false, sawCharset = false;
    std::string commandOption;  // the command asked for, as it was written
    // Claims the mode for one command and returns false if another has it, or the same one given
    // twice. It asks commandOption, not o.mode, because --dial claims RunMode::program, which is
    // also the default.
    auto command = [&](const std::string& word, RunMode mode) {
        std::string name = word.substr(0, word.find('='));
        if (!commandOption.empty()) return false;
        commandOption = name;
        o.mode = mode;
        return true;
    };
    auto oneAtATime = [&](const std::string& word) {
        return usageError(commandOption + " and " + word.substr(0, word.find('=')) + " are used one at a time");
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Tested first, so after "--" even "--help" or a second "--" is a plain word.
        if (optionsEnded || !isOption(word)) {
            words.push_back(word);
        } else if (word == "--") {
            optionsEnded = true;
        } else if (word == "--help" || word == "-h") {
            o.mode = RunMode::help;
            return o;
        } else if (word == "--version") {
            o.mode = RunMode::version;
            return o;
        } else if (names(word, "--dir", "-d")) {
            if (!takeValue(args, i, "--dir", "-d", o.directory))
                return usageError("option '" + word + "' needs a directory");
            if (o.directory.empty()) return usageError("option '" + word + "' needs a directory");
        } else if (names(word, "--modem", "-m")) {
            // Taken by the commands without a terminal too, so an alias that names the modem serves them.
            if (!takeValue(args, i, "--modem", "-m", o.modem) || o.modem.empty())
                return usageError("option '" + word + "' needs a device");
        } else if (names(word, "--import", "")) {
            if (!command(word, RunMode::importContacts)) return oneAtATime(word);
            if (!takeValue(args, i, "--import", "", o.importFile) || o.importFile.empty())
                return usageError("option '" + word + "' needs a file");
        } else if (names(word, "--charset", "")) {
            if (!takeValue(args, i, "--charset", "", o.charset) || o.charset.empty())
                return usageError("option '--charset' needs the name of a character set");
            sawCharset = true;
        } else if (names(word, "--dial", "")) {
            if (!command(word, RunMode::program)) return oneAtATime(word);
            // Without WHAT, as a desktop starts it with no link, the main screen alone.
            if (word != "--dial" || i + 1 < args.size()) takeValue(args, i, "--dial", "", o.dial);
        } else if (word == "--export" || word == "--log" || word == "--report" || word == "--list") {
            // These match as whole words only, so "--export=WORK" is an unknown option. The name
            // test comes first in the condition, so command runs for one row; a second run would
            // refuse the claim just made.
            for (const Command& c : commands())
                if (c.option == word && !command(word, c.mode)) return oneAtATime(word);
        } else if (word == "--watch") {
            if (!command(word, RunMode::watchCalls)) return oneAtATime(word);
        } else if (word == "--listen" || word == "-l") {
            o.listen = true;
        } else if (names(word, "--format", "")) {
            // Only a missing word is an error here. Which words are allowed depends on the
            // command, which may come later on the line.
            if (!takeValue(args, i, "--format", "", o.format)) return usageError("option '--format' needs a word");
            sawFormat = true;
        } else if (names(word, "--since", "") || names(word, "--until", "")) {
            // Chooses both the name takeValue looks for and the field it fills, so one branch
            // serves the two options.
            bool since = names(word, "--since", "");
            if (!takeValue(args, i, since ? "--since" : "--until", "", since ? o.since : o.until))
                return usageError("option '" + word + "' needs a date");
            sawDays = true;
        } else if (names(word, "--by", "")) {
            if (!takeValue(args, i, "--by", "", o.by)) return usageError("option '--by' needs a word");
            sawReportOption = true;
        } else if (names(word, "--rate", "")) {
            if (!takeValue(args, i, "--rate", "", o.rate) || o.rate.empty())
                return usageError("option '--rate' needs an amount per minute");
            sawReportOption = true;
        } else {
            return usageError("unknown option '" + shownOnTerminal(word) + "'");
        }
    }
    // Waits for the end of the walk because --charset may stand before --import.
    if (sawCharset && o.mode != RunMode::importContacts) return usageError("option '--charset' goes with --import");
    return finished(o, words, sawFormat, sawDays, sawReportOption);
}

std::string usageText() {
    // The formats and defaults here repeat the table in commands() and must change with it.
    // VP_REPORT_ADDRESS has to be a string literal, as it is joined to its neighbours when
    // compiled.
    return "Usage: vp [OPTION]... [--] [LIST] [/H]\n"
           "A full-screen telephone dialer for a Hayes modem, in an 80x25 terminal.\n"
           "\n"
           "  LIST           the telephone list LIST.lst (default vp): upper-cased,\n"
           "                 an extension dropped, at most 8 characters; no '/',\n"
           "                 leading '.' or control character\n"
           "  /H             never send the modem's hang-up command\n"
           "  -d, --dir=DIR  work in DIR instead of the current directory\n"
           "  -l, --listen   keep the modem listening at the main screen and show who is\n"
           "                 calling (caller ID); missed calls go to LIST.log\n"
           "  -m, --modem=DEVICE\n"
           "                 dial through DEVICE (for example /dev/ttyACM0 or a name in\n"
           "                 /dev/serial/by-id/) instead of the COMn of the settings\n"
           "      --dial=WHAT [LIST]\n"
           "                 start on the main screen and dial WHAT at once: a tel: link,\n"
           "                 a number, or the start of an entry's name\n"
           "\n"
           "Without a terminal:\n"
           "      --watch [LIST] [/H]\n"
           "                 one line a call ringing in on standard output, missed calls\n"
           "                 logged, until SIGINT or SIGTERM (then exit status 0)\n"
           "      --import=FILE [LIST]\n"
           "                 add the contacts of a vCard or CSV file to LIST (vp);\n"
           "                 FILE may be a directory of .vcf files, or - for\n"
           "                 standard input\n"
           "      --charset=NAME\n"
           "                 with --import: the file's character set when it is not\n"
           "                 UTF-8 (windows-1251, ISO-8859-7, Shift_JIS...)\n"
           "      --export [LIST] [--format=WORD]\n"
           "                 write LIST (vp) to standard output, as WORD: vcard\n"
           "                 (vCard 3.0, the default) or csv\n"
           "      --list [LIST] [--format=WORD]\n"
           "                 the entries of LIST: name, description, number, calls;\n"
           "                 WORD is text, csv or json\n"
           "      --log [LIST] [--format=WORD] [--since=DATE] [--until=DATE]\n"
           "                 the calls in LIST.log: date, start, seconds, name, number,\n"
           "                 notes and kind (dialed, incoming or missed); WORD is csv,\n"
           "                 json or jsonl\n"
           "      --report [LIST] [--by=WORD] [--format=WORD]\n"
           "               [--since=DATE] [--until=DATE] [--rate=AMOUNT/MINUTE]\n"
           "                 calls, total and longest time, first and last call per\n"
           "                 entry, number, day or month (--by); the cost of each call's\n"
           "                 started minutes at AMOUNT a minute; --format text or csv\n"
           "                 DATE is 2026-12-25, 2026-12 or 2026; both ends count\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             end of the options: a LIST after it may begin with \"-\"\n"
           "\n"
           "Files in the working directory: vp.cnf (the settings), LIST.lst (a list),\n"
           "LIST.log (its call log), LIST.old and vpsort.tmp (sorting), title.dat (the\n"
           "banner, also found where vp is installed), COM1, COM2... (links to modems;\n"
           "without one COMn is /dev/ttyS(n-1); --modem goes before both).\n"
           "\n"
           "Exit status: 0 after F3, 1 after a problem screen, 2 after a window error,\n"
           "3 when vp cannot start, 64 for a wrong command line, 65, 66 or 74 when a\n"
           "command without a terminal finds bad data, no input or cannot read or\n"
           "write (74 also when this help cannot be written), 128+N on signal N.\n"
           "See vp(1) for the keys (Ctrl-Z suspends, Ctrl-L redraws), the devices and\n"
           "the files.\n"
           "\n"
           "Report problems to <" VP_REPORT_ADDRESS ">.\n";
}

// As GNU programs print it: the name and version, the copyright and the licence.
std::string versionText() {
    // Ends without a newline, unlike the usage text; the caller adds it.
    return "vp (Vantaphone) " VP_VERSION
           "\n"
           "Copyright (C) 2026 Vantaphone developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

}  // namespace vp
