#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vp {

// A telephone number from an address book (UTF-8) as the list dials it: only characters the
// entry form takes, so nothing from a file reaches the modem as a command. A "tel:" URI is
// decoded; letters become keypad digits (1-800-FLOWERS is 1-800-356-9377) unless they are a
// label ("555-1234 (home)", "555-1234 ask for Bob"), which goes; "ext.", "x",
// ";ext=", "p" and "," become the pause sign "~", "w" and ";" (wait for the caller) the
// card pause sign "|", which waits for a key; a leading "+" stays; digits, "#", "*" and the
// layout characters "-", "(" and ")" stay; anything else goes (blanks, dots, slashes).
// nullopt for what is no telephone number: sip: and other addresses, e-mail addresses,
// text without a digit.
std::optional<std::string> dialableNumber(std::string_view written);

// A number a list of ours exported: the list's own characters stay, macro letters A-J and
// the tone sign T among them; only the pauses written as other programs read them ("," and
// "w") come back as "~" and "|".
std::optional<std::string> listedNumber(std::string_view written);

// The number as the address book wrote it, for the description of its entry: a "tel:" URI
// decoded, else the text as it is.
std::string numberAsWritten(std::string_view written);

}  // namespace vp
