#pragma once
#include <string>
#include <vector>

namespace vp {

// What this start of the program is asked to do.
enum class RunMode {
    program,         // the dialer on the terminal
    help,            // usage on standard output
    version,         // the version line on standard output
    usageError,      // a line on standard error, exit status kExitUsage
    importContacts,  // --import FILE|DIR|- [LIST]: contacts added to a list, no terminal
    exportContacts,  // --export [LIST] [--format vcard|csv]: a list on standard output
    watchCalls,      // --watch [LIST] [/H]: incoming calls as lines on standard output, no screen
    printLog,        // --log [LIST]: the call records on standard output
    printReport,     // --report [LIST]: the call totals on standard output
    printList,       // --list [LIST]: the entries on standard output
};

// The command line as Unix tools read it. Options may stand anywhere before "--"; the
// other words, joined by blanks, are the command tail the dialer reads (LIST and /H).
struct MainOptions {
    RunMode mode = RunMode::program;
    std::string directory;     // --dir: where to work; empty for the current directory
    std::string modem;         // --modem: the serial device of every call instead of COMn
    std::string commandTail;   // LIST and /H, as one text; for the other commands LIST alone
    std::string importFile;    // --import: the vCard or CSV file, a directory of cards, or "-"
    std::string charset;       // --charset: the import file's character set
    bool listen = false;       // --listen: the main screen shows who is calling
    std::string format;        // --export vcard|csv, --log csv|json|jsonl, --report and --list text|csv(|json)
    std::string dial;          // --dial WHAT: dialed once the main screen is up; empty for none
    std::string since, until;  // --log and --report: the first and last day
    std::string by = "entry";  // --report: entry, number, day or month
    std::string rate;          // --report: the amount a minute
    std::string error;         // usageError: the line for standard error, no newline
};

MainOptions parseMainOptions(const std::vector<std::string>& args);

std::string usageText();
std::string versionText();  // "vp (Vantaphone) X.Y.Z", then the copyright and licence lines

}  // namespace vp
