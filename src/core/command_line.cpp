#include "core/command_line.h"

#include "platform/text.h"

namespace vp {

CommandLine parseCommandLine(std::string_view text) {
    std::string name = upperAscii(trimmedView(text));

    CommandLine result;
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        result.noHangup = name.substr(slash) == "/H";
        name = withoutTrailingBlanks(name.substr(0, slash));
    }
    if (name.empty()) name = "vp";
    if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    if (name.size() > 8) name.resize(8);
    name = withoutTrailingBlanks(name);
    // An extension alone (".lst") would make hidden files named ".lst" and ".log".
    result.listName = name.empty() ? "vp" : name;
    return result;
}

}  // namespace vp
