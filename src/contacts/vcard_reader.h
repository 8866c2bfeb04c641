#pragma once
#include <string_view>
#include <vector>

#include "contacts/contact.h"
#include "contacts/text_decoding.h"

namespace vp {

// Every card of a vCard file (2.1, 3.0 or 4.0), in file order and in one pass; a card
// without a number is handed on with no numbers so that it can be counted. Text outside
// the cards is passed over.
void readVcards(std::string_view text, TextDecoding& decoding, const ContactSink& take);

// The same, gathered (for the tests and the writers' own check).
std::vector<Contact> readVcards(std::string_view text);

}  // namespace vp
