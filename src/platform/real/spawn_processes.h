#pragma once
#include <string>

#include "platform/console.h"
#include "platform/processes.h"

namespace vp {

// Starts the viewer directly (no shell) with the terminal handed over while it runs.
class SpawnProcesses : public Processes {
public:
    explicit SpawnProcesses(Console& console) : console_(console) {}
    int run(const std::string& program, const std::string& argument) override;

private:
    Console& console_;
};

}  // namespace vp
