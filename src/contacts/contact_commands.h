#pragma once
#include <ostream>
#include <string>

#include "platform/exit_status.h"

namespace vp {

class Files;

// `vp --import FILE [LIST]`: adds the contacts of the vCard or CSV file to the list
// `listName` + ".lst" of `files`, writing it once; one summary line on `out`, a problem on
// `err` with the list left as it was. 0 on success.
int importContacts(Files& files, const std::string& file, const std::string& listName, std::ostream& out,
                   std::ostream& err);

// `vp --export [LIST] [--format vcard|csv]`: the list on `out` in UTF-8.
int exportContacts(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
                   std::ostream& err);

// `vp --list [LIST] [--format text|csv|json]`: the entries on `out` in UTF-8, those kept
// past the 300th too. Writes no file.
int printList(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
              std::ostream& err);

}  // namespace vp
