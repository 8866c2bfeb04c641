#pragma once
#include <string>

namespace vp {

// Where the user is in the list in use; survives between activities.
struct ListState {
    std::string currentListName = "vp";
    int currentEntry = 1;
    int listCursor = 0;
    int editEntry = 1;
    int savedEntry = 1;
    std::string dialMarks;
    int mainBarRow = 1;
    int menuBarRow = 1;      // shared by the options menu, the removal list and the sort menu
    int sharedOffset = 1;    // horizontal offset shared by every pick list
    std::string searchText;  // the narrow search's text, kept for the whole run
    std::string saveNotice;  // said once on the next pick list's info line (a list changed on disk)

    std::string listFileName() const { return currentListName + ".lst"; }
    std::string logFileName() const { return currentListName + ".log"; }
};

}  // namespace vp
