/*
 * Turns a value into one CSV field or one quoted JSON string, byte by byte; bytes from 0x80 up
 * pass through unchanged, so the encoding stays the caller's.
 */
#include "lists/text_fields.h"

#include <cstdio>

namespace vp {

std::string csvField(std::string_view value) {
    bool quote =
        value.find_first_of(",\"\r\n") != std::string_view::npos || value.starts_with(' ') || value.ends_with(' ');
    if (!quote) return std::string(value);
    std::string out = "\"";
    // An inner quote is doubled: a"b becomes "a""b".
    for (char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string jsonString(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // Without the cast, bytes from 0x80 up would be negative where char is signed and
                // be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace vp
