/*
 * Carries out the import, export and print commands on a list file, turning the problems it meets
 * into a message on `err` and an exit status. An import settles the character set, the sources and
 * the existing list before it reads a contact, gathers everything in one PhoneList in memory, and
 * writes once at the end, so an earlier return leaves the file alone. Export and print share one
 * path, which reads the list whole and passes it to the writer chosen by the format.
 */
#include "contacts/contact_commands.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/contact_writers.h"
#include "contacts/list_import.h"
#include "contacts/list_text.h"
#include "lists/list_file.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/import_sources.h"
#include "platform/text.h"

namespace vp {
namespace {

// 256 MiB, applied to each file of a directory separately, not to their sum.
constexpr size_t kLargestFile = 256u << 20;  // far beyond any address book without photos
constexpr size_t kColumnsNamed = 8;          // of a header no column of which is placed

// Reads the list as the program would, entries past the 300th kept as they are; 0, or the
// status of a list that cannot be opened (no input) or read whole (bad data), told on `err`.
int readWholeList(Files& files, const std::string& listFile, PhoneList& list, std::ostream& err) {
    list.entryCount = 0;
    list.keptLines.clear();
    // A list that does not exist yet counts as empty, so an import can start one; writeListOut
    // checks for the file itself beforehand.
    if (!files.exists(listFile)) return 0;
    auto cannotRead = [&](const std::string& cause, int status) {
        err << "vp: cannot read " << shownOnTerminal(listFile) << ": " << cause << "; it is left as it is\n";
        return status;
    };
    std::unique_ptr<LineReader> reader;
    try {
        reader = files.openLines(listFile);
    } catch (const Failure& f) {
        return cannotRead(f.cause(), kExitNoInput);
    }
    ListRead read = readList(*reader, list);
    // Running out of memory says nothing about the file, so it is not reported as bad data.
    if (read.fault == ListFault::noMemory) throwReadFailure(read);
    if (!read.failed()) return 0;
    // A fault with an errno is told in the system's words, one without in the reader's own
    // message.
    return cannotRead(read.error ? std::strerror(read.error) : read.message, kExitBadData);
}

// The name as `files` finds it, else the name as built, so that an import can create the list:
// "work" gives "work.lst".
std::string listFileName(Files& files, const std::string& listName) {
    std::string name = listName + ".lst";
    return files.find(name).value_or(name);
}

std::string columnsNamed(const std::vector<std::string>& columns) {
    std::string out;
    // Ten columns give the first eight, each trimmed and cut to 40, and then ", ...".
    for (size_t i = 0; i < columns.size() && i < kColumnsNamed; ++i) {
        bool cut = false;
        out += (i ? ", " : "") + shownOnTerminal(cutTo(trimmed(columns[i]), 40, cut));
    }
    return columns.size() > kColumnsNamed ? out + ", ..." : out;
}

// What the request names: standard input, one file, or the .vcf files of a directory.
struct Sources {
    bool standardInput = false;
    int inputFd = 0;
    bool directory = false;
    std::vector<std::string> paths;
};

// The sources, or nullopt with the problem told.
std::optional<Sources> sourcesOf(const ImportRequest& request, const std::string& shown, std::ostream& err) {
    Sources s;
    // Tested before the file system is asked, so a file really named "-" has to be given as "./-".
    if (request.source == "-") {
        s.standardInput = true;
        s.inputFd = request.inputFd;
        return s;
    }
    try {
        SourceKind kind = sourceKindOf(request.source);
        if (kind == SourceKind::other) {
            err << "vp: " << shown << " is not a plain file; use --import - to read standard input\n";
            return std::nullopt;
        }
        if (kind == SourceKind::plainFile) {
            s.paths.push_back(request.source);
            return s;
        }
        s.directory = true;
        // The order of the paths here is the order in which the files' contacts reach the import.
        for (const std::string& name : vcardFilesIn(request.source)) s.paths.push_back(request.source + "/" + name);
    } catch (const Failure& f) {
        err << "vp: cannot read " << shown << ": " << f.cause() << "\n";
        return std::nullopt;
    }
    // Only a directory gets this far with no paths; the other kinds have returned by now.
    if (s.paths.empty()) {
        err << "vp: " << shown << " holds no .vcf files\n";
        return std::nullopt;
    }
    return s;
}

// Reads every source into the import; the exit status of a problem, told on `err`, or 0.
int readSources(const Sources& sources, const std::string& shown, TextDecoding& decoding, ListImport& import,
                std::ostream& err) {
    // One import takes the contacts of every source, so its counts run on across the files of a
    // directory.
    auto take = [&](Contact& c) { import.add(c); };
    if (sources.directory) {
        for (const std::string& path : sources.paths) {
            std::string bytes;
            try {
                bytes = readPlainFile(path, kLargestFile);
            } catch (const Failure& f) {
                err << "vp: cannot read " << shownOnTerminal(path) << ": " << f.cause() << "\n";
                // One unreadable file ends the whole import: the caller returns before it writes,
                // and what earlier files added is dropped with the list in memory.
                return kExitNoInput;
            }
            readContacts(bytes, decoding, take);  // a file that holds no card is passed over
        }
        return 0;
    }
    std::string bytes;
    try {
        bytes = sources.standardInput ? readStream(sources.inputFd, kLargestFile)
                                      : readPlainFile(sources.paths[0], kLargestFile);
    } catch (const Failure& f) {
        err << "vp: cannot read " << shown << ": " << f.cause() << "\n";
        return kExitNoInput;
    }
    ContactFileRead read = readContacts(bytes, decoding, take);
    if (read.format == ContactFormat::unknownColumns) {
        err << "vp: " << shown << ": no column holds a name or a number (columns: " << columnsNamed(read.columns)
            << ")\n";
        return kExitBadData;
    }
    if (read.format == ContactFormat::unknown) {
        err << "vp: " << shown << " is neither a vCard file nor a CSV file with a header row\n";
        return kExitBadData;
    }
    return 0;
}

// The whole list, as read for an export, through one of the writers onto `out`.
int writeListOut(Files& files, const std::string& listName, std::ostream& out, std::ostream& err,
                 std::string (*writer)(const PhoneList&)) {
    std::string listFile = listFileName(files, listName);
    if (!files.exists(listFile)) {
        err << "vp: there is no list " << shownOnTerminal(listFile) << " here\n";
        return kExitNoInput;
    }
    auto list = std::make_unique<PhoneList>();
    if (int status = readWholeList(files, listFile, *list, err)) return status;
    // Nothing goes to `out` before the list has been read whole, so a failed read leaves no
    // partial output. The writing can fail too, hence the status from outputStatus.
    out << writer(*list);
    return outputStatus(out, err);
}

}  // namespace

int importContacts(Files& files, const ImportRequest& request, std::ostream& out, std::ostream& err) {
    // The name for the messages, already made fit for the terminal: "-" with the shown name
    // "book.vcf" appears as book.vcf, and without one as "standard input".
    const std::string shown = request.source == "-" && request.shownName.empty()
                                  ? std::string("standard input")
                                  : shownOnTerminal(request.shownName.empty() ? request.source : request.shownName);
    TextDecoding decoding(request.charset);
    // Checked before anything is read, so a wrong character set takes nothing from standard input.
    if (!decoding.fileCharsetKnown()) {
        err << "vp: unknown character set '" << shownOnTerminal(request.charset) << "'; try 'iconv -l'\n";
        return kExitUsage;
    }
    std::optional<Sources> sources = sourcesOf(request, shown, err);
    if (!sources) return kExitNoInput;
    std::string listFile = listFileName(files, request.listName);
    auto list = std::make_unique<PhoneList>();
    // An unreadable list must stop the import here: writing later would replace the file with a
    // list that lacks the entries not read.
    if (int status = readWholeList(files, listFile, *list, err)) return status;

    ListImport import(*list);
    if (int status = readSources(*sources, shown, decoding, import, err)) return status;
    const ImportCounts& counts = import.counts();
    if (import.contacts() == 0) {
        err << "vp: " << shown << " holds no contacts\n";
        return kExitBadData;
    }
    // Numbers already present or finding the list full count as numbers too: added 0, present 5
    // and overFull 0 pass this test and go on to the summary.
    if (counts.added + counts.present + counts.overFull == 0) {
        err << "vp: " << shown << ": none of its " << import.contacts() << " contacts has a telephone number\n";
        return kExitBadData;
    }
    // With nothing added the file is not rewritten, and the command still succeeds.
    if (counts.added > 0) {
        try {
            writeImportedList(files, listFile, *list, import);
        } catch (const Failure& f) {
            err << "vp: cannot write " << shownOnTerminal(listFile) << ": " << f.cause() << "; it is left as it was\n";
            return kExitCannotWrite;
        }
    }
    out << importSummary(counts, shown, shownOnTerminal(listFile)) << "\n";
    return 0;
}

int exportContacts(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
                   std::ostream& err) {
    // An empty format is refused here, unlike in printList, so the caller has to supply the
    // default.
    if (format != "vcard" && format != "csv") {
        err << "vp: unknown export format \"" << shownOnTerminal(format) << "\" (vcard or csv)\n";
        return kExitUsage;
    }
    return writeListOut(files, listName, out, err, format == "csv" ? csvOf : vcardsOf);
}

int printList(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
              std::ostream& err) {
    // This CSV has four columns, with the pause and wait signs of a number as the list holds them;
    // csvOf, used for export, turns '~' into ',' and '|' into 'w' and adds the given and family
    // names.
    if (format == "csv") return writeListOut(files, listName, out, err, listCsvOf);
    if (format == "json") return writeListOut(files, listName, out, err, listJsonOf);
    if (format == "text" || format.empty()) return writeListOut(files, listName, out, err, listTextOf);
    err << "vp: --list writes text, csv or json, not \"" << format << "\"; try 'vp --help'\n";
    return kExitUsage;
}

}  // namespace vp
