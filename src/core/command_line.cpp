#include "core/command_line.h"

namespace vp {
namespace {

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

}  // namespace

CommandLine parseCommandLine(std::string_view text) {
    size_t start = text.find_first_not_of(' ');
    std::string name = trimRight(upperAscii(start == std::string_view::npos ? "" : text.substr(start)));

    CommandLine result;
    if (size_t slash = name.find('/'); slash != std::string::npos) {
        result.noHangup = name.substr(slash) == "/H";
        name = trimRight(name.substr(0, slash));
    }
    if (name.empty()) name = "vp";
    if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
    if (name.size() > 8) name.resize(8);
    name = trimRight(name);
    // An extension alone (".lst") would make hidden files named ".lst" and ".log".
    result.listName = name.empty() ? "vp" : name;
    return result;
}

}  // namespace vp
