#pragma once
#include <string>
#include <vector>

namespace vp {

// What this start of the program is asked to do.
enum class RunMode {
    program,     // the dialer on the terminal
    help,        // usage on standard output
    version,     // the version line on standard output
    usageError,  // a line on standard error, exit status kUsageExitStatus
    importContacts,  // --import FILE [LIST]: contacts added to a list, no terminal
    exportContacts,  // --export [LIST] [--format vcard|csv]: a list on standard output
};

constexpr int kUsageExitStatus = 64;  // EX_USAGE

// The command line as Unix tools read it. Options may stand anywhere before "--"; the
// other words, joined by blanks, are the command tail the dialer reads (LIST and /H).
struct MainOptions {
    RunMode mode = RunMode::program;
    std::string directory;    // --dir: where to work; empty for the current directory
    std::string commandTail;  // LIST and /H, as one text; for import and export, LIST alone
    std::string importFile;   // --import: the vCard or CSV file
    std::string format = "vcard";  // --export: vcard or csv
    std::string error;        // usageError: the line for standard error, no newline
};

MainOptions parseMainOptions(const std::vector<std::string>& args);

std::string usageText();
std::string versionText();  // "vp (Vantaphone) X.Y.Z", then the copyright and licence lines

}  // namespace vp
