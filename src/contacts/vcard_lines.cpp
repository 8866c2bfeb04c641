/*
 * Reads vCard text one logical line at a time and splits each into group, name, parameters and
 * value. next() takes physical lines through peek(), which holds one back, and joins folded and
 * soft-broken ones in joined_; parseProperty then takes the line apart, and decodeQuotedPrintable
 * decodes text in that encoding. The line next() gives lies in joined_ when lines were joined,
 * where a later joining overwrites it, so it must be used or copied before next() is called again.
 */
#include "contacts/vcard_lines.h"

#include <cstring>

#include "platform/text.h"

namespace vp {
namespace {

constexpr size_t kLongestLine = 64 * 1024;

bool containsIgnoringCase(std::string_view text, std::string_view word) {
    for (size_t i = 0; i + word.size() <= text.size(); ++i)
        if (equalsIgnoringCase(text.substr(i, word.size()), word)) return true;
    return false;
}

std::string_view unquoted(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
    return v;
}

std::string_view withoutBlanks(std::string_view v) { return trimmedView(v, " \t"); }

// Where `c` stands in `text` from `from` on, outside double quotes; npos when nowhere.
size_t findOutsideQuotes(std::string_view text, char c, size_t from = 0) {
    // Counting starts outside quotes, so `from` must not lie within a quoted part; callers pass 0
    // or the place after an unquoted separator.
    bool quoted = false;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (text[i] == c && !quoted) return i;
    }
    return std::string_view::npos;
}

void addType(VcardProperty& p, std::string_view type) {
    type = unquoted(withoutBlanks(type));
    if (!type.empty() && p.typeCount < VcardProperty::kMaxTypes) p.types[p.typeCount++] = type;
}

VcardEncoding encodingOf(std::string_view word) {
    if (equalsIgnoringCase(word, "QUOTED-PRINTABLE")) return VcardEncoding::quotedPrintable;
    if (equalsIgnoringCase(word, "BASE64") || equalsIgnoringCase(word, "B")) return VcardEncoding::base64;
    return VcardEncoding::none;
}

VcardName knownName(std::string_view name) {
    // Sorted by length, so a name costs at most three comparisons. A new name must go under the
    // case of its own length or it is never matched.
    switch (name.size()) {
        case 1: return equalsIgnoringCase(name, "N") ? VcardName::n : VcardName::other;
        case 2: return equalsIgnoringCase(name, "FN") ? VcardName::fn : VcardName::other;
        case 3:
            if (equalsIgnoringCase(name, "TEL")) return VcardName::tel;
            if (equalsIgnoringCase(name, "END")) return VcardName::end;
            if (equalsIgnoringCase(name, "ORG")) return VcardName::org;
            return equalsIgnoringCase(name, "ADR") ? VcardName::adr : VcardName::other;
        case 4: return equalsIgnoringCase(name, "NOTE") ? VcardName::note : VcardName::other;
        case 5:
            if (equalsIgnoringCase(name, "BEGIN")) return VcardName::begin;
            return equalsIgnoringCase(name, "EMAIL") ? VcardName::email : VcardName::other;
        case 6: return equalsIgnoringCase(name, "PRODID") ? VcardName::prodid : VcardName::other;
        case 9: return equalsIgnoringCase(name, "X-ABLABEL") ? VcardName::label : VcardName::other;
        default: return VcardName::other;
    }
}

void takeParameter(VcardProperty& p, std::string_view param) {
    size_t eq = param.find('=');
    if (eq == std::string_view::npos) {
        std::string_view word = withoutBlanks(param);
        // vCard 2.1 writes bare words: TEL;CELL;VOICE, NOTE;QUOTED-PRINTABLE
        VcardEncoding encoding = equalsIgnoringCase(word, "B") ? VcardEncoding::none : encodingOf(word);
        // A bare B is taken as a type; it means base64 only as the value of ENCODING.
        if (encoding != VcardEncoding::none) {
            p.encoding = encoding;
        } else {
            addType(p, word);
        }
        return;
    }
    std::string_view key = withoutBlanks(param.substr(0, eq));
    std::string_view value = unquoted(withoutBlanks(param.substr(eq + 1)));
    if (equalsIgnoringCase(key, "ENCODING")) p.encoding = encodingOf(value);
    if (equalsIgnoringCase(key, "CHARSET")) p.charset = value;
    if (!equalsIgnoringCase(key, "TYPE")) return;
    // TYPE=home,cell adds home, then cell. The <= lets an empty value or the piece after a last
    // comma through once, and addType drops it.
    for (size_t start = 0; start <= value.size();) {
        size_t comma = findOutsideQuotes(value, ',', start);
        if (comma == std::string_view::npos) comma = value.size();
        addType(p, value.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

bool VcardLines::physical(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    // A CR before the LF ends the line too, and one alone (old Macs) as well.
    if (const void* cr = std::memchr(text_.data() + pos_, '\r', end - pos_))
        end = static_cast<size_t>(static_cast<const char*>(cr) - text_.data());
    // The line stops before its break while pos_ moves past it: "a\r\nb", "a\rb" and "a\nb" all
    // give "a", then "b". CRs in a row count as one break, whereas LFs in a row give empty lines.
    line = text_.substr(pos_, end - pos_);
    while (end < text_.size() && text_[end] == '\r') ++end;
    if (end < text_.size() && text_[end] == '\n') ++end;
    pos_ = end;
    return true;
}

bool VcardLines::peek(std::string_view& line) {
    // Reads on only when nothing is held, so peeking again gives the same line; next() takes it by
    // clearing hasPending_.
    if (!hasPending_) hasPending_ = physical(pending_);
    line = pending_;
    return hasPending_;
}

// Whether the logical line's parameters name quoted-printable, its head searched only once.
bool VcardLines::quotedPrintable(std::string_view logical) {
    // headEncoding_ is 0 while undecided, 1 for quoted-printable and 2 for anything else. Without
    // a colon it stays 0, as a folded line may bring the rest of the head; colonSearched_ spares
    // searching the first part again.
    if (headEncoding_ != 0) return headEncoding_ == 1;
    size_t colon = logical.find(':', colonSearched_);
    colonSearched_ = colon == std::string_view::npos ? logical.size() : colon;
    if (colon == std::string_view::npos) return false;
    headEncoding_ = containsIgnoringCase(logical.substr(0, colon), "QUOTED-PRINTABLE") ? 1 : 2;
    return headEncoding_ == 1;
}

bool VcardLines::next(std::string_view& line) {
    std::string_view current;
    if (!peek(current)) return false;
    hasPending_ = false;
    colonSearched_ = 0;
    headEncoding_ = 0;
    bool joining = false;
    std::string_view last = current;  // the physical line read last
    for (std::string_view following; peek(following);) {
        bool soft =
            !last.empty() && last.back() == '=' && quotedPrintable(joining ? std::string_view(joined_) : current);
        bool folded = !following.empty() && (following[0] == ' ' || following[0] == '\t');
        if (!soft && !folded) break;
        hasPending_ = false;
        if (!joining) {
            joined_.assign(current);
            joining = true;
        }
        // A soft break loses its = and the following line joins whole, while a folded line loses
        // just its first blank: "NOTE:ab" and "  c" give "NOTE:ab c".
        if (soft && !joined_.empty() && joined_.back() == '=') joined_.pop_back();
        std::string_view more = soft ? following : following.substr(1);
        // Past the limit, continuation lines are still read but no longer kept, so they are not
        // mistaken for new properties. joined_ may then lack the last =, which is why the loop
        // tests `last` for it.
        if (joined_.size() < kLongestLine) joined_.append(more.substr(0, kLongestLine - joined_.size()));
        last = following;
    }
    line = joining ? std::string_view(joined_) : current;
    return true;
}

bool parseProperty(std::string_view line, VcardProperty& p) {
    // Cleared because p may still hold an earlier line. value and known are not cleared here, so p
    // may be read only after a return of true.
    p.group = p.name = p.charset = {};
    p.encoding = VcardEncoding::none;
    p.typeCount = 0;
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && line.substr(0, colon).find('"') != std::string_view::npos)
        colon = findOutsideQuotes(line, ':');  // a quoted parameter value may hold a colon
    // TEL;TYPE="a:b":1 splits at the second colon. An unclosed quote leaves no colon outside
    // quotes, and the line is refused.
    if (colon == std::string_view::npos) return false;
    std::string_view head = line.substr(0, colon);
    p.value = line.substr(colon + 1);
    size_t semicolon = findOutsideQuotes(head, ';');
    std::string_view fullName = withoutBlanks(head.substr(0, semicolon));
    // "item1.TEL" gives the group "item1" and the name "TEL".
    size_t dot = fullName.rfind('.');
    p.name = dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
    if (dot != std::string_view::npos) p.group = fullName.substr(0, dot);
    p.known = knownName(p.name);
    const bool quotes = head.find('"') != std::string_view::npos;
    while (semicolon != std::string_view::npos) {
        size_t start = semicolon + 1;
        semicolon = quotes ? findOutsideQuotes(head, ';', start) : head.find(';', start);
        takeParameter(
            p, head.substr(start, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - start));
    }
    return !p.name.empty();
}

void decodeQuotedPrintable(std::string_view text, std::string& out) {
    // Emptied before `text` is read, so `text` must not be a view into `out`.
    out.clear();
    for (size_t i = 0; i < text.size();) {
        size_t eq = text.find('=', i);
        if (eq == std::string_view::npos) eq = text.size();
        out.append(text.substr(i, eq - i));
        if (eq == text.size()) break;
        // "=C3" gives the byte 12 * 16 + 3 = 195. Where two hex digits do not follow, the = stays
        // as text and reading goes on right after it, so "a=b" comes out unchanged.
        int hi = eq + 2 < text.size() ? hexDigitValue(text[eq + 1]) : -1;
        int lo = hi >= 0 ? hexDigitValue(text[eq + 2]) : -1;
        out += lo >= 0 ? static_cast<char>(hi * 16 + lo) : '=';
        i = lo >= 0 ? eq + 3 : eq + 1;
    }
}

}  // namespace vp
