#include "contacts/csv_columns.h"

#include <array>
#include <vector>

#include "contacts/list_text.h"
#include "platform/text.h"

namespace vp {
namespace {

struct Names {
    CsvRole role;
    std::array<std::string_view, 18> headers;
};

// Whole headers, as matchKey writes them (small letters without accents, words apart).
// clang-format off
constexpr Names kNameColumns[] = {
    {CsvRole::fullName, {"name", "full name", "display name", "formatted name", "naam", "volledige naam", "weergavenaam",
                         "anzeigename", "vollstandiger name", "nom complet", "nom d affichage", "nom a afficher",
                         "nombre completo", "nombre para mostrar", "nome completo", "nome visualizzato"}},
    {CsvRole::first, {"first name", "given name", "first", "forename", "vorname", "prenom", "nombre", "nome", "voornaam"}},
    {CsvRole::middle, {"middle name", "additional name", "weitere vornamen", "zweiter vorname", "deuxieme prenom",
                       "second prenom", "segundo nombre", "secondo nome", "middelste naam", "tweede naam",
                       "tussenvoegsel"}},
    {CsvRole::last, {"last name", "family name", "surname", "last", "nachname", "familienname", "nom", "nom de famille",
                     "apellidos", "apellido", "cognome", "achternaam"}},
    {CsvRole::notes, {"notes", "note", "description", "comments", "comment", "notizen", "notiz", "anmerkungen",
                      "bemerkungen", "commentaires", "remarques", "notas", "nota", "commenti", "notities",
                      "opmerkingen"}},
    {CsvRole::organization, {"organization", "organisation", "company", "organization 1 name", "firma", "unternehmen",
                             "societe", "entreprise", "organizacion", "empresa", "compania", "societa", "azienda",
                             "bedrijf", "organisatie"}},
    {CsvRole::calls, {"calls"}},
};
// clang-format on

// Words that make a header a telephone column by themselves, with no type.
constexpr std::string_view kPhoneWords[] = {"phone", "telephone", "tel", "telefon", "telefono", "telefoon", "fon"};

// Words that say what kind of number it is; those of the last four rows also make a
// header a telephone column ("Mobile", "Fax Number", "Pager", "ISDN").
struct TypeWord {
    std::string_view type;
    std::array<std::string_view, 16> words;
};
// clang-format off
constexpr TypeWord kTypeWords[] = {
    {"company", {"company", "firma", "societe", "societa", "organizacion", "empresa", "bedrijf"}},
    {"main", {"main", "primary", "haupt", "principal", "principale", "hoofd"}},
    {"other", {"other", "weiteres", "weitere", "andere", "autre", "otro", "altro", "overig", "overige"}},
    {"assistant", {"assistant", "assistent", "assistente", "ayudante", "assistentin"}},
    {"work", {"business", "work", "office", "geschaftlich", "dienstlich", "buro", "bureau", "travail", "trabajo",
              "oficina", "ufficio", "uff", "lavoro", "werk", "zakelijk", "kantoor"}},
    {"home", {"home", "privat", "private", "domicile", "particular", "casa", "abitazione", "ab", "thuis", "prive"}},
    {"car", {"car", "auto", "voiture", "automovil", "coche"}},
    {"radio", {"radio"}},
    {"video", {"video"}},
    {"tty", {"tty", "tdd", "teletipo", "horbehinderte", "tekst"}},
    {"mobile", {"mobile", "mobil", "mobiel", "mobiele", "cell", "cellular", "cellulare", "cellphone", "movil",
                "portable", "handy", "gsm"}},
    {"fax", {"fax", "telefax", "telecopie"}},
    {"pager", {"pager", "piepser", "cercapersone", "localizador", "semafoon", "buscapersonas", "recepteur",
               "radiomessagerie"}},
    {"", {"isdn", "rnis", "rdsi", "callback", "ruckmeldung", "rappel", "richiamata", "terugbellen", "devolucion",
          "centralita"}},
};
// clang-format on
constexpr size_t kFirstKindOfNumber = 10;  // mobile, fax, pager and the numbers of their own

// Headers that are a telephone column in one word: Italian and Spanish Outlook.
struct Alone {
    std::string_view header, type;
};
constexpr Alone kAlone[] = {{"ufficio", "work"}, {"abitazione", "home"}, {"particular", "home"}, {"number", ""}};

// A header as it is matched: small letters without accents, punctuation as blanks, one blank
// between words.
std::string matchKey(std::string_view header) {
    std::string letters = lowerAscii(asciiLetters(header));
    std::string key;
    for (char c : letters) {
        bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (word)
            key += c;
        else if (!key.empty() && key.back() != ' ')
            key += ' ';
    }
    if (!key.empty() && key.back() == ' ') key.pop_back();
    return key;
}

std::vector<std::string> wordsOf(const std::string& key) {
    std::vector<std::string> words;
    for (size_t start = 0; start < key.size();) {
        size_t blank = key.find(' ', start);
        if (blank == std::string::npos) blank = key.size();
        words.push_back(key.substr(start, blank - start));
        start = blank + 1;
    }
    return words;
}

// The row of kTypeWords a word belongs to, -1 for none.
int typeRow(std::string_view word) {
    for (size_t row = 0; row < std::size(kTypeWords); ++row)
        for (std::string_view w : kTypeWords[row].words)
            if (!w.empty() && w == word) return static_cast<int>(row);
    return -1;
}

// "Mobiltelefon", "Autotelefoon", "Radiotéléphone": a type word joined to a phone word.
bool splitCompound(std::string& word) {
    for (std::string_view phone : {"telefon", "telefoon", "telephone", "telefono"}) {
        if (word.size() > phone.size() && word.ends_with(phone)) {
            word.resize(word.size() - phone.size());
            return true;
        }
    }
    return false;
}

// A telephone column from the words of its header; role none when it is none.
CsvColumn numberColumn(const std::string& key) {
    for (const Alone& a : kAlone) {
        if (key == a.header) return {CsvRole::number, std::string(a.type)};
        bool second = key.size() == a.header.size() + 2 && key.starts_with(a.header) && key[a.header.size()] == ' ' &&
                      key.back() >= '2' && key.back() <= '9';  // "Ufficio 2"
        if (second) return {CsvRole::number, std::string(a.type) + (a.type.empty() ? "" : " ") + key.back()};
    }
    bool phone = false;
    std::array<bool, std::size(kTypeWords)> rows{};
    std::string digits;
    for (std::string word : wordsOf(key)) {
        if (word.size() == 1 && word[0] >= '2' && word[0] <= '9') digits = word;
        bool compound = splitCompound(word);
        phone = phone || compound;
        for (std::string_view w : kPhoneWords) phone = phone || word == w;
        int row = typeRow(word);
        if (row < 0) continue;
        rows[static_cast<size_t>(row)] = true;
        phone = phone || static_cast<size_t>(row) >= kFirstKindOfNumber;
    }
    if (!phone) return {};
    std::string type;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row] || kTypeWords[row].type.empty()) continue;
        type += (type.empty() ? "" : " ") + std::string(kTypeWords[row].type);
    }
    if (!digits.empty()) type += (type.empty() ? "" : " ") + digits;
    return {CsvRole::number, type};
}

}  // namespace

CsvColumn csvColumnOf(std::string_view header) {
    std::string key = matchKey(header);
    for (const Names& n : kNameColumns)
        for (std::string_view h : n.headers)
            if (!h.empty() && key == h) return {n.role, ""};
    // Google: "Phone 1 - Value" and its "Phone 1 - Label" (or "- Type").
    std::vector<std::string> words = wordsOf(key);
    if (words.size() == 3 && words[0] == "phone" && words[1].find_first_not_of("0123456789") == std::string::npos) {
        if (words[2] == "value") return {CsvRole::number, "slot " + words[1]};
        if (words[2] == "label" || words[2] == "type") return {CsvRole::label, "slot " + words[1]};
    }
    return numberColumn(key);
}

}  // namespace vp
