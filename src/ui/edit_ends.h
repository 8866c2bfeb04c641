#pragma once

namespace vp::ui {

// What ended an edit (EDITFLDS, INPTBOX) or a pick (PICKLIST): the codes the kit hands
// back. Inside the field editor they are the states a key leaves the field with.
namespace ends {
constexpr int fKey(int n) { return n; }  // F1..F10 as 1..10
constexpr int f1 = 1;
constexpr int pgUp = 11;
constexpr int pgDn = 12;
constexpr int enter = 13;     // also an auto-advance field filled up, while it is edited
constexpr int backTab = 14;   // Shift-Tab, or Left at the start of the text
constexpr int tab = 15;       // Tab, or Right at the end of the text
constexpr int up = 16;
constexpr int ctrlHome = 17;
constexpr int ctrlEnd = 18;
constexpr int down = 19;
constexpr int filledUp = 20;  // an auto-advance field that ends the editing filled up
constexpr int esc = 27;
constexpr int outsideClick = 200;
constexpr int watched = 201;  // the pick's watcher asked for the screen (PICKWATCH)
// A pick in form mode ("X") ends on these too.
constexpr int home = 30;
constexpr int end = 35;
constexpr int ins = 40;
constexpr int del = 45;
constexpr int marked = 50;
constexpr int unmarked = 55;
}  // namespace ends

}  // namespace vp::ui
