#pragma once
#include <string>
#include <string_view>

#include "lists/phone_list.h"

namespace vp {

// What `vp --dial WHAT` finds in the list.
struct DialMatch {
    enum Kind {
        oneEntry,        // dial `entry`
        severalEntries,  // `count` names start with WHAT; `entry` is the first of them
        numberOnly,      // a number in no entry: dial `number` by hand
        nothing,         // no entry, and no number either
    } kind = nothing;
    int entry = 0;  // 1-based
    int count = 0;
    std::string number;  // cleaned, as the list's number field holds it
};

// WHAT as the command line gives it (UTF-8): a tel: URI, a number or a name. A name is the
// entry named so (case ignored), else the only entry whose name starts with it; a number,
// and a name matching none, the entry whose number has the same digits; a number found in
// no entry is dialed by hand.
DialMatch matchDialTarget(const PhoneList& list, std::string_view what);

}  // namespace vp
