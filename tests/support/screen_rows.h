#pragma once
// A fixed part of the screen stated as it looks: rows of text, one under the other.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

#include "test_platform.h"

namespace vp::test {

// The screen shows `rows` (UTF-8) from row `top` down, each from column `left` over as many
// cells as it has characters. On a failure: the first row that differs, what it holds, and
// the whole screen.
::testing::AssertionResult showsRows(const TestConsole& screen, int top, int left,
                                     std::initializer_list<std::string_view> rows);

}  // namespace vp::test
