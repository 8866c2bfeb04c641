#include "dialer/caller_id.h"

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/text.h"

namespace vp {
namespace {

// The parameter types of the network's caller ID messages, as MESG lines carry them.
namespace item {
constexpr unsigned char dateTime = 0x01, number = 0x02, directoryNumber = 0x03, noNumber = 0x04, name = 0x07,
                        noName = 0x08;
}
constexpr unsigned char kMultipleMessage = 0x80, kSingleMessage = 0x04;
constexpr std::size_t kSingleDateLength = 8;     // MMDDHHMM
constexpr std::string_view kNoValue = "<NONE>";  // a tag the network left empty (iaxmodem)

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isTagLetter(char c) { return (c >= 'A' && c <= 'Z') || c == '_'; }

// The text as the screens may show it: control characters left out, no blanks at the ends.
std::string cleaned(std::string_view text) {
    std::string out;
    for (char c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out += c;
    }
    return trimmed(out);
}

// "P" (private) and "O" (out of area) stand in for a number or a name the network withheld.
Absence absenceOf(std::string_view value) {
    std::string v = upperAscii(value);
    if (v == "P" || v == "PRIVATE") return Absence::withheld;
    if (v == "O") return Absence::unavailable;
    return Absence::none;
}

// The reason an item for a missing number or name gives: withheld, or else unavailable.
Absence whyNone(std::string_view reason) {
    return absenceOf(reason) == Absence::withheld ? Absence::withheld : Absence::unavailable;
}

void setNumber(CallerId& id, const std::string& value) {
    id.numberAbsence = absenceOf(value);
    id.number = id.numberAbsence == Absence::none ? value : std::string();
}

void setName(CallerId& id, const std::string& value) {
    id.nameAbsence = absenceOf(value);
    id.name = id.nameAbsence == Absence::none ? value : std::string();
}

// "MMDDHHMM" into the date and the time.
void setDateTime(CallerId& id, const std::string& value) {
    if (value.size() < kSingleDateLength) return;
    id.date = value.substr(0, 4);
    id.time = value.substr(4, 4);
}

// Pairs of hex digits, blanks between them allowed; nothing when the text is not that.
std::optional<std::vector<unsigned char>> hexBytes(std::string_view text) {
    std::vector<unsigned char> bytes;
    int high = -1;
    for (char c : text) {
        if (isBlank(c)) continue;
        int d = hexDigitValue(c);
        if (d < 0) return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            bytes.push_back(static_cast<unsigned char>(high * 16 + d));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return bytes;
}

void setItem(CallerId& id, unsigned char type, const std::string& value) {
    switch (type) {
        case item::dateTime: setDateTime(id, value); break;
        case item::number:
        case item::directoryNumber: setNumber(id, value); break;
        case item::noNumber:
            id.number.clear();
            id.numberAbsence = whyNone(value);
            break;
        case item::name: setName(id, value); break;
        case item::noName:
            id.name.clear();
            id.nameAbsence = whyNone(value);
            break;
        default: break;  // a message waiting, a call type: nothing the dialer shows
    }
}

std::string textOf(const std::vector<unsigned char>& bytes, std::size_t from, std::size_t length) {
    return cleaned(std::string(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                               bytes.begin() + static_cast<std::ptrdiff_t>(from + length)));
}

// Type, length and value, one item after another, until the bytes run out (a checksum
// byte at the end is too short to be an item).
void readItems(CallerId& id, const std::vector<unsigned char>& bytes, std::size_t from, std::size_t end) {
    while (from + 2 <= end) {
        unsigned char type = bytes[from];
        std::size_t length = bytes[from + 1];
        if (from + 2 + length > end) return;
        setItem(id, type, textOf(bytes, from + 2, length));
        from += 2 + length;
    }
}

// A MESG line holds the hex of one item the modem did not name itself, or of a whole
// message: multiple-data (0x80) or single-data (0x04: date and time, then the number).
void readMessage(CallerId& id, const std::vector<unsigned char>& bytes) {
    if (bytes.size() >= 2) {
        std::size_t length = bytes[1];
        bool whole = 2 + length <= bytes.size();
        if (whole && bytes[0] == kMultipleMessage) return readItems(id, bytes, 2, 2 + length);
        if (whole && bytes[0] == kSingleMessage && length >= kSingleDateLength) {
            setDateTime(id, textOf(bytes, 2, kSingleDateLength));
            setNumber(id, textOf(bytes, 2 + kSingleDateLength, length - kSingleDateLength));
            return;
        }
    }
    readItems(id, bytes, 0, bytes.size());
}

}  // namespace

bool CallerId::any() const {
    return !date.empty() || !time.empty() || !number.empty() || !name.empty() || numberAbsence != Absence::none ||
           nameAbsence != Absence::none;
}

std::string CallerId::shownNumber() const {
    switch (numberAbsence) {
        case Absence::withheld: return "Withheld";
        case Absence::unavailable: return "Unavailable";
        case Absence::none: break;
    }
    return number;
}

bool readCallerIdLine(std::string_view line, CallerId& into) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    std::size_t tagStart = at;
    while (at < line.size() && isTagLetter(line[at])) ++at;
    std::string_view tag = line.substr(tagStart, at - tagStart);
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at >= line.size() || line[at] != '=') return false;
    std::string value = cleaned(line.substr(at + 1));
    if (value == kNoValue) value.clear();
    if (tag == "DATE") {
        into.date = value;
    } else if (tag == "TIME") {
        into.time = value;
    } else if (tag == "NMBR") {
        setNumber(into, value);
    } else if (tag == "NAME") {
        setName(into, value);
    } else if (tag == "MESG") {
        if (std::optional<std::vector<unsigned char>> bytes = hexBytes(value)) readMessage(into, *bytes);
    } else {
        return false;
    }
    return true;
}

}  // namespace vp
