#pragma once
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/serial_port.h"

namespace vp {

// Hands out the operating-system services; the real one lives in platform/real/,
// the test one in tests/support/.
class Platform {
public:
    virtual ~Platform() = default;
    virtual Console& console() = 0;
    virtual Clock& clock() = 0;
    virtual SerialPort& serial() = 0;
    virtual Files& files() = 0;
    virtual Processes& processes() = 0;

    // Where read-only data files (title.dat) are looked for after the current directory.
    virtual std::vector<std::string> dataDirectories() const { return {}; }

    // Ends every pass of every polling loop: draws what changed, then waits briefly for a
    // key or a modem byte. Throws Terminated after SIGTERM, SIGHUP or SIGINT.
    virtual void idle() = 0;
};

}  // namespace vp
