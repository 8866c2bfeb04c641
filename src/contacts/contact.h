#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "lists/phone_list.h"

namespace vp {

// One telephone number of a contact, as the address book gave it (UTF-8).
struct ContactNumber {
    std::string number;
    std::string type;  // "work", "mobile", a label of the book's own; empty when none
};

// A person or business read from an address book file, text in UTF-8.
struct Contact {
    std::string name;
    std::string description;
    std::vector<ContactNumber> numbers;
    int calls = 0;  // only our own CSV carries a count
    // The contact's other names in the order they are tried when `name` has letters with no
    // Latin form (the name put together from its parts, the organization).
    std::vector<std::string> otherNames;
    bool ownExport = false;  // written by our own export: numbers and text as the list held them
    int numbersDropped = 0;  // numbers past the 300 one list can hold, not kept
};

// No contact can give a list more entries than it holds: numbers past these are counted, not kept.
constexpr size_t kMostNumbers = MAX_ENTRIES;

// Where a reader hands each contact, in file order; it may take the contact's contents.
using ContactSink = std::function<void(Contact&)>;

}  // namespace vp
