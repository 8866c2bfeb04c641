#include "lists/list_file.h"

#include <string>

#include "config/decimal.h"
#include "platform/cp437.h"
#include "platform/failure.h"

namespace vp {
namespace {

constexpr size_t kNameWidth = 36;
constexpr size_t kTextWidth = 60;
constexpr size_t kFractionShown = 6;  // more would run off the info line

std::string fitted(std::string_view text, size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// A count as the file holds it: clamped into 16 bits, the text shown as read (a hand-edited
// fraction keeps its point and digits) while `calls` holds it rounded.
struct Count {
    std::int16_t calls = 0;
    std::string text;
};

Count readCount(std::string_view field) {
    Decimal d = parseDecimal(field);
    bool above = d.big || d.whole > 32767 || (d.whole == 32767 && d.hasFraction());
    if (!d.negative && above) return {32767, countText(32767)};
    bool below = d.big || d.whole > 32768 || (d.whole == 32768 && d.hasFraction());
    if (d.negative && below) return {-32768, countText(-32768)};

    Count c;
    roundToInt16(d, c.calls);  // fits: the value lies within the range now
    std::string fraction = d.fraction.substr(0, kFractionShown);
    fraction.erase(fraction.find_last_not_of('0') + 1);  // npos + 1 is 0: all of it
    if (fraction.empty() && d.whole == 0) return {c.calls, countText(0)};
    c.text = (d.negative ? '-' : ' ') + std::to_string(d.whole);
    if (!fraction.empty()) c.text += "." + fraction;
    return c;
}

void needLine(LineReader& file, std::string& line) {
    if (!file.next(line)) throw Failure("list file ends inside an entry");
}

// The lines after the 300th entry, as they are; a failure here ends on the memory screen
// rather than leave a list that the next save would cut short.
void keepTheRest(LineReader& file, PhoneList& list, Point& trap) {
    trap = Point::memoryProblem;
    std::string line;
    while (file.next(line)) list.keptLines.push_back(line);
}

}  // namespace

std::string withoutTrailingBlanks(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string countText(int calls) { return (calls < 0 ? '-' : ' ') + std::to_string(calls < 0 ? -calls : calls); }

std::string displayLine(std::string_view description, std::string_view countText) {
    static const std::string separator = cp437(" │ Calls:");
    return fitted(description, kTextWidth) + separator + std::string(countText);
}

PhoneEntry entryFromLines(std::string_view first, std::string_view description, std::string_view number) {
    Count count = readCount(first.size() > kNameWidth ? first.substr(kNameWidth) : std::string_view());
    PhoneEntry e;
    e.name = withoutTrailingBlanks(first.substr(0, kNameWidth));
    e.description = displayLine(description, count.text);
    e.number = withoutTrailingBlanks(number);
    e.calls = count.calls;
    return e;
}

std::vector<PhoneEntry> keptEntries(const PhoneList& list) {
    std::vector<PhoneEntry> entries;
    const std::vector<std::string>& lines = list.keptLines;
    for (size_t i = 0; i + 2 < lines.size(); i += 3) entries.push_back(entryFromLines(lines[i], lines[i + 1], lines[i + 2]));
    return entries;
}

void readList(LineReader& file, PhoneList& list, Point& trap) {
    trap = Point::directoryProblem;
    list.entryCount = 0;
    list.keptLines.clear();
    std::string first, description, number;
    while (list.entryCount < MAX_ENTRIES) {
        if (!file.next(first)) {
            trap = Point::enterMainScreen;
            return;
        }
        needLine(file, description);
        needLine(file, number);
        list.entry(list.entryCount + 1) = entryFromLines(first, description, number);
        if (++list.entryCount == 1) trap = Point::memoryProblem;
    }
    keepTheRest(file, list, trap);
    trap = Point::enterMainScreen;
}

std::string entryFileLines(const PhoneEntry& e) {
    return fitted(e.name, kNameWidth) + countText(e.calls) + "\r\n" + fitted(e.description, kTextWidth) + "\r\n" +
           fitted(e.number, kTextWidth) + "\r\n";
}

std::string keptFileLines(const PhoneList& list) {
    std::string out;
    for (const std::string& line : list.keptLines) out += line + "\r\n";
    return out;
}

void writeList(Files& files, std::string_view fileName, const PhoneList& list) {
    std::string bytes;
    for (int i = 1; i <= list.entryCount; ++i) bytes += entryFileLines(list.entry(i));
    bytes += keptFileLines(list);
    // Written whole to a temporary and renamed over: a failure leaves the old list intact.
    files.replace(fileName, bytes);
}

void makeDefaultList(PhoneList& list, std::string& dialMarks, Point& trap) {
    dialMarks.clear();
    PhoneEntry& e = list.entry(1);
    e.name = fitted("Tamrel Works", kNameWidth);
    e.description = displayLine("1 Sample Street   Anytown, ST 00000-0000", countText(0));
    e.number = "555-555-0100";
    e.calls = 0;
    list.entryCount = 1;
    list.keptLines.clear();
    trap = Point::directoryProblem;
}

}  // namespace vp
