#pragma once
#include <string_view>
#include <vector>

#include "contacts/contact.h"

namespace vp {

// Every card of a vCard file (2.1, 3.0 or 4.0), in file order; a card without a
// number is kept with no numbers so that it can be counted.
std::vector<Contact> readVcards(std::string_view text);

}  // namespace vp
