#pragma once
#include <string>
#include <string_view>

namespace vp {

struct CommandLine {
    std::string listName;   // currentListName: 1-8 characters, "vp" by default
    bool noHangup = false;  // the "/H" switch
};

// The command tail as the program receives it: upper-cased, switch split off, the
// extension dropped, cut to eight characters.
CommandLine parseCommandLine(std::string_view text);

}  // namespace vp
