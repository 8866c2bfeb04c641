#pragma once
// Readable names for the cases of parameterised tests, in place of /0, /1 and raw bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vp::test {

// A key as a case name shows it: "Enter", "F5", "Up", a printable character as itself.
std::string keyWord(int key);
// Keys one after another, a blank between.
std::string keysWord(const std::vector<int>& keys);

// Fit for a test name: letters and digits kept, every other run of bytes one "_", none at
// the ends; "none" for a text with no letter or digit.
std::string nameWord(std::string_view text);

// Names each case by the `describe` found beside its type, made fit for a test name. The
// same `describe` is what PrintTo shows for the case.
struct CaseName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return nameWord(describe(info.param));
    }
};

}  // namespace vp::test
