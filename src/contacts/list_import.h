#pragma once
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "contacts/contact.h"
#include "lists/phone_list.h"

namespace vp {

class Files;

struct ImportCounts {
    int added = 0;
    int present = 0;        // the same name and number were in the list already
    int withoutNumber = 0;  // contacts left out for want of a number
    int overFull = 0;       // entries left out because the list held 300
    int cut = 0;            // added entries with a name, description or number cut short
    int notTelephone = 0;   // numbers left out that are no telephone numbers (sip:, e-mail)
    int foreignNames = 0;   // contacts whose name had letters with no Latin form
};

struct ImportedEntry {
    PhoneEntry entry;
    bool cut = false;  // its name, description or number was cut short
};

// The entries of one contact as the list holds them (CP437, cut to the list's widths):
// one per telephone number, cleaned to what the modem can dial, the number's type after
// the name when there are several.
struct ContactEntries {
    std::vector<ImportedEntry> entries;
    int notTelephone = 0;      // its numbers that are no telephone numbers
    bool foreignName = false;  // its name had letters with no Latin form, so another was taken
};
// With `namesAndNumbersOnly` the descriptions are left empty: enough to tell whether an
// entry is in a full list already.
ContactEntries entriesOf(const Contact& contact, bool namesAndNumbersOnly = false);

// Adds contacts' entries to the end of a list as they are read, leaving out those already
// in it (held or kept past the 300th) and those beyond 300 entries.
class ListImport {
public:
    explicit ListImport(PhoneList& list);
    void add(const Contact& contact);
    // Adds the entries this import added to `now` instead, the list as the file holds it
    // after another program saved it; the counts are then of that.
    void addAgainTo(PhoneList& now);
    const ImportCounts& counts() const { return counts_; }
    int contacts() const { return contacts_; }  // how many were added or left out

private:
    void addEntry(PhoneList& list, ImportedEntry& e);
    void knowEntriesOf(const PhoneList& list);
    PhoneList& list_;
    ImportCounts counts_;
    int contacts_ = 0;
    std::unordered_set<std::string> known_;  // name and number of every entry in the list
    std::string key_;
    std::vector<ImportedEntry> added_;  // at most the 300 a list holds
};

// All at once (for the tests and the writers' own check).
ImportCounts addContacts(PhoneList& list, const std::vector<Contact>& contacts);

// The one line that tells what an import did.
std::string importSummary(const ImportCounts& counts, std::string_view fileName, std::string_view listFile);

// The import's one write of the list file, whole and atomically, under the list's lock: a
// list a running vp saved meanwhile gets the import's entries added to what it holds now.
void writeImportedList(Files& files, const std::string& listFile, PhoneList& list, ListImport& import);

}  // namespace vp
