/*
 * Turns the text given for dialing into a list entry or a bare number. Names are tried first, and
 * text that matches none is then read as a number; a tel: URI skips the names. A number got either
 * way is looked for among the entries by its digits.
 */
#include "lists/dial_match.h"

#include <optional>

#include "lists/list_file.h"
#include "lists/tel_uri.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "ui/pick_list.h"

namespace vp {
namespace {

// The name as the main screen shows it: the "@" that marks a hot letter left out.
std::string shownName(std::string_view name) {
    std::string shown = withoutTrailingBlanks(name);
    if (size_t at = ui::hotMarkAt(shown); at != std::string::npos) shown.erase(at, 1);
    return shown;
}

DialMatch byName(const PhoneList& list, std::string_view name) {
    DialMatch found;
    for (int i = 1; i <= list.entryCount; ++i) {
        std::string shown = shownName(list.entry(i).name);
        // An exact name wins over prefix matches already counted: with "Ann Lee" at 1 and "Ann" at
        // 2, "ann" gives entry 2.
        if (equalsIgnoringCase(shown, name)) return {DialMatch::oneEntry, i, 1, {}};
        if (startsWithIgnoringCase(shown, name) && found.count++ == 0) found.entry = i;
    }
    if (found.count == 1) found.kind = DialMatch::oneEntry;
    if (found.count > 1) found.kind = DialMatch::severalEntries;
    return found;
}

int byDigits(const PhoneList& list, const std::string& digits) {
    for (int i = 1; i <= list.entryCount; ++i)
        if (numberDigits(list.entry(i).number) == digits) return i;
    return 0;
}

}  // namespace

DialMatch matchDialTarget(const PhoneList& list, std::string_view what) {
    std::string text = trimmed(cp437ForDisplay(what));
    std::optional<std::string> number;
    if (isTelUri(text)) {
        number = telUriNumber(text);
    } else if (!text.empty()) {
        DialMatch named = byName(list, text);
        // Several prefix matches return here too, so such text is not read as a number.
        if (named.kind != DialMatch::nothing) return named;
        number = writtenNumber(text);
    }
    if (!number) return {};
    if (int entry = byDigits(list, numberDigits(*number)); entry != 0) return {DialMatch::oneEntry, entry, 1, {}};
    return {DialMatch::numberOnly, 0, 0, *number};
}

}  // namespace vp
