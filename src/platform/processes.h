#pragma once
#include <string>

namespace vp {

// Runs the configured file viewer: never through a shell, one argument, waits for it.
class Processes {
public:
    virtual ~Processes() = default;
    // Returns the program's exit status; throws Failure when it cannot be started.
    virtual int run(const std::string& program, const std::string& argument) = 0;
};

}  // namespace vp
