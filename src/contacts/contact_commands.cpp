#include "contacts/contact_commands.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/contact_writers.h"
#include "contacts/list_import.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace vp {
namespace {

constexpr size_t kLargestFile = 256u << 20;  // far beyond any address book without photos

std::string reason(int error, const std::string& what) { return error ? std::strerror(error) : what; }
std::string reason(const Failure& f) { return reason(f.error, f.what()); }

// The file named on the command line, which may lie in any directory.
std::optional<std::string> readSource(const std::string& path, std::ostream& err) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    try {
        Files source(dir);
        if (name.empty() || !source.exists(name)) throw Failure("no such file", ENOENT);
        std::string bytes = source.readBytes(name, kLargestFile + 1);
        if (bytes.size() > kLargestFile) throw Failure("the file is too large", EFBIG);
        return bytes;
    } catch (const Failure& f) {
        err << "vp: cannot read " << path << ": " << reason(f) << "\n";
        return std::nullopt;
    }
}

// Reads the list as the program would, entries past the 300th kept as they are; false
// (with the reason told) when it cannot be read whole.
bool readWholeList(Files& files, const std::string& listFile, PhoneList& list, std::ostream& err) {
    list.entryCount = 0;
    list.keptLines.clear();
    if (!files.exists(listFile)) return true;
    auto cannotRead = [&](int error, const std::string& what) {
        err << "vp: cannot read " << listFile << ": " << reason(error, what) << "; it is left as it is\n";
        return false;
    };
    std::unique_ptr<LineReader> reader;
    try {
        reader = files.openLines(listFile);
    } catch (const Failure& f) {
        return cannotRead(f.error, f.what());
    }
    ListRead read = readList(*reader, list);
    if (read.fault == ListFault::noMemory) throwReadFailure(read);
    return !read.failed() || cannotRead(read.error, read.message);
}

std::string listFileName(Files& files, const std::string& listName) {
    std::string name = listName + ".lst";
    return files.find(name).value_or(name);
}

// The whole list, as read for an export, through one of the writers onto `out`.
int writeListOut(Files& files, const std::string& listName, std::ostream& out, std::ostream& err,
                 std::string (*writer)(const PhoneList&)) {
    std::string listFile = listFileName(files, listName);
    if (!files.exists(listFile)) {
        err << "vp: there is no list " << listFile << " here\n";
        return kExitNoInput;
    }
    auto list = std::make_unique<PhoneList>();
    if (!readWholeList(files, listFile, *list, err)) return kExitBadData;
    out << writer(*list);
    out.flush();
    if (!out) {
        err << "vp: standard output could not be written\n";
        return kExitCannotWrite;
    }
    return 0;
}

}  // namespace

int importContacts(Files& files, const std::string& file, const std::string& listName, std::ostream& out,
                   std::ostream& err) {
    std::optional<std::string> bytes = readSource(file, err);
    if (!bytes) return kExitNoInput;
    std::optional<std::vector<Contact>> contacts = readContacts(*bytes);
    if (!contacts) {
        err << "vp: " << file << " is neither a vCard file nor a CSV file with a header row\n";
        return kExitBadData;
    }
    if (contacts->empty()) {
        err << "vp: " << file << " holds no contacts\n";
        return kExitBadData;
    }
    std::string listFile = listFileName(files, listName);
    auto list = std::make_unique<PhoneList>();
    if (!readWholeList(files, listFile, *list, err)) return kExitBadData;

    ImportCounts counts = addContacts(*list, *contacts);
    if (counts.added + counts.present + counts.overFull == 0) {
        err << "vp: " << file << ": none of its " << contacts->size() << " contacts has a telephone number\n";
        return kExitBadData;
    }
    if (counts.added > 0) {
        try {
            // Under the list's lock; a list a running vp saved meanwhile gets the contacts
            // added to what it holds now, and the counts told are of that.
            saveChangedList(files, listFile, *list, [&](PhoneList& now) {
                counts = addContacts(now, *contacts);
                return ChangeFit::made;
            });
        } catch (const Failure& f) {
            err << "vp: cannot write " << listFile << ": " << reason(f) << "; it is left as it was\n";
            return kExitCannotWrite;
        }
    }
    out << importSummary(counts, file, listFile) << "\n";
    return 0;
}

int exportContacts(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
                   std::ostream& err) {
    if (format != "vcard" && format != "csv") {
        err << "vp: unknown export format \"" << format << "\" (vcard or csv)\n";
        return kExitUsage;
    }
    return writeListOut(files, listName, out, err, format == "csv" ? csvOf : vcardsOf);
}

int printList(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
              std::ostream& err) {
    if (format == "csv") return writeListOut(files, listName, out, err, csvOf);
    if (format == "json") return writeListOut(files, listName, out, err, listJsonOf);
    if (format == "text" || format.empty()) return writeListOut(files, listName, out, err, listTextOf);
    err << "vp: --list writes text, csv or json, not \"" << format << "\"; try 'vp --help'\n";
    return kExitUsage;
}

}  // namespace vp
