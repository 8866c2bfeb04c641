#pragma once
#include <string>
#include <string_view>

#include "core/program.h"

namespace vp {

struct ListRead;

// Start-up and the restart sequence: each returns the next control point.
Point startUp(Program& p, std::string_view commandLine);
Point restart(Program& p);
Point reloadList(Program& p);
Point loadList(Program& p);
Point enterMainScreen(Program& p);
Point exitProgram(Program& p);

// Removes what saves and sorts cut short left behind and no running program holds: the
// temporaries of a save and the sort's scratch file. Never fails.
void removeLeftovers(Files& files);

// The shaded backdrop with the banner on rows 2-7.
void drawBackdrop(Program& p);

// The trap once the list file was read: a failure in its first entry, or a read the disk
// refused, ends on the directory problem screen, a short entry further on on the memory
// problem screen; a whole read goes on to the main screen.
Point trapAfterReading(const ListRead& read);

// Builds the sample list in place of a missing or empty one; returns the trap that holds
// until the main screen takes over.
Point useDefaultList(PhoneList& list, std::string& dialMarks);

}  // namespace vp
