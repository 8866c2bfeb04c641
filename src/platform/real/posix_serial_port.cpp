#include "platform/real/posix_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/failure.h"

namespace vp {
namespace {

constexpr int kWriteStallMs = 5000;  // no progress this long on a write: the line is stuck

struct Speed {
    int baud;
    speed_t code;
};
constexpr Speed kSpeeds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool speedCode(int baud, speed_t& code) {
    for (const Speed& s : kSpeeds)
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    return false;
}

// Reads a positive decimal number from text at pos; -1 when there is none.
long number(std::string_view text, size_t& pos) {
    long n = -1;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && n < 100000000)
        n = (n < 0 ? 0 : n * 10) + (text[pos++] - '0');
    return n;
}

// "COMn:speed" -> n and speed; false when the text has another form.
bool parsePortName(std::string_view portName, int& port, int& speed) {
    if (portName.size() < 5) return false;
    for (size_t i = 0; i < 3; ++i)
        if ((portName[i] | 0x20) != "com"[i]) return false;
    size_t pos = 3;
    long n = number(portName, pos);
    if (n < 1 || n > 99 || pos >= portName.size() || portName[pos++] != ':') return false;
    long s = number(portName, pos);
    if (s < 0 || pos != portName.size()) return false;
    port = static_cast<int>(n);
    speed = static_cast<int>(s);
    return true;
}

std::string lockName(const std::string& lockDir, const std::string& device) {
    char real[4096];
    std::string path = realpath(device.c_str(), real) ? real : device;
    size_t slash = path.rfind('/');
    return lockDir + "/LCK.." + path.substr(slash == std::string::npos ? 0 : slash + 1);
}

// The PID in a UUCP lock file, 0 when it cannot be read: ten digits and a newline, or
// the old binary form, the PID as 4 bytes in the machine's order.
long lockOwner(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buf[32] = {};
    ssize_t n = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    if (n <= 0) return 0;
    bool text = true;
    for (ssize_t i = 0; i < n; ++i)
        text = text && (buf[i] == ' ' || buf[i] == '\n' || (buf[i] >= '0' && buf[i] <= '9'));
    if (!text && n == 4) {
        std::int32_t pid = 0;
        std::memcpy(&pid, buf, sizeof pid);
        return pid;
    }
    return std::strtol(buf, nullptr, 10);
}

// The device as the user should see it: a COMn link with where it leads.
std::string shownName(const std::string& device) {
    char target[4096];
    ssize_t n = readlink(device.c_str(), target, sizeof target - 1);
    if (n <= 0) return device;
    return device + " -> " + std::string(target, static_cast<size_t>(n));
}

// What the user can do about a device that cannot be opened.
std::string openReason(int err) {
    switch (err) {
        case ENOENT:
        case ENXIO:
        case ENODEV:
        case ENOTDIR: return "not found";
        case EIO: return "not found (no serial port behind the device)";
        case EACCES:
        case EPERM: return "permission refused: add yourself to group dialout, log in again";
        case EBUSY: return "in use (held by another program)";
        default: return std::strerror(err);
    }
}

// The largest process id the system hands out.
long largestPid() {
    long largest = 4194304;  // the kernel's own limit
    if (FILE* f = std::fopen("/proc/sys/kernel/pid_max", "r")) {
        long n = 0;
        if (std::fscanf(f, "%ld", &n) == 1 && n > 0) largest = n;
        std::fclose(f);
    }
    return largest;
}

// A lock is stale when no process holds that id: none can beyond the range of ids, and
// one holding our own id is ours, left from an open that never closed.
bool isStale(long pid) {
    if (pid <= 0 || pid > largestPid() || pid == static_cast<long>(getpid())) return true;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::string PosixSerialPort::devicePath(int port) const {
    if (!namedDevice_.empty()) return namedDevice_;
    std::string name = "COM" + std::to_string(port);
    if (auto found = files_.find(name)) return files_.path(*found);
    return "/dev/ttyS" + std::to_string(port - 1);
}

std::string PosixSerialPort::unansweredNote() const {
    if (fallbackPort_ == 0) return "";
    return "no COM" + std::to_string(fallbackPort_) + " link here; /dev/ttyS" + std::to_string(fallbackPort_ - 1) +
           " is not a modem";
}

void PosixSerialPort::fail(const std::string& what, int err) {
    close();
    if (problem_.empty()) problem_ = device_ + ": " + what;
    throw Failure(what, err);
}

void PosixSerialPort::refuse(const std::string& reason, int err) {
    // The system's port without a serial chip behind it: most likely no COMn link was made.
    problem_ = err == EIO && fallbackPort_ != 0 ? unansweredNote() : device_ + ": " + reason;
    fail(reason, err);
}

void PosixSerialPort::lost(const std::string& what, int err) {
    problem_ = device_ + ": " + what;
    throw Failure(what, err);
}

void PosixSerialPort::open(std::string_view portName) {
    if (beforeBlocking_) beforeBlocking_();
    close();
    int port = 0, speed = 0;
    if (!parsePortName(portName, port, speed)) {
        device_ = std::string(portName);
        problem_ = device_ + ": not a serial port name";
        throw Failure("bad serial port " + std::string(portName), EINVAL);
    }
    std::string device = devicePath(port);
    device_ = shownName(device);
    problem_.clear();
    fallbackPort_ = device.starts_with("/dev/ttyS") && namedDevice_.empty() ? port : 0;
    fd_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) refuse(openReason(errno), errno);
    if (!isatty(fd_)) refuse("not a serial device", ENOTTY);
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) refuse(openReason(EBUSY), EBUSY);
    lock(device);
    owned_ = true;
    configure(speed);
}

