/*
 * Applies one change to the phone list and saves it without losing what another program wrote to
 * the same file. saveListChange makes the change on a copy, and saveChangedList, under the file's
 * lock, writes that copy if the file still has the stamp it was read with. Otherwise the file is
 * read again, the same change is tried on the fresh list, and marks and cursor follow their
 * entries to their new places. Entries are recognised by name and number together, since their
 * positions can shift.
 */
#include "lists/list_save.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include "lists/list_file.h"
#include "platform/failure.h"

namespace vp {
namespace {

// Stands in dialMarks at position i for entry i + 1.
constexpr char kMark = 16;
constexpr int kMaxCalls = 32767;

// The note and the call count are left out, so an entry changed only in those is still found.
bool holds(const PhoneEntry& e, std::string_view name, std::string_view number) {
    return e.name == name && e.number == number;
}

ListChange aboutEntry(ListChange::Kind kind, const PhoneList& list, int index) {
    ListChange c;
    c.kind = kind;
    c.index = index;
    c.name = list.entry(index).name;
    c.number = list.entry(index).number;
    return c;
}

// Closes the gap: removing 2 of 4 moves 3 to 2 and 4 to 3, then blanks slot 4. The blanking uses
// the old count, so it comes before the decrement.
void removeAt(PhoneList& list, int at) {
    for (int i = at; i < list.entryCount; ++i) list.entry(i) = std::move(list.entry(i + 1));
    list.entry(list.entryCount) = PhoneEntry{};
    --list.entryCount;
}

// The marks' string with only blanks left is no marks at all.
std::string withoutEmptyMarks(std::string marks) {
    return marks.find(kMark) == std::string::npos ? std::string() : marks;
}

}  // namespace

std::string saveNotice(SaveOutcome outcome) {
    switch (outcome) {
        case SaveOutcome::saved:
        case SaveOutcome::readAgain: return {};
        case SaveOutcome::merged: return " The list changed on disk; your change was added to it.";
        case SaveOutcome::entryGone: return " The list changed on disk; your change was not saved: its entry is gone.";
        case SaveOutcome::listFull: return " The list changed on disk; your change was not saved: the list is full.";
    }
    return {};
}

ListChange ListChange::added(PhoneEntry entry) {
    ListChange c;
    c.kind = Kind::add;
    c.entry = std::move(entry);
    return c;
}

ListChange ListChange::edited(const PhoneList& list, int index, PhoneEntry changed) {
    ListChange c = aboutEntry(Kind::edit, list, index);
    c.entry = std::move(changed);
    return c;
}

ListChange ListChange::removed(const PhoneList& list, int index) { return aboutEntry(Kind::remove, list, index); }

ListChange ListChange::callCounted(const PhoneList& list, int index) {
    return aboutEntry(Kind::countCall, list, index);
}

// The index is tried first because two entries may share name and number, and the search from the
// top would pick the first of them. Returns 0 when none fits.
int placeOf(const PhoneList& list, int index, std::string_view name, std::string_view number) {
    if (index >= 1 && index <= list.entryCount && holds(list.entry(index), name, number)) return index;
    for (int i = 1; i <= list.entryCount; ++i)
        if (holds(list.entry(i), name, number)) return i;
    return 0;
}

ChangeFit makeChange(PhoneList& list, const ListChange& change) {
    using Kind = ListChange::Kind;
    if (change.kind == Kind::none) return ChangeFit::nothing;
    if (change.kind == Kind::add) {
        if (list.full()) return ChangeFit::listFull;
        // Copied, not moved: saveListChange may make the same change a second time on the list
        // read again.
        list.entry(++list.entryCount) = change.entry;
        return ChangeFit::made;
    }
    int at = placeOf(list, change.index, change.name, change.number);
    if (at == 0) return ChangeFit::entryGone;
    PhoneEntry& e = list.entry(at);
    switch (change.kind) {
        case Kind::edit:
            // The count stays the file's: another program may have counted a call meanwhile.
            e.name = change.entry.name;
            e.description = displayLine(change.entry.descriptionText(), countText(e.calls));
            e.number = change.entry.number;
            break;
        case Kind::remove: removeAt(list, at); break;
        case Kind::countCall:
            // Counting stops at 32767, the most 16 bits hold. The display line carries the count
            // too, so it is rebuilt with it.
            if (e.calls < kMaxCalls) e.calls = static_cast<std::int16_t>(e.calls + 1);
            e.description = displayLine(e.descriptionText(), countText(e.calls));
            break;
        case Kind::none:
        case Kind::add: break;
    }
    return ChangeFit::made;
}

// Entries with the same name and number are told apart by their order: with twins at 2 and 5,
// index 5 has one twin before it, so the second match in `after` is taken. Too few matches give 0.
int movedTo(const PhoneList& before, int index, const PhoneList& after) {
    if (index < 1 || index > before.entryCount) return 0;
    const PhoneEntry& e = before.entry(index);
    int twinsBefore = 0;
    for (int i = 1; i < index; ++i) twinsBefore += holds(before.entry(i), e.name, e.number);
    for (int i = 1; i <= after.entryCount; ++i)
        if (holds(after.entry(i), e.name, e.number) && twinsBefore-- == 0) return i;
    return 0;
}

std::unique_ptr<PhoneList> readListAgain(Files& files, std::string_view fileName) {
    auto list = std::make_unique<PhoneList>();
    std::unique_ptr<LineReader> reader;
    try {
        reader = files.openLines(fileName);
    } catch (const Failure& f) {
        if (f.error == ENOENT) return list;  // gone: an empty list, from no file
        throw;
    }
    // readList reports a failure instead of throwing it; a list read in part must not go on to be
    // written over the file.
    ListRead read = readList(*reader, *list);
    if (read.failed()) throwReadFailure(read);
    return list;
}

SaveOutcome saveChangedList(Files& files, std::string_view fileName, PhoneList& changed,
                            const std::function<ChangeFit(PhoneList&)>& again) {
    // Taken before the stamp is compared and held until the function returns, so that check and
    // write belong together.
    FileLock lock = files.lockForSaving(fileName);
    if (files.stamp(fileName) == changed.source) {
        changed.source = writeList(files, fileName, changed);
        return SaveOutcome::saved;
    }
    std::unique_ptr<PhoneList> now = readListAgain(files, fileName);
    ChangeFit fit = again(*now);
    // Written only when the change was made; otherwise the list read again is still handed back
    // through `changed`.
    if (fit == ChangeFit::made) now->source = writeList(files, fileName, *now);
    changed = std::move(*now);
    switch (fit) {
        case ChangeFit::made: return SaveOutcome::merged;
        case ChangeFit::nothing: return SaveOutcome::readAgain;
        case ChangeFit::entryGone: return SaveOutcome::entryGone;
        case ChangeFit::listFull: break;
    }
    return SaveOutcome::listFull;
}

SaveOutcome saveListChange(Files& files, PhoneList& list, ListState& state, const ListChange& change) {
    auto changed = std::make_unique<PhoneList>(list);
    ChangeFit fit = makeChange(*changed, change);
    if (fit == ChangeFit::entryGone) return SaveOutcome::entryGone;  // not the list read: nothing to save
    if (fit == ChangeFit::listFull) return SaveOutcome::listFull;
    ListState followed = state;
    auto again = [&](PhoneList& now) {
        ChangeFit madeAgain = makeChange(now, change);
        followEntries(*changed, now, followed);  // `changed` is still this program's own list here
        return madeAgain;
    };
    SaveOutcome outcome = saveChangedList(files, state.listFileName(), *changed, again);
    if (outcome != SaveOutcome::saved) {
        state = followed;
        state.saveNotice = saveNotice(outcome);
    }
    // Assigned last: if the save throws, the caller's list and state are still as before.
    list = std::move(*changed);
    return outcome;
}

// A mark whose entry is gone is dropped, and with none left the string becomes empty.
void followEntries(const PhoneList& before, const PhoneList& after, ListState& state) {
    if (state.dialMarks.find(kMark) != std::string::npos) {
        std::string marks(static_cast<size_t>(after.entryCount), ' ');
        for (size_t i = 0; i < state.dialMarks.size(); ++i)
            if (state.dialMarks[i] == kMark)
                if (int at = movedTo(before, static_cast<int>(i) + 1, after))
                    marks[static_cast<size_t>(at - 1)] = kMark;
        state.dialMarks = withoutEmptyMarks(std::move(marks));
    }
    if (int at = movedTo(before, state.listCursor, after)) state.listCursor = at;
}

}  // namespace vp
