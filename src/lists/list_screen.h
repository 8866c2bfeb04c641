#pragma once
#include <string>

#include "flow/screen.h"
#include "lists/list_state.h"
#include "lists/phone_list.h"

namespace vp {

// What the list screens work with: the list in memory and where the user is in it.
struct ListScreen : Screen {
    PhoneList& list;
    ListState& state;

    std::string listFileName() const { return state.listFileName(); }
};

}  // namespace vp
