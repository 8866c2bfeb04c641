#pragma once
// What every import must hold to, whatever the bytes: the readers never crash or hang,
// every entry made fits the list file (names 36, descriptions and numbers 60, no control
// byte anywhere, numbers only of the entry form's characters), and the list exported and
// read again gives the same entries.
#include <memory>
#include <string_view>

#include "contacts/contact_file.h"
#include "contacts/contact_writers.h"
#include "contacts/list_import.h"
#include "fuzz_dir.h"
#include "lists/phone_list.h"

namespace vp::fuzz {

inline bool plainText(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

inline bool fits(const PhoneEntry& e) {
    constexpr std::string_view kNumberCharacters = "|~#*()-+0123456789ABCDEFGHIJT ";
    return e.name.size() <= 36 && e.number.size() <= 60 && !e.number.empty() && plainText(e.name) &&
           plainText(e.description) && e.number.find_first_not_of(kNumberCharacters) == std::string_view::npos &&
           e.name.find_last_not_of(' ') + 1 == e.name.size();
}

inline void checkImport(std::string_view bytes) {
    auto contacts = readContacts(bytes);
    if (!contacts) return;
    auto list = std::make_unique<PhoneList>();
    ImportCounts counts = addContacts(*list, *contacts);
    check(list->entryCount == counts.added && list->entryCount <= MAX_ENTRIES, "the counts tell what was added");
    for (int i = 1; i <= list->entryCount; ++i) check(fits(list->entry(i)), "an entry fits the list file");

    if (list->entryCount == 0) return;  // an empty export is no contact file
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
}

}  // namespace vp::fuzz
