#pragma once
#include <ostream>
#include <string>

namespace vp {

class Files;

// Exit statuses of the commands, as sysexits names them.
constexpr int kExitUsage = 64;
constexpr int kExitBadData = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitCannotWrite = 74;

// `vp --import FILE [LIST]`: adds the contacts of the vCard or CSV file to the list
// `listName` + ".lst" of `files`, writing it once; one summary line on `out`, a problem on
// `err` with the list left as it was. 0 on success.
int importContacts(Files& files, const std::string& file, const std::string& listName, std::ostream& out,
                   std::ostream& err);

// `vp --export [LIST] [--format vcard|csv]`: the list on `out` in UTF-8.
int exportContacts(Files& files, const std::string& listName, const std::string& format, std::ostream& out,
                   std::ostream& err);

}  // namespace vp
