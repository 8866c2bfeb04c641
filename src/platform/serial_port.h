#pragma once
#include <string>
#include <string_view>

namespace vp {

// The speeds a modem line is offered at, slowest first.
inline constexpr int kLineSpeeds[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The modem's serial line. Every failure (missing device, device in use, a device that
// went away) throws Failure.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // portName is "COMn:speed", as the dialer forms it from the configuration.
    virtual void open(std::string_view portName) = 0;
    virtual bool isOpen() const = 0;
    virtual void write(std::string_view bytes) = 0;
    virtual int waiting() = 0;          // received bytes not yet read
    virtual std::string readAll() = 0;  // every waiting byte, "" when none
    // Never throws; closing a closed port is fine. Closing while a dial is live drops DTR.
    virtual void close() = 0;

    // A dial is live from the first dial command written until the hang-up that ends it,
    // or until the handset takes the call. While it is live the line hangs up (DTR drops)
    // when the port is closed, or when the program dies, even if no command gets through.
    virtual bool dialLive() const = 0;
    virtual void setDialLive(bool live) = 0;

    // The device the last open went to (or tried), for the user.
    virtual std::string deviceName() const = 0;
    // Why the port failed last, as the device path and a reason for the user ("" when it
    // has not failed since it was last opened); closing keeps it.
    virtual std::string problem() const = 0;
    // What to tell the user when the device answers nothing at all: "" when the user named
    // the device, a hint when it was only the system's first serial port by default.
    virtual std::string unansweredNote() const { return ""; }
};

}  // namespace vp
