#pragma once

namespace vp::ui {

// What ended an edit (EDITFLDS, INPTBOX), a button row (BUTTONS) or a pick (PICKLIST). An
// end is a type of its own, never a key code: ESC ends with 27, as its key code is, but the
// two do not compare.
enum class End : int {
    none = 0,  // nothing ended it: the fields or the pick were only shown
    f1 = 1,    // F1..F10 as 1..10 (functionKey)
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    pgUp = 11,
    pgDn = 12,
    enter = 13,    // also an auto-advance field filled up, while it is edited
    backTab = 14,  // Shift-Tab, or Left at the start of the text
    tab = 15,      // Tab, or Right at the end of the text
    up = 16,
    ctrlHome = 17,
    ctrlEnd = 18,
    down = 19,
    filledUp = 20,  // an auto-advance field that ends the editing filled up
    esc = 27,
    // A pick in form mode ("X") ends on these too.
    home = 30,
    end = 35,
    ins = 40,
    del = 45,
    marked = 50,
    unmarked = 55,
    outsideClick = 200,
    watched = 201,  // the pick's watcher asked for the screen (PICKWATCH)
};

constexpr End functionKey(int n) { return static_cast<End>(n); }  // F1..F10
// 1..10 for an end by a function key, 0 for any other.
constexpr int functionKeyNumber(End e) { return e >= End::f1 && e <= End::f10 ? static_cast<int>(e) : 0; }
// The number an end is known by (the kit's tests and its fuzzers speak in them).
constexpr int code(End e) { return static_cast<int>(e); }

}  // namespace vp::ui
