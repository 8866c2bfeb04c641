#include "contacts/vcard_reader.h"

#include <array>
#include <string>
#include <utility>

#include "contacts/list_text.h"
#include "contacts/vcard_lines.h"
#include "platform/text.h"

namespace vp {
namespace {

// Of a value, only this much is read: far beyond the 60 characters an entry keeps, and a
// value of megabytes costs no more than this.
constexpr size_t kLongestValue = 4096;
constexpr std::string_view kOwnProduct = "-//Vantaphone//";

// Appends the text with its escapes undone and without the blanks at its ends, after
// `joiner` when `out` holds something already; nothing for a text of blanks.
void appendUnescaped(std::string_view text, std::string_view joiner, std::string& out) {
    text = trimmedView(text);
    if (text.empty()) return;
    if (!out.empty()) out += joiner;
    for (size_t i = 0; i < text.size();) {
        size_t slash = text.find('\\', i);
        if (slash == std::string_view::npos || slash + 1 == text.size()) {
            out.append(text.substr(i));
            return;
        }
        out.append(text.substr(i, slash - i));
        char next = text[slash + 1];
        out += next == 'n' || next == 'N' ? '\n' : next;
        i = slash + 2;
    }
}

// The parts between the `sep`s that no backslash escapes, each appended as above.
void appendParts(std::string_view text, char sep, std::string_view joiner, std::string& out) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == sep) {
            appendUnescaped(text.substr(start, i - start), joiner, out);
            start = i + 1;
        }
    }
    appendUnescaped(text.substr(start), joiner, out);
}

// The first `n` parts between unescaped `sep`s; those missing are empty.
template <size_t n>
std::array<std::string_view, n> firstParts(std::string_view text, char sep) {
    std::array<std::string_view, n> parts{};
    size_t k = 0, start = 0;
    for (size_t i = 0; i < text.size() && k + 1 < n; ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        } else if (text[i] == sep) {
            parts[k++] = text.substr(start, i - start);
            start = i + 1;
        }
    }
    parts[k] = text.substr(start);
    return parts;
}

struct Tel {
    std::string group;
    std::string value;
    std::string type;  // the type words that say something, "mobile" for vCard's "cell"
};

// One card as it is read; cleared, not freed, between cards, so that its texts keep their room.
struct Card {
    std::string fn, n, org, note, adr, email;
    std::vector<Tel> tels;
    size_t telCount = 0;
    int telsDropped = 0;
    std::vector<std::pair<std::string, std::string>> labels;  // group -> the label an address book gave it
    bool own = false;
    void clear() {
        for (std::string* t : {&fn, &n, &org, &note, &adr, &email}) t->clear();
        telCount = 0;
        telsDropped = 0;
        labels.clear();
        own = false;
    }
};

std::string typeWords(const VcardProperty& p);

class CardReader {
public:
    explicit CardReader(TextDecoding& decoding) : decoding_(decoding) {}
    void take(Card& card, const VcardProperty& p);

private:
    // The value with its transfer encoding and character set undone, still escaped.
    std::string_view decoded(const VcardProperty& p) {
        std::string_view raw = p.value.substr(0, kLongestValue);
        if (p.encoding == VcardEncoding::quotedPrintable) {
            decodeQuotedPrintable(raw, scratch_);
            raw = scratch_;
        }
        if (decoding_.keeps(raw, p.charset)) return raw;
        scratch_ = decoding_.utf8(std::string(raw), p.charset);
        return scratch_;
    }
    void textInto(const VcardProperty& p, std::string& out) {
        out.clear();
        appendUnescaped(decoded(p), "", out);
    }
    // The parts of a compound value (ORG, ADR) as one text.
    void partsInto(const VcardProperty& p, std::string& out) {
        out.clear();
        appendParts(decoded(p), ';', ", ", out);
    }
    // N's parts put together as the name is spoken: prefix, given, additional, family,
    // suffix; a part may hold several names, separated by commas ("Anna,Maria").
    void nameInto(const VcardProperty& p, std::string& out) {
        std::array<std::string_view, 5> parts = firstParts<5>(decoded(p), ';');
        out.clear();
        for (size_t k : {3, 1, 2, 0, 4}) appendParts(parts[k], ',', " ", out);
    }
    TextDecoding& decoding_;
    std::string scratch_;
};

