#include "lists/list_file.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/decimal.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vp {
namespace {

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

// The lines after the 300th entry, as they are, so that the next save does not cut the file
// short; `entry` follows the entry of the file they belong to.
void keepTheRest(LineReader& file, PhoneList& list, int& entry) {
    std::string line;
    for (;;) {
        entry = MAX_ENTRIES + 1 + static_cast<int>(list.keptLines.size() / 3);
        if (!file.next(line)) break;
        list.keptLines.push_back(line);
    }
    // Empty lines after the last whole entry (an editor's habit) are no entry: kept, they
    // would turn into a short entry the reader refuses once a removal moves them up.
    std::vector<std::string>& kept = list.keptLines;
    while (kept.size() % 3 != 0 && kept.back().empty()) kept.pop_back();
}

// The entries one by one into the list; `entry` follows the one being read.
ListFault readEntries(LineReader& file, PhoneList& list, int& entry) {
    std::string first, description, number;
    for (entry = 1; list.entryCount < MAX_ENTRIES; ++entry) {
        if (!file.next(first)) return ListFault::none;
        if (!file.next(description) || !file.next(number)) return ListFault::shortEntry;
        list.entry(entry) = entryFromLines(first, description, number);
        list.entryCount = entry;
    }
    keepTheRest(file, list, entry);
    return ListFault::none;
}

}  // namespace

std::string countText(int calls) { return (calls < 0 ? '-' : ' ') + std::to_string(calls < 0 ? -calls : calls); }

std::string displayLine(std::string_view description, std::string_view countText) {
    static const std::string separator = cp437(" │ Calls:");
    return fitted(description, kEntryTextWidth) + separator + std::string(countText);
}

PhoneEntry entryFromLines(std::string_view first, std::string_view description, std::string_view number) {
    Count count = readCount(first.size() > kEntryNameWidth ? first.substr(kEntryNameWidth) : std::string_view());
    PhoneEntry e;
    e.name = withoutTrailingBlanks(first.substr(0, kEntryNameWidth));
    e.description = displayLine(description, count.text);
    e.number = withoutTrailingBlanks(number);
    e.calls = count.calls;
    return e;
}

std::vector<PhoneEntry> keptEntries(const PhoneList& list) {
    std::vector<PhoneEntry> entries;
    const std::vector<std::string>& lines = list.keptLines;
    for (size_t i = 0; i + 2 < lines.size(); i += 3)
        entries.push_back(entryFromLines(lines[i], lines[i + 1], lines[i + 2]));
    return entries;
}

ListRead readList(LineReader& file, PhoneList& list) {
    list.entryCount = 0;
    list.keptLines.clear();
    ListRead read;
    try {
        // Taken before the lines: a change made while they are read shows at the next save.
        list.source = file.stamp();
        read.fault = readEntries(file, list, read.entry);
        if (read.fault == ListFault::shortEntry) read.message = "list file ends inside an entry";
    } catch (const Failure& f) {
        read.fault = ListFault::readFailed;
        read.error = f.error;
        read.message = f.what();
    } catch (const std::bad_alloc& e) {
        read.fault = ListFault::noMemory;
        read.message = e.what();
    }
    if (!read.failed()) read.entry = 0;
    return read;
}

void throwReadFailure(const ListRead& read) {
    if (read.fault == ListFault::noMemory) throw std::bad_alloc();
    if (!read.failed()) throw std::logic_error("the list was read whole");
    throw Failure(read.message, read.error);
}

std::string entryFileLines(const PhoneEntry& e) {
    return fitted(e.name, kEntryNameWidth) + countText(e.calls) + "\r\n" + fitted(e.description, kEntryTextWidth) +
           "\r\n" + fitted(e.number, kEntryTextWidth) + "\r\n";
}

std::string keptFileLines(const PhoneList& list) {
    std::string out;
    for (const std::string& line : list.keptLines) out += line + "\r\n";
    return out;
}

std::string listFileText(const PhoneList& list) {
    std::string bytes;
    for (int i = 1; i <= list.entryCount; ++i) bytes += entryFileLines(list.entry(i));
    return bytes + keptFileLines(list);
}

FileStamp writeList(Files& files, std::string_view fileName, const PhoneList& list) {
    // Written whole to a temporary and renamed over: a failure leaves the old list intact.
    return files.replace(fileName, listFileText(list));
}

void makeDefaultList(PhoneList& list, std::string& dialMarks) {
    dialMarks.clear();
    PhoneEntry& e = list.entry(1);
    e.name = fitted("Tamrel Works", kEntryNameWidth);
    e.description = displayLine("1 Sample Street   Anytown, ST 00000-0000", countText(0));
    e.number = "555-555-0100";
    e.calls = 0;
    list.entryCount = 1;
    list.keptLines.clear();
}

}  // namespace vp
