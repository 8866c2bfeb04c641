#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "contacts/contact.h"
#include "lists/phone_list.h"

namespace vp {

struct ImportCounts {
    int added = 0;
    int present = 0;        // the same name and number were in the list already
    int withoutNumber = 0;  // contacts left out for want of a number
    int overFull = 0;       // entries left out because the list held 300
    int cut = 0;            // added entries with a name, description or number cut short
};

struct ImportedEntry {
    PhoneEntry entry;
    bool cut = false;  // its name, description or number was cut short
};

// The entries of one contact as the list holds them (CP437, cut to the list's widths):
// one per number, the number's type after the name when there are several.
std::vector<ImportedEntry> entriesOf(const Contact& contact);

// Adds the contacts' entries to the end of the list, leaving out those already in it and
// those beyond 300 entries.
ImportCounts addContacts(PhoneList& list, const std::vector<Contact>& contacts);

// The one line that tells what an import did.
std::string importSummary(const ImportCounts& counts, std::string_view fileName, std::string_view listFile);

}  // namespace vp
