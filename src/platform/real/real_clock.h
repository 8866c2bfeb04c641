#pragma once
#include "platform/clock.h"

namespace vp {

class RealClock : public Clock {
public:
    LocalTime now() const override;
    double monotonicSeconds() const override;
};

}  // namespace vp
