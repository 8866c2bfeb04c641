#pragma once
#include <string>
#include <vector>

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
};

}  // namespace vp
