#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/serial_port.h"

namespace vp {

// The modem line through termios. "COMn" is a file of that name (any case) in the
// program's directory, normally a symlink to the real device, else /dev/ttyS(n-1).
// UUCP lock files go to lockDir: the system's, unless a test gives its own.
class PosixSerialPort : public SerialPort {
public:
    static constexpr const char* kSystemLockDir = "/var/lock";

    explicit PosixSerialPort(const Files& files, std::string lockDir = kSystemLockDir)
        : files_(files), lockDir_(std::move(lockDir)) {}
    ~PosixSerialPort() override { close(); }
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    void open(std::string_view portName) override;
    bool isOpen() const override { return fd_ >= 0; }
    void write(std::string_view bytes) override;
    int waiting() override;
    std::string readAll() override;
    void close() noexcept override;
    bool dialLive() const override { return dialLive_; }
    void setDialLive(bool live) override;
    std::string deviceName() const override { return device_; }
    std::string problem() const override { return problem_; }
    std::string unansweredNote() const override;

    // The device the user named (--modem): used whatever port the configuration gives.
    void useDevice(std::string path) { namedDevice_ = std::move(path); }

    // For idle(): the descriptor to poll, -1 when closed or known to be gone.
    int pollFd() const { return gone_ ? -1 : fd_; }
    void markGone() { gone_ = true; }

    // Runs before opening the line and before each write, which can wait on the device.
    void beforeBlocking(std::function<void()> hook) { beforeBlocking_ = std::move(hook); }

    // Device path for a "COMn" number: the device the user named, else the file of that
    // name in the directory, else /dev/ttyS(n-1).
    std::string devicePath(int port) const;

private:
    void configure(int speed);
    void hangUpOnClose(bool on) noexcept;
    void lock(const std::string& device);
    [[noreturn]] void fail(const std::string& what, int err);
    [[noreturn]] void refuse(const std::string& reason, int err);  // open refused: nothing held
    [[noreturn]] void lost(const std::string& what, int err);      // the open port failed

    const Files& files_;
    const std::string lockDir_;
    int fd_ = -1;
    bool gone_ = false;
    bool owned_ = false;  // both locks held: the line's settings and output are ours to touch
    bool dialLive_ = false;
    int fallbackPort_ = 0;  // the COMn that, without a link of that name, became /dev/ttyS(n-1)
    std::string namedDevice_;
    std::string lockFile_;
    std::string device_;
    std::string problem_;
    std::function<void()> beforeBlocking_;
};

}  // namespace vp
