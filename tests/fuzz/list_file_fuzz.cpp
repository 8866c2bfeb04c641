// Any bytes as a list file: the reader never crashes, hangs or writes, leads to a sane trap,
// and whatever it read survives a write and a second read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/restart.h"
#include "fuzz_dir.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace {

using namespace vp;
using fuzz::check;

// The trap is the one the list's loading chooses from what the reader tells.
bool read(Files& files, const char* name, PhoneList& list, Point& trap) {
    // When opening throws, trap keeps the caller's Point::end. That is neither of the traps
    // accepted for a failure, so a list file that does not open breaks the run and does not pass
    // as a refused input.
    std::unique_ptr<LineReader> file;
    try {
        file = files.openLines(name);
    } catch (const Failure&) {
        return false;
    }
    ListRead result = readList(*file, list);
    trap = trapAfterReading(result);
    return !result.failed();
}

std::string trimmed(std::string s) {
    // For an empty or all-blank string the search gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

void checkEntries(const PhoneList& list) {
    static const std::string separator = cp437(" │ Calls:");
    // Comes before the loop, which trusts the count as its bound for the 1-based entries.
    check(list.entryCount >= 0 && list.entryCount <= MAX_ENTRIES, "entry count");
    for (int i = 1; i <= list.entryCount; ++i) {
        const PhoneEntry& e = list.entry(i);
        check(e.name.size() <= 36 && e.name == trimmed(e.name), "name");
        // The display line is 60 characters of description, the 9-byte separator at 60 to 68, and
        // the count text from 69. The size test goes first because compare throws when 60 lies
        // past the end.
        check(e.description.size() > 69 && e.description.compare(60, 9, separator) == 0, "display line");
        check(e.number == trimmed(e.number), "number");
    }
}

void checkRoundTrip(Files& files, const PhoneList& first) {
    writeList(files, "again.lst", first);
    auto second = std::make_unique<PhoneList>();
    Point trap = Point::end;
    check(read(files, "again.lst", *second, trap), "a written list reads back");
    check(second->entryCount == first.entryCount, "count after round trip");
    for (int i = 1; i <= first.entryCount; ++i) {
        const PhoneEntry& a = first.entry(i);
        const PhoneEntry& b = second->entry(i);
        check(a.name == b.name, "name after round trip");
        check(a.description.compare(0, 60, b.description, 0, 60) == 0, "description after round trip");
        // Held against the number in a.calls, not against the text in a's own display line.
        check(b.description.substr(69) == countText(a.calls), "count text after round trip");
        check(a.calls == b.calls, "calls after round trip");
        // The number read back is expected cut to 60 characters and trimmed again: 59 digits, a
        // blank and more digits come back as the 59 digits.
        check(trimmed(a.number.substr(0, 60)) == b.number, "number after round trip");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::writeInput("vp.lst", data, size);
    Files files(fuzz::scratchDir());
    auto list = std::make_unique<PhoneList>();
    Point trap = Point::end;
    bool ok = read(files, "vp.lst", *list, trap);
    // Runs before the result is looked at, because entries kept from a failed read must be sound
    // too.
    checkEntries(*list);
    if (!ok) {
        // A failure with no entry read leads to directoryProblem, one after at least one entry to
        // memoryProblem.
        check(trap == (list->entryCount == 0 ? Point::directoryProblem : Point::memoryProblem), "failure trap");
        return 0;
    }
    check(trap == Point::enterMainScreen, "end trap");
    checkRoundTrip(files, *list);
    return 0;
}
