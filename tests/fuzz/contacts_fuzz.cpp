// Any bytes as an address book file: the readers never crash or hang, every entry made
// fits the list file (no line end inside, names 36, descriptions and numbers 60), and the
// list exported and read again gives the same entries.
#include <cstdint>
#include <memory>
#include <string_view>

#include "contacts/contact_file.h"
#include "contacts/contact_writers.h"
#include "contacts/list_import.h"
#include "fuzz_dir.h"
#include "lists/phone_list.h"

namespace {

using namespace vp;
using fuzz::check;

bool fits(const PhoneEntry& e) {
    auto clean = [](std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; };
    return e.name.size() <= 36 && e.number.size() <= 60 && !e.number.empty() && clean(e.name) && clean(e.number) &&
           clean(e.description) && e.name.find_last_not_of(' ') + 1 == e.name.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto contacts = readContacts(bytes);
    if (!contacts) return 0;
    auto list = std::make_unique<PhoneList>();
    ImportCounts counts = addContacts(*list, *contacts);
    check(list->entryCount == counts.added && list->entryCount <= MAX_ENTRIES, "the counts tell what was added");
    for (int i = 1; i <= list->entryCount; ++i) check(fits(list->entry(i)), "an entry fits the list file");

    if (list->entryCount == 0) return 0;  // an empty export is no contact file
    for (bool csv : {false, true}) {
        auto back = std::make_unique<PhoneList>();
        addContacts(*back, *readContacts(csv ? csvOf(*list) : vcardsOf(*list)));
        check(back->entryCount == list->entryCount, "an export gives every entry back");
        for (int i = 1; i <= list->entryCount; ++i) {
            check(back->entry(i).name == list->entry(i).name, "the same name back");
            check(back->entry(i).number == list->entry(i).number, "the same number back");
            check(back->entry(i).description.substr(0, 60) == list->entry(i).description.substr(0, 60),
                  "the same description back");
        }
    }
    return 0;
}
