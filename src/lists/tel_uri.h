#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// Numbers that come from outside (a link in a browser or a mail, an address book) in the
// characters a list's number holds: digits, "*", "#", the layout characters "-", "(" and
// ")", the pause sign "~" before an extension, and a "+" in front of a global number.
// Nothing else gets through, so no text from outside reaches the modem as a command.

// "tel:" in any case, as a link names the scheme.
bool isTelUri(std::string_view text);

// A tel: URI as RFC 3966 writes it: "tel:+1-555-0143", "tel:555.0143;phone-context=+1",
// "tel:+1-555-0143;ext=12" ("+1-555-0143~12"), with %-escapes decoded. The visual
// separators "." (and blanks, which links hold often enough) are dropped, other parameters
// left aside. nullopt when it is no telephone number: no digit, a letter among the digits
// (a local number's hexadecimal digits would be dial macros here), a stray character.
std::optional<std::string> telUriNumber(std::string_view uri);

// A number as people write it ("+1 (555) 014-3", "555.0143", "555-0143;ext=12",
// "555-0143~12"): the same characters and the same cleaning; nullopt for anything else.
std::optional<std::string> writtenNumber(std::string_view text);

// The digits alone, for comparing numbers whatever their layout.
std::string numberDigits(std::string_view number);

}  // namespace vp
