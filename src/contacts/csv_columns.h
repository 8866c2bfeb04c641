#pragma once
#include <string>
#include <string_view>

namespace vp {

enum class CsvRole { none, fullName, first, middle, last, number, label, notes, organization, calls };

struct CsvColumn {
    CsvRole role = CsvRole::none;
    // Of a number column, its type ("work", "home fax", "mobile 2"); of a Google "Phone N -
    // Value" or "- Label" column, "slot N", which pairs the two.
    std::string type;
};

// What a header names, in the words address books write in English, German, French,
// Spanish, Italian and Dutch (Outlook, Thunderbird, Google, Roundcube, Apple...).
CsvColumn csvColumnOf(std::string_view header);

}  // namespace vp
