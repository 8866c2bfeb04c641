#include "contacts/vcard_reader.h"

#include <map>
#include <optional>
#include <string>

#include "contacts/list_text.h"

namespace vp {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && upper(text.substr(0, prefix.size())) == prefix;
}

// Splits at `sep` where it is neither inside double quotes nor escaped by a backslash.
std::vector<std::string> splitOutside(std::string_view text, char sep, size_t maxParts = std::string::npos,
                                      bool quotes = true) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            parts.back() += c;
            parts.back() += text[++i];
            continue;
        }
        if (c == '"' && quotes) quoted = !quoted;
        if (c == sep && !quoted && parts.size() < maxParts) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

struct Property {
    std::string group;
    std::string name;                              // upper case, without the group
    std::multimap<std::string, std::string> params;  // keys upper case; a bare word is a TYPE
    std::string value;                             // raw, still encoded and escaped
};

bool quotedPrintable(std::string_view nameAndParams) {
    return upper(nameAndParams).find("QUOTED-PRINTABLE") != std::string::npos;
}

// The logical lines: folded lines joined, and vCard 2.1's quoted-printable soft breaks too.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    bool softBreak = false;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (softBreak) {
            lines.back() += line;
        } else if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            lines.back() += line.substr(1);
        } else {
            lines.emplace_back(line);
        }
        const std::string& last = lines.back();
        size_t colon = last.find(':');
        softBreak = colon != std::string::npos && !last.empty() && last.back() == '=' &&
                    quotedPrintable(std::string_view(last).substr(0, colon));
        if (softBreak) lines.back().pop_back();
    }
    return lines;
}

std::optional<Property> parseProperty(std::string_view line) {
    std::vector<std::string> halves = splitOutside(line, ':', 2);
    if (halves.size() < 2) return std::nullopt;
    std::vector<std::string> head = splitOutside(halves[0], ';');
    Property p;
    size_t dot = head[0].rfind('.');
    p.name = upper(dot == std::string::npos ? head[0] : head[0].substr(dot + 1));
    if (dot != std::string::npos) p.group = upper(head[0].substr(0, dot));
    for (size_t i = 1; i < head.size(); ++i) {
        size_t eq = head[i].find('=');
        std::string key = eq == std::string::npos ? "TYPE" : upper(trimmed(head[i].substr(0, eq)));
        std::string value = eq == std::string::npos ? head[i] : head[i].substr(eq + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key == "TYPE" && upper(value) == "QUOTED-PRINTABLE") key = "ENCODING";
        for (const std::string& v : splitOutside(value, ',')) p.params.emplace(key, v);
    }
    p.value = halves[1];
    return p;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        int hi = text[i] == '=' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        int lo = hi >= 0 ? hexDigit(text[i + 2]) : -1;
        if (lo >= 0) {
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string param(const Property& p, const std::string& key) {
    auto it = p.params.find(key);
    return it == p.params.end() ? std::string() : upper(it->second);
}

// The value with its transfer encoding and character set undone, still escaped.
std::string decoded(const Property& p) {
    std::string value = param(p, "ENCODING") == "QUOTED-PRINTABLE" ? decodeQuotedPrintable(p.value) : p.value;
    std::string charset = param(p, "CHARSET");
    if (!charset.empty() && charset != "UTF-8" && charset != "US-ASCII") return utf8FromWindows1252(value);
    return value;
}

std::string unescaped(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

std::vector<std::string> rawComponents(const Property& p) { return splitOutside(decoded(p), ';', std::string::npos, false); }

std::vector<std::string> components(const Property& p) {
    std::vector<std::string> parts;
    for (const std::string& part : rawComponents(p)) parts.push_back(trimmed(unescaped(part)));
    return parts;
}

std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!out.empty()) out += sep;
        out += part;
    }
    return out;
}

struct Tel {
    std::string group;
    std::string value;
    std::vector<std::string> types;
};

struct Card {
    std::string fn, n, org, note, adr, email;
    std::vector<Tel> tels;
    std::map<std::string, std::string> labels;  // group -> the label an address book gave it
};

void take(Card& card, const Property& p) {
    auto text = [&] { return trimmed(unescaped(decoded(p))); };
    if (param(p, "ENCODING") == "B" || param(p, "ENCODING") == "BASE64") return;
    if (p.name == "FN" && card.fn.empty()) card.fn = text();
    if (p.name == "NOTE" && card.note.empty()) card.note = text();
    if (p.name == "EMAIL" && card.email.empty()) card.email = text();
    if (p.name == "X-ABLABEL" && !p.group.empty()) card.labels[p.group] = text();
    if (p.name == "ORG" && card.org.empty()) card.org = joined(components(p), ", ");
    if (p.name == "ADR" && card.adr.empty()) card.adr = joined(components(p), ", ");
    if (p.name == "N" && card.n.empty()) {
        std::vector<std::string> raw = rawComponents(p);
        raw.resize(5);
        // A component may hold several names, separated by commas ("Anna,Maria").
        auto part = [&](size_t k) {
            std::vector<std::string> names;
            for (const std::string& n : splitOutside(raw[k], ',', std::string::npos, false))
                names.push_back(trimmed(unescaped(n)));
            return joined(names, " ");
        };
        card.n = joined({part(3), part(1), part(2), part(0), part(4)}, " ");
    }
    if (p.name == "TEL") {
        Tel tel{p.group, text(), {}};
        if (startsWithNoCase(tel.value, "TEL:")) tel.value = trimmed(tel.value.substr(4));
        auto [from, to] = p.params.equal_range("TYPE");
        for (auto it = from; it != to; ++it) tel.types.push_back(lower(trimmed(it->second)));
        if (!tel.value.empty()) card.tels.push_back(tel);
    }
}

// An Apple label "_$!<Mobile>!$_" as its word.
std::string labelWord(std::string label) {
    if (label.starts_with("_$!<") && label.ends_with(">!$_")) label = label.substr(4, label.size() - 8);
    return lower(label);
}

std::string typeOf(const Card& card, const Tel& tel) {
    if (auto it = card.labels.find(tel.group); !tel.group.empty() && it != card.labels.end())
        return labelWord(it->second);
    std::vector<std::string> words;
    for (const std::string& t : tel.types) {
        if (t.empty() || t == "voice" || t == "pref" || t == "internet" || t.starts_with("x-")) continue;
        words.push_back(t == "cell" ? "mobile" : t);
    }
    return joined(words, " ");
}

Contact contactOf(const Card& card) {
    Contact c;
    c.name = !card.fn.empty() ? card.fn : !card.n.empty() ? card.n : card.org;
    c.description = !card.note.empty() ? card.note : !card.org.empty() ? card.org : !card.adr.empty() ? card.adr : card.email;
    for (const Tel& tel : card.tels) c.numbers.push_back({tel.value, typeOf(card, tel)});
    return c;
}

}  // namespace

std::vector<Contact> readVcards(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<Contact> contacts;
    Card card;
    int depth = 0;  // a card inside a card (an AGENT) is not read
    for (const std::string& line : logicalLines(text)) {
        std::optional<Property> p = parseProperty(line);
        if (!p) continue;
        std::string value = upper(trimmed(p->value));
        if (p->name == "BEGIN" && value == "VCARD") {
            if (depth++ == 0) card = Card();
        } else if (p->name == "END" && value == "VCARD") {
            if (depth > 0 && --depth == 0) contacts.push_back(contactOf(card));
        } else if (depth == 1) {
            take(card, *p);
        }
    }
    if (depth > 0) contacts.push_back(contactOf(card));  // a last card without its END
    return contacts;
}

}  // namespace vp
