/*
 * Loads the xterm-256color entry once, on the first call, and turns both of tigetstr's failure
 * values, null and (char*)-1, into an empty optional.
 */
#include "terminfo.h"

#include <curses.h>
#include <term.h>

namespace vp::e2e {

std::optional<std::string> xtermCapability(const char* name) {
    static const bool loaded = [] {
        int err = 0;
        return setupterm("xterm-256color", -1, &err) == OK;
    }();
    if (!loaded) return std::nullopt;
    const char* value = tigetstr(name);
    if (!value || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    return std::string(value);
}

}  // namespace vp::e2e
