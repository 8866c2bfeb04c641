#include "flow/trap_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vp {
namespace {

TEST(TrapScopeTest, TheTrapBeforeComesBackWhenTheBlockEnds) {
    Point trap = Point::enterMainScreen;
    {
        TrapScope saving(trap, Point::directoryProblem);
        EXPECT_EQ(trap, Point::directoryProblem);
        {
            TrapScope inner(trap, Point::diskFullProblem);
            EXPECT_EQ(trap, Point::diskFullProblem);
        }
        EXPECT_EQ(trap, Point::directoryProblem);
        trap = Point::notAllowedProblem;  // assigned within the block: still the block's
    }
    EXPECT_EQ(trap, Point::enterMainScreen);
}

// The loop catches a failure after the stack has unwound: the trap it finds is the one of
// the block the failure left, inner blocks' included.
TEST(TrapScopeTest, AFailureLeavingTheBlockKeepsItsTrap) {
    Point trap = Point::enterMainScreen;
    try {
        TrapScope saving(trap, Point::directoryProblem);
        TrapScope inner(trap, Point::memoryProblem);
        throw std::runtime_error("the disk went away");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(trap, Point::memoryProblem);
    }
}

// A block that runs while another failure unwinds (a destructor's) still gives its trap back.
TEST(TrapScopeTest, ABlockRunDuringUnwindingRestoresItsTrap) {
    struct Cleanup {
        Point& trap;
        ~Cleanup() { TrapScope closing(trap, Point::restart); }
    };
    Point trap = Point::modemProblem;
    try {
        Cleanup cleanup{trap};
        throw std::runtime_error("the port went away");
    } catch (const std::runtime_error&) {
        EXPECT_EQ(trap, Point::modemProblem);
    }
}

}  // namespace
}  // namespace vp
