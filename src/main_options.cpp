#include "main_options.h"

#include <string_view>

namespace vp {
namespace {

constexpr std::string_view kTryHelp = "; try 'vp --help'";

bool isOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

MainOptions usageError(const std::string& what) {
    MainOptions o;
    o.mode = RunMode::usageError;
    o.error = "vp: " + what + std::string(kTryHelp);
    return o;
}

// An option with a value takes it from "--name=VALUE", "-xVALUE" or the next word.
// Returns false when the value is missing.
bool takeValue(const std::vector<std::string>& args, size_t& i, std::string_view longName,
               std::string_view shortName, std::string& value) {
    const std::string& word = args[i];
    if (word.size() > longName.size() && word.compare(0, longName.size(), longName) == 0 &&
        word[longName.size()] == '=') {
        value = word.substr(longName.size() + 1);
        return true;
    }
    if (!shortName.empty() && word.size() > shortName.size() &&
        word.compare(0, shortName.size(), shortName) == 0) {
        value = word.substr(shortName.size());
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

// "--name", "--name=VALUE", "-x" and "-xVALUE" all name the option.
bool names(const std::string& word, std::string_view longName, std::string_view shortName) {
    if (word == longName || word.starts_with(std::string(longName) + "=")) return true;
    return !shortName.empty() && word.starts_with(shortName);
}

bool contactsMode(const std::string& word) { return names(word, "--import", "") || word == "--export"; }

}  // namespace

MainOptions parseMainOptions(const std::vector<std::string>& args) {
    MainOptions o;
    std::vector<std::string> words;
    bool optionsEnded = false;
    bool sawFormat = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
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
        } else if (contactsMode(word) && o.mode != RunMode::program) {
            return usageError("--import and --export are used one at a time");
        } else if (names(word, "--import", "")) {
            if (!takeValue(args, i, "--import", "", o.importFile) || o.importFile.empty())
                return usageError("option '" + word + "' needs a file");
            o.mode = RunMode::importContacts;
        } else if (word == "--export") {
            o.mode = RunMode::exportContacts;
        } else if (names(word, "--format", "")) {
            if (!takeValue(args, i, "--format", "", o.format) || (o.format != "vcard" && o.format != "csv"))
                return usageError("option '--format' takes vcard or csv");
            sawFormat = true;
        } else {
            return usageError("unknown option '" + word + "'");
        }
    }
    if (sawFormat && o.mode != RunMode::exportContacts) return usageError("option '--format' goes with --export");
    bool contacts = o.mode == RunMode::importContacts || o.mode == RunMode::exportContacts;
    if (contacts && words.size() > 1) return usageError("'" + words[1] + "': import and export take one list name");
    for (const std::string& w : words) {
        if (!o.commandTail.empty()) o.commandTail += ' ';
        o.commandTail += w;
    }
    return o;
}

std::string usageText() {
    return "Usage: vp [OPTION]... [--] [LIST] [/H]\n"
           "A full-screen telephone dialer for a Hayes modem, in an 80x25 terminal.\n"
           "\n"
           "  LIST           the telephone list LIST.lst (default vp): upper-cased,\n"
           "                 an extension dropped, at most 8 characters\n"
           "  /H             never send the modem's hang-up command\n"
           "  -d, --dir=DIR  work in DIR instead of the current directory\n"
           "      --import=FILE [LIST]\n"
           "                 add the contacts of a vCard or CSV file to LIST (vp)\n"
           "      --export [LIST] [--format=WORD]\n"
           "                 write LIST (vp) to standard output, as WORD: vcard\n"
           "                 (vCard 3.0, the default) or csv\n"
           "  -h, --help     show this help and exit\n"
           "      --version  show the version and exit\n"
           "  --             end of the options: a LIST after it may begin with \"-\"\n"
           "\n"
           "Files in the working directory: vp.cnf (the settings), LIST.lst (a list),\n"
           "LIST.log (its call log), LIST.old and vpsort.tmp (sorting), title.dat (the\n"
           "banner, also found where vp is installed), COM1, COM2... (links to modems;\n"
           "without one COMn is /dev/ttyS(n-1)).\n"
           "\n"
           "Exit status: 0 after F3, 1 after a problem screen, 2 after a window error,\n"
           "3 when vp cannot start, 64 for a wrong command line, 65, 66 or 74 when an\n"
           "import or export finds bad data, no input or cannot write, 128+N on signal N.\n"
           "See vp(1) for the keys, the devices and the files.\n"
           "\n"
           "Report problems to <" VP_REPORT_ADDRESS ">.\n";
}

// As GNU programs print it: the name and version, the copyright and the licence.
std::string versionText() {
    return "vp (Vantaphone) " VP_VERSION "\n"
           "Copyright (C) 2026 Vantaphone developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.";
}

}  // namespace vp
