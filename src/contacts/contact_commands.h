#pragma once
#include <ostream>
#include <string>

#include "platform/exit_status.h"

namespace vp {

class Files;

// What `vp --import` was given.
struct ImportRequest {
    std::string source;     // a file, a directory of .vcf files, or "-" for standard input
    std::string shownName;  // the source as the user wrote it, for the messages; `source` when empty
    std::string listName;
    std::string charset;  // --charset: the file's character set; empty for UTF-8 (or Windows-1252)
    int inputFd = 0;      // what "-" reads
};

// `vp --import SOURCE [LIST]`: adds the contacts to the list `listName` + ".lst" of
// `files`, writing it once; one summary line on `out`, a problem on `err` with the list
// left as it was. 0 on success.
int importContacts(Files& files, const ImportRequest& request, std::ostream& out, std::ostream& err);

// `vp --export [LIST] [--format vcard|csv]`: the list on `out` in UTF-8.
int exportContacts(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
                   std::ostream& err);

// `vp --list [LIST] [--format text|csv|json]`: the entries on `out` in UTF-8, those kept
// past the 300th too. Writes no file.
int printList(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
              std::ostream& err);

}  // namespace vp