void CardReader::take(Card& card, const VcardProperty& p) {
    if (p.encoding == VcardEncoding::base64) return;
    // clang-format off
    switch (p.known) {
        case VcardName::fn: if (card.fn.empty()) textInto(p, card.fn); break;
        case VcardName::n: if (card.n.empty()) nameInto(p, card.n); break;
        case VcardName::tel: {
            if (card.telCount == kMostNumbers) {
                ++card.telsDropped;
                break;
            }
            if (card.telCount == card.tels.size()) card.tels.emplace_back();
            Tel& tel = card.tels[card.telCount];
            textInto(p, tel.value);
            if (tel.value.empty()) break;
            tel.group.assign(p.group);
            tel.type = typeWords(p);
            ++card.telCount;
            break;
        }
        case VcardName::note: if (card.note.empty()) textInto(p, card.note); break;
        case VcardName::org: if (card.org.empty()) partsInto(p, card.org); break;
        case VcardName::adr: if (card.adr.empty()) partsInto(p, card.adr); break;
        case VcardName::email: if (card.email.empty()) textInto(p, card.email); break;
        case VcardName::label: {
            if (p.group.empty() || card.labels.size() == kMostNumbers) break;
            card.labels.emplace_back(lowerAscii(p.group), std::string());
            textInto(p, card.labels.back().second);
            break;
        }
        case VcardName::prodid: card.own = trimmed(p.value).starts_with(kOwnProduct); break;
        default: break;
    }
    // clang-format on
}

// The TEL's types that tell the kind of number, in small letters: "voice", "pref" and the
// like say nothing; vCard's "cell" is the list's "mobile".
std::string typeWords(const VcardProperty& p) {
    std::string words;
    for (size_t i = 0; i < p.typeCount; ++i) {
        std::string t = lowerAscii(trimmed(p.types[i]));
        if (t.empty() || t == "voice" || t == "pref" || t == "internet" || t.starts_with("x-")) continue;
        words += (words.empty() ? "" : " ") + (t == "cell" ? std::string("mobile") : t);
    }
    return words;
}

// An Apple label "_$!<Mobile>!$_" as its word.
std::string labelWord(std::string label) {
    if (label.starts_with("_$!<") && label.ends_with(">!$_")) label = label.substr(4, label.size() - 8);
    return lowerAscii(label);
}

std::string typeOf(const Card& card, const Tel& tel) {
    if (!tel.group.empty()) {
        std::string group = lowerAscii(tel.group);
        for (const auto& [g, label] : card.labels)
            if (g == group) return labelWord(label);
    }
    return tel.type;
}

// The card as a contact; the contact's texts are written over, keeping their room.
void contactOf(const Card& card, Contact& c) {
    const std::string& description = !card.note.empty()  ? card.note
                                     : !card.org.empty() ? card.org
                                     : !card.adr.empty() ? card.adr
                                                         : card.email;
    std::array<const std::string*, 3> names{&card.fn, &card.n, &card.org};
    size_t first = 0;
    while (first < names.size() && names[first]->empty()) ++first;
    c.name.assign(first < names.size() ? *names[first] : std::string());
    // Only a name beyond ASCII can want another.
    size_t others = 0;
    for (size_t i = first + 1; i < names.size() && !asciiOnly(c.name); ++i) {
        if (names[i]->empty()) continue;
        if (others == c.otherNames.size()) c.otherNames.emplace_back();
        c.otherNames[others++].assign(*names[i]);
    }
    c.otherNames.resize(others);
    c.description.assign(description);
    c.numbers.resize(card.telCount);
    for (size_t i = 0; i < card.telCount; ++i) {
        c.numbers[i].number.assign(card.tels[i].value);
        c.numbers[i].type = typeOf(card, card.tels[i]);
    }
    c.calls = 0;
    c.ownExport = card.own;
    c.numbersDropped = card.telsDropped;
}

}  // namespace

void readVcards(std::string_view text, TextDecoding& decoding, const ContactSink& take) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    CardReader reader(decoding);
    Card card;
    int depth = 0;  // a card inside a card (an AGENT) is not read
    VcardLines lines(text);
    VcardProperty p;
    Contact contact;
    auto end = [&] {
        contactOf(card, contact);
        take(contact);
    };
    for (std::string_view line; lines.next(line);) {
        if (!parseProperty(line, p)) continue;
        bool begin = p.known == VcardName::begin, finish = p.known == VcardName::end;
        if ((begin || finish) && lowerAscii(trimmed(p.value)) != "vcard") begin = finish = false;
        if (begin) {
            if (depth++ == 0) card.clear();
        } else if (finish) {
            if (depth > 0 && --depth == 0) end();
        } else if (depth == 1) {
            reader.take(card, p);
        }
    }
    if (depth > 0) end();  // a last card without its END
}

std::vector<Contact> readVcards(std::string_view text) {
    std::vector<Contact> contacts;
    TextDecoding decoding;
    readVcards(text, decoding, [&](Contact& c) { contacts.push_back(std::move(c)); });
    return contacts;
}

}  // namespace vp
