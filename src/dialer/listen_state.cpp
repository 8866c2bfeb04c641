/*
 * Forms a caller's display name, adding the list's name in brackets if present.
 */
#include "dialer/listen_state.h"

namespace vp {

std::string CallerShown::shownName() const {
    if (name.empty()) return "Unknown caller";
    return listName.empty() ? name : name + " [" + listName + "]";
}

}  // namespace vp
