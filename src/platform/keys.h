/*
 * Gives keys one integer code each, with characters and extended keys in separate ranges so that a
 * single int can carry either.
 */
#pragma once
#include <cstdint>

namespace vp::key {

// Key codes: 1-255 a CP437 character, extended keys scan code * 256.
constexpr int enter = 13;
constexpr int esc = 27;
constexpr int tab = 9;
constexpr int backspace = 8;
constexpr int ctrlE = 5;
constexpr int shiftTab = 3840;
constexpr int f1 = 15104;
// Neighbouring function keys lie 256 apart: f(10) is 15104 + 9 * 256 = 17408, the same as f10.
constexpr int f(int n) { return f1 + (n - 1) * 256; }  // F1..F10
constexpr int f10 = 17408;
constexpr int home = 18176;
constexpr int up = 18432;
constexpr int pgUp = 18688;
constexpr int left = 19200;
constexpr int right = 19712;
constexpr int end = 20224;
constexpr int down = 20480;
constexpr int pgDn = 20736;
constexpr int ins = 20992;
constexpr int del = 21248;
constexpr int ctrlEnd = 29952;
constexpr int ctrlHome = 30464;

}  // namespace vp::key
