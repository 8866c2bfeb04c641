#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "lists/list_state.h"
#include "lists/phone_list.h"
#include "platform/files.h"

namespace vp {

// The list file on disk is the truth: another program (a second vp, an import, an editor)
// may have changed it since it was read. A save then makes its change again on what the
// file holds now, under a lock of the file, so that neither program loses the other's work.

// Whether a change could be made on a list; `nothing` for a save that changes no entry.
enum class ChangeFit { made, nothing, entryGone, listFull };

// How a save ended.
enum class SaveOutcome {
    saved,      // the file was the one read: the list with the change is on disk
    merged,     // another program had changed the file: the change was made on that and saved
    readAgain,  // the file had changed and this save changed no entry: the list is the file's now
    entryGone,  // the file had changed and no longer holds the change's entry: nothing saved
    listFull,   // the file had changed and has no room left for the entry: nothing saved
};

// What the info line tells after a save that found the file changed; empty after a plain one.
std::string saveNotice(SaveOutcome outcome);

// A change the user made to one entry, found again by its name and number, not its place.
struct ListChange {
    enum class Kind { none, add, edit, remove, countCall } kind = Kind::none;  // none: the list saved as it is
    int index = 0;     // the entry's place in the list as read (edit, remove, countCall)
    std::string name;  // its name and number there
    std::string number;
    PhoneEntry entry;  // add: the new entry; edit: the new name, description and number

    static ListChange added(PhoneEntry entry);
    static ListChange edited(const PhoneList& list, int index, PhoneEntry changed);
    static ListChange removed(const PhoneList& list, int index);
    static ListChange callCounted(const PhoneList& list, int index);  // one more call, never past 32767
};

ChangeFit makeChange(PhoneList& list, const ListChange& change);

// Where the entry stands in `list`: `index` while that one still holds the name and number,
// otherwise the first that does; 0 when none does.
int placeOf(const PhoneList& list, int index, std::string_view name, std::string_view number);

// Where entry `index` of `before` stands in `after`, the list read anew: the same name and
// number, as many of its twins before it; 0 when it is gone.
int movedTo(const PhoneList& before, int index, const PhoneList& after);

// The list file read anew; an empty list for a missing one. Throws what cut the read short
// (std::bad_alloc for exhausted memory).
std::unique_ptr<PhoneList> readListAgain(Files& files, std::string_view fileName);

// Saves `changed`, the list as read with a change already made on it, under the list file's
// lock. When the file is no longer the one read, it is read again, `again` makes the change
// on that, and that is saved where the change fits. Either way `changed` then holds what the
// file holds. A failure throws with `changed` as it was.
SaveOutcome saveChangedList(Files& files, std::string_view fileName, PhoneList& changed,
                            const std::function<ChangeFit(PhoneList&)>& again);

// Makes the change on `list` and saves it so. After a save that found the file changed the
// marks and the highlight stay on their entries and the info line's notice is left in
// `state`. A failure throws with `list` as it was.
SaveOutcome saveListChange(Files& files, PhoneList& list, ListState& state, const ListChange& change);

// The marks and the highlight stay on their entries, wherever the list read anew holds them.
void followEntries(const PhoneList& before, const PhoneList& after, ListState& state);

}  // namespace vp