// A UUCP lock file as the other programs of the field expect, where the lock
// directory lets us write; flock alone otherwise.
void PosixSerialPort::lock(const std::string& device) {
    if (access(lockDir_.c_str(), W_OK) != 0) return;
    std::string file = lockName(lockDir_, device);
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char buf[16];
            int n = std::snprintf(buf, sizeof buf, "%10d\n", static_cast<int>(getpid()));
            bool ok = ::write(fd, buf, static_cast<size_t>(n)) == n;
            ::close(fd);
            if (!ok) {
                ::unlink(file.c_str());
                return;
            }
            lockFile_ = file;
            return;
        }
        if (errno != EEXIST) return;
        long owner = lockOwner(file);
        if (!isStale(owner)) refuse("in use (locked by process " + std::to_string(owner) + ")", EBUSY);
        // A stale lock we may not remove (root's, in a sticky directory) holds nobody back:
        // the flock keeps the line ours, as where the lock directory is not writable.
        if (::unlink(file.c_str()) != 0 && errno != ENOENT) return;
    }
    refuse(openReason(EBUSY), EBUSY);
}

void PosixSerialPort::configure(int speed) {
    speed_t code{};
    if (!speedCode(speed, code)) fail("unsupported speed " + std::to_string(speed), EINVAL);
    termios t{};
    if (tcgetattr(fd_, &t) != 0) refuse("cannot read the line settings", errno);
    cfmakeraw(&t);
    // cfmakeraw leaves these alone; a modem line wants 8N1 without flow control.
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 1;  // with O_NONBLOCK an empty read is EAGAIN and 0 is a hang-up
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, code);
    cfsetospeed(&t, code);
    if (tcsetattr(fd_, TCSANOW, &t) != 0) fail("cannot set the line", errno);
    // tcsetattr succeeds when any part applied: check the parts that matter.
    termios back{};
    if (tcgetattr(fd_, &back) != 0) fail("cannot read the line settings", errno);
    const tcflag_t cflags = CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL | CLOCAL | CREAD;
    const tcflag_t iflags = IXON | IXOFF | IXANY | ICRNL | INLCR | IGNCR | ISTRIP;
    const tcflag_t lflags = ICANON | ECHO | ISIG | IEXTEN;
    bool same = (back.c_cflag & cflags) == (t.c_cflag & cflags) && (back.c_iflag & iflags) == (t.c_iflag & iflags) &&
                (back.c_lflag & lflags) == (t.c_lflag & lflags) && (back.c_oflag & OPOST) == (t.c_oflag & OPOST) &&
                cfgetispeed(&back) == code && cfgetospeed(&back) == code;
    if (!same) fail("the line does not take speed " + std::to_string(speed) + " 8N1", EINVAL);
}

void PosixSerialPort::write(std::string_view bytes) {
    if (fd_ < 0) throw Failure("port not open", EBADF);
    if (beforeBlocking_) beforeBlocking_();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EIO || errno == ENXIO || errno == ENODEV)) lost("the device went away", errno);
        if (n < 0 && errno != EAGAIN) lost("writing failed (" + std::string(std::strerror(errno)) + ")", errno);
        pollfd p{fd_, POLLOUT, 0};
        int r = poll(&p, 1, kWriteStallMs);
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) lost("the line is stuck (no flow for 5 seconds)", ETIMEDOUT);
        if (r < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) lost("the device went away", EIO);
    }
}

int PosixSerialPort::waiting() {
    if (fd_ < 0) throw Failure("port not open", EBADF);
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0) lost("the device went away", errno);
    if (n > 0) return n;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) lost("the device went away", EIO);
    return 0;
}

std::string PosixSerialPort::readAll() {
    if (fd_ < 0) throw Failure("port not open", EBADF);
    std::string out;
    char buf[512];
    for (;;) {
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return out;
        lost("the device went away", n == 0 ? EIO : errno);
    }
}

// HUPCL drops DTR when the last descriptor of the line closes, however the program ends.
void PosixSerialPort::hangUpOnClose(bool on) noexcept {
    termios t{};
    if (fd_ < 0 || !owned_ || tcgetattr(fd_, &t) != 0) return;
    if (((t.c_cflag & HUPCL) != 0) == on) return;
    if (on)
        t.c_cflag |= HUPCL;
    else
        t.c_cflag &= ~HUPCL;
    tcsetattr(fd_, TCSANOW, &t);
}

void PosixSerialPort::setDialLive(bool live) {
    if (fd_ < 0) live = false;
    dialLive_ = live;
    hangUpOnClose(live);
}

void PosixSerialPort::close() noexcept {
    if (fd_ >= 0 && owned_) {
        // Drop unsent output so close cannot hang. Without a live dial DTR stays up, so a
        // voice call the handset took stays; with one, DTR drops and the modem hangs up.
        tcflush(fd_, TCOFLUSH);
        hangUpOnClose(dialLive_);
    }
    if (fd_ >= 0) ::close(fd_);  // releases the flock
    fd_ = -1;
    owned_ = false;
    dialLive_ = false;
    if (!lockFile_.empty()) {
        ::unlink(lockFile_.c_str());
        lockFile_.clear();
    }
    gone_ = false;
}

}  // namespace vp
