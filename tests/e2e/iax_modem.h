#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace vp::e2e {

// Debian's iaxmodem, a real AT command interpreter, on a pty of its own made from a
// configuration file in the test's directory; with no IAX2 server it stays silent after
// a dial command, with one (an IaxPeer's port on loopback) its calls reach that peer.
// Between it and the program sits a relay on a second pty, linked as COM1, that records
// both directions.
class IaxModem {
public:
    explicit IaxModem(const std::string& workDir, int serverPort = 0);
    ~IaxModem();
    IaxModem(const IaxModem&) = delete;
    IaxModem& operator=(const IaxModem&) = delete;

    // The modem's own UDP port on loopback, where calls to it go.
    int port() const { return port_; }

    // Empty when the modem is up; otherwise why it could not be started here.
    const std::string& unavailable() const { return unavailable_; }
    // The reason is the machine's (not installed, no root), not a fault of the modem's start.
    bool cannotRunHere() const { return cannotRunHere_; }

    // Sends a command line straight to the modem (before the program runs) and returns
    // what came back within `ms` milliseconds.
    std::string command(const std::string& line, int ms = 500);
    // Starts the relay and links COM1 in the directory to it.
    bool linkAsCom1();

    // Every byte in each direction since the relay started, and both merged with
    // ">" (to the modem) and "<" (from it) before each run.
    std::string sent() const;
    std::string received() const;
    std::string exchange() const;

private:
    void relay();
    bool openModemTty();

    std::string dir_;
    std::string unavailable_;
    bool cannotRunHere_ = false;
    int pid_ = -1;
    int port_ = 0;
    int modemFd_ = -1;
    int master_ = -1;
    std::thread relay_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::string sent_, received_, exchange_;
};

}  // namespace vp::e2e
