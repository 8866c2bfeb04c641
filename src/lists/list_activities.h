#pragma once
#include "lists/list_screen.h"

namespace vp {

// The options-menu activities that change the list or the list in use. Each returns the
// control point to go to next.
Point addEntry(ListScreen p);
Point editEntry(ListScreen p);
Point removeEntries(ListScreen p);
Point sortList(ListScreen p);
Point loadListFile(ListScreen p);
Point makeListFile(ListScreen p);

}  // namespace vp
