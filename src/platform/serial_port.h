#pragma once
#include <string>
#include <string_view>

namespace vp {

// The modem's serial line. Every failure (missing device, device in use, a device that
// went away) throws Failure.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // portName is "COMn:speed", as the dialer forms it from the configuration.
    virtual void open(std::string_view portName) = 0;
    virtual bool isOpen() const = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual int waiting() = 0;            // received bytes not yet read
    virtual std::string readAll() = 0;    // every waiting byte, "" when none
    virtual void close() = 0;             // never throws; closing a closed port is fine

    // The device the last open went to (or tried), for the user.
    virtual std::string deviceName() const = 0;
    // Why the port failed last, as the device path and a reason for the user ("" when it
    // has not failed since it was last opened); closing keeps it.
    virtual std::string problem() const = 0;
};

}  // namespace vp
