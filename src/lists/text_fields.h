#pragma once
#include <string>
#include <string_view>

namespace vp {

// Fields of the records the commands print for other programs, from UTF-8 text.

// As RFC 4180 quotes a field: in double quotes when it holds a comma, a quote, a line end,
// or blanks at an end (which spreadsheets would drop); quotes doubled.
std::string csvField(std::string_view value);

// A JSON string with its quotes; control characters escaped.
std::string jsonString(std::string_view value);

}  // namespace vp
