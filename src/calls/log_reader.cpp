#include "calls/log_reader.h"

#include <array>
#include <cstdio>

#include "platform/text.h"

namespace vp {
namespace {

constexpr std::string_view kNumberLabel = "Telephone number:";
constexpr std::string_view kIncomingName = "Incoming call";
constexpr std::string_view kMissedNote = "Not answered here";
constexpr size_t kNameWidth = 36;
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view withoutBlanks(std::string_view s) { return trimmedView(s, " \t"); }

// The log shows every zero of its date, time and length as the letter O.
int digitOf(char c) { return c == 'O' ? 0 : c >= '0' && c <= '9' ? c - '0' : -1; }

// A number of `fewest` to `most` digits making up the whole text.
std::optional<int> digits(std::string_view text, size_t fewest, size_t most) {
    if (text.size() < fewest || text.size() > most) return std::nullopt;
    int value = 0;
    for (char c : text) {
        int d = digitOf(c);
        if (d < 0) return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

struct Clock {
    int hours = 0, minutes = 0, seconds = 0;
};

// "h:mm:ss" with up to `hourDigits` hour digits; minutes and seconds below 60.
std::optional<Clock> clockOf(std::string_view text, size_t hourDigits) {
    size_t first = text.find(':'), second = text.rfind(':');
    if (first == std::string_view::npos || first == second) return std::nullopt;
    auto h = digits(text.substr(0, first), 1, hourDigits);
    auto m = digits(text.substr(first + 1, second - first - 1), 2, 2);
    auto s = digits(text.substr(second + 1), 2, 2);
    if (!h || !m || !s || *m > 59 || *s > 59) return std::nullopt;
    return Clock{*h, *m, *s};
}

int monthOf(std::string_view name) {
    if (name.size() != 3) return 0;
    const std::string low = lowerAscii(name);
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (kMonths[i] == low) return static_cast<int>(i) + 1;
    return 0;
}

struct Word {
    std::string_view text;
    size_t at;
};

std::vector<Word> wordsOf(std::string_view line) {
    std::vector<Word> words;
    for (size_t at = line.find_first_not_of(' '); at != std::string_view::npos; at = line.find_first_not_of(' ', at)) {
        size_t end = line.find(' ', at);
        words.push_back({line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at), at});
        if (end == std::string_view::npos) break;
        at = end;
    }
    return words;
}

// Columns 1-41: the name padded to 36 and five blanks, or its first 36 characters and
// "  >  " when it was longer.
void takeName(std::string_view columns, CallRecord& r) {
    r.nameCut = columns.size() >= 39 && columns[38] == '>' && columns.substr(kNameWidth, 2) == "  ";
    if (r.nameCut) columns = columns.substr(0, kNameWidth);
    r.name = withoutTrailingBlanks(columns);
}

// The start time: "h:mm:ss am" as the log writes it, or "hh:mm:ss" on the 24-hour clock.
bool takeStart(const Clock& c, std::string_view half, CallRecord& r) {
    r.minute = c.minutes;
    r.second = c.seconds;
    if (half.empty()) {
        r.hour = c.hours;
        return c.hours <= 23;
    }
    if (c.hours < 1 || c.hours > 12) return false;
    r.hour = c.hours % 12 + (half == "pm" || half == "PM" ? 12 : 0);
    return true;
}

bool isHalfOfDay(std::string_view w) { return w == "am" || w == "pm" || w == "AM" || w == "PM"; }

bool isHeader(std::string_view line) {
    std::vector<Word> w = wordsOf(line);
    return w.size() == 4 && w[0].text == "Name" && w[1].text == "Date" && w[2].text == "Time" && w[3].text == "Length";
}

// The double rule under the header (code page 437's "═"), or a plain one.
bool isRule(std::string_view line) {
    std::string_view t = withoutBlanks(line);
    return t.size() >= 10 && (t.find_first_not_of('\xCD') == std::string_view::npos ||
                              t.find_first_not_of('=') == std::string_view::npos);
}

bool isNote(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

std::optional<std::string> numberOn(std::string_view line) {
    std::string_view t = withoutBlanks(line);
    if (!isNote(line) || !t.starts_with(kNumberLabel)) return std::nullopt;
    return std::string(withoutBlanks(t.substr(kNumberLabel.size())));
}

void settleKind(CallRecord& r) {
    r.kind = r.name == kIncomingName ? CallRecord::Kind::incoming : CallRecord::Kind::dialed;
    for (const std::string& note : r.notes)
        if (note.starts_with(kMissedNote)) r.kind = CallRecord::Kind::missed;
}

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

}  // namespace

std::string isoDate(long long start) {
    long long day = start / 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld", day / 10000, day / 100 % 100, day % 100);
    return text;
}

std::string isoTime(long long start) {
    long long t = start % 1000000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", t / 10000, t / 100 % 100, t % 100);
    return text;
}

std::string lengthText(long seconds) {
    return (seconds / 3600 < 10 ? "0" : "") + std::to_string(seconds / 3600) + ":" +
           twoDigits(static_cast<int>(seconds / 60 % 60)) + ":" + twoDigits(static_cast<int>(seconds % 60));
}

const char* kindName(CallRecord::Kind kind) {
    switch (kind) {
        case CallRecord::Kind::incoming: return "incoming";
        case CallRecord::Kind::missed: return "missed";
        case CallRecord::Kind::dialed: break;
    }
    return "dialed";
}

// Read from the right, where the columns are fixed: length, start time, date, and what
// stands before the date is the name.
std::optional<CallRecord> parseCallLine(std::string_view line) {
    std::vector<Word> w = wordsOf(line);
    if (w.size() < 5) return std::nullopt;
    size_t i = w.size() - 1;
    auto length = clockOf(w[i].text, 4);
    if (!length) return std::nullopt;
    std::string_view half;
    if (isHalfOfDay(w[i - 1].text)) half = w[--i].text;
    if (i < 4) return std::nullopt;
    auto start = clockOf(w[i - 1].text, 2);
    auto year = digits(w[i - 2].text, 4, 4);
    std::string_view dayWord = w[i - 3].text;
    if (!dayWord.ends_with(',')) return std::nullopt;
    int day = digits(dayWord.substr(0, dayWord.size() - 1), 1, 2).value_or(0);
    int month = monthOf(w[i - 4].text);
    if (!start || !year || day < 1 || day > 31 || month == 0) return std::nullopt;

    CallRecord r;
    if (!takeStart(*start, half, r)) return std::nullopt;
    r.year = *year;
    r.month = month;
    r.day = day;
    r.seconds = (length->hours * 60L + length->minutes) * 60 + length->seconds;
    takeName(line.substr(0, w[i - 4].at), r);
    return r;
}

const std::string* LogReader::peek() {
    if (!held_) {
        if (!lines_.next(line_)) return nullptr;
        ++lineNumber_;
        held_ = true;
    }
    return &line_;
}

bool LogReader::next(CallRecord& record) {
    for (;;) {
        const std::string* line = peek();
        if (!line) return false;
        consume();
        if (isBlank(*line) || isHeader(*line) || isRule(*line)) continue;
        if (std::optional<CallRecord> call = parseCallLine(*line)) {
            record = std::move(*call);
            break;
        }
        skipped_(lineNumber_);
    }
    if (const std::string* line = peek()) {
        if (std::optional<std::string> number = numberOn(*line)) {
            record.number = std::move(*number);
            consume();
        }
    }
    readNotes(record);
    settleKind(record);
    return true;
}

// Note lines are indented; an empty one is written as blanks (or lost by an editor that
// trims lines), so blank lines count as notes only when a note follows them. After a
// blank line, a call line starts the next record.
void LogReader::readNotes(CallRecord& record) {
    record.notes.clear();
    int blanks = 0;
    for (const std::string* line; (line = peek());) {
        if (isBlank(*line)) {
            ++blanks;
        } else if (!isNote(*line) || (blanks > 0 && parseCallLine(*line))) {
            return;
        } else {
            record.notes.insert(record.notes.end(), static_cast<size_t>(blanks), std::string());
            record.notes.emplace_back(withoutBlanks(*line));
            blanks = 0;
        }
        consume();
    }
}

}  // namespace vp
