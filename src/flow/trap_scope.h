#pragma once
#include <exception>

#include "flow/point.h"

namespace vp {

// The trap of a block: a failure inside it leads to `inForce`; when the block ends
// normally, the trap before it is in force again. A failure that leaves the block keeps
// the block's trap, since the loop reads the trap only once the stack has unwound.
//
//     TrapScope saving(p.trap, Point::directoryProblem);
//
// A trap meant to outlast its activity (the main screen's, a call's) is assigned instead.
class TrapScope {
public:
    TrapScope(Point& trap, Point inForce) : trap_(trap), before_(trap), failures_(std::uncaught_exceptions()) {
        trap_ = inForce;
    }
    ~TrapScope() {
        if (std::uncaught_exceptions() == failures_) trap_ = before_;
    }
    TrapScope(const TrapScope&) = delete;
    TrapScope& operator=(const TrapScope&) = delete;

private:
    Point& trap_;
    const Point before_;
    const int failures_;  // exceptions already in flight when the block began
};

}  // namespace vp
