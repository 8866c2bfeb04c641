#pragma once
#include <optional>
#include <string>

namespace vp::e2e {

// A string capability of the xterm-256color terminfo entry; nothing when it has none.
// Kept apart because <term.h> defines macros (columns, lines, tab, bell) that clash.
std::optional<std::string> xtermCapability(const char* name);

}  // namespace vp::e2e
