#pragma once
#include <string_view>

namespace vp {

// The key a click stands for, for terminals that keep some function keys for themselves.
// `row` is one screen row (80 CP437 bytes), `col` the 1-based column clicked. A key-help
// text in a frame ("F1=options", "ENTER=pick", "F5=narrow search", "ESC=Abort") gives its
// key; a row of the call options panel ("Redial:  No  F6") gives its function key. 0 when
// the click is on neither.
int keyForClick(std::string_view row, int col);

}  // namespace vp
