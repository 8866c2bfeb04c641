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
};

}  // namespace vp
