/*
 * Stands in for the console, clock, serial port, processes and file directory, all driven by
 * virtual time. A test scripts events first; time then moves only when the program calls idle(),
 * which advances the clock and hands the new time to the console and the port. Keys and serial
 * bytes that have come due wait in queues until the program reads them. A run can end from inside
 * idle() by an exception, for a scripted signal or a script that has run dry.
 */
#include "test_platform.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace vp::test {

void TestConsole::typeAt(double time, const std::string& cp437Text) {
    // Taken as unsigned so that CP437 codes above 127 become positive keys, not negative ones.
    for (unsigned char c : cp437Text) pressAt(time, c);
}

void TestConsole::deliverDue(double now) {
    // Stable: events at the same time arrive in the order they were scripted.
    std::stable_sort(script_.begin(), script_.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    // Notches left over from the previous pass are dropped; those due in this pass add up.
    wheel_ = 0;
    while (!script_.empty() && script_.front().time <= now) {
        const Event& e = script_.front();
        if (e.isMouse)
            mouse_ = e.mouse;
        else if (e.wheel != 0)
            wheel_ += e.wheel;
        else
            keys_.push_back(e.key);
        script_.pop_front();
    }
}

int TestConsole::readKey() {
    if (keys_.empty()) return 0;
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

std::string TestConsole::text(int row, int col, int length) const {
    std::string bytes;
    for (int c = col; c < col + length && c <= columns; ++c) bytes += static_cast<char>(at(row, c).ch);
    return utf8FromCp437(bytes);
}

bool TestConsole::showsText(const std::string& utf8) const {
    for (int row = 1; row <= rows(); ++row)
        if (text(row).find(utf8) != std::string::npos) return true;
    return false;
}

std::string TestConsole::dump() const {
    std::ostringstream out;
    out << "     ";
    // Every tenth column shows its tens digit, so column 20 is marked '2'. The five blanks before
    // match the width of the "%2d | " row prefix.
    for (int c = 1; c <= columns; ++c) out << (c % 10 == 0 ? static_cast<char>('0' + (c / 10) % 10) : ' ');
    out << "\n";
    for (int r = 1; r <= rows(); ++r) {
        char num[16];
        std::snprintf(num, sizeof num, "%2d | ", r);
        out << num << text(r) << "\n";
    }
    return out.str();
}

LocalTime VirtualClock::now() const {
    // Rounded to the nearest millisecond and counted from midnight of the start day. Starting at
    // 23:59:59 with 2 seconds elapsed gives 86401000 ms: one day to carry, and 00:00:01.
    long totalMs = static_cast<long>(elapsed_ * 1000.0 + 0.5) + start_.millisecond +
                   1000L * (start_.second + 60L * (start_.minute + 60L * start_.hour));
    long days = totalMs / 86400000L;
    long ms = totalMs % 86400000L;
    LocalTime t = start_;
    t.hour = static_cast<int>(ms / 3600000L);
    t.minute = static_cast<int>(ms / 60000L % 60);
    t.second = static_cast<int>(ms / 1000L % 60);
    t.millisecond = static_cast<int>(ms % 1000);
    static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (long d = 0; d < days; ++d) {
        bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
        int inMonth = monthDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
        if (++t.day > inMonth) {
            t.day = 1;
            if (++t.month > 12) {
                t.month = 1;
                ++t.year;
            }
        }
    }
    return t;
}

void TestSerialPort::open(std::string_view portName) {
    problem_.clear();
    if (failOpen || vanished) {
        // Set before the throw so that problem() can explain the failure to whoever catches it.
        problem_ = device + ": " + openProblem;
        throw Failure("cannot open serial device", ENOENT);
    }
    open_ = true;
    openedAs = std::string(portName);
    ++opens;
}

void TestSerialPort::close() {
    if (open_ && dialLive_) ++dtrDrops;
    open_ = false;
    // Cleared so that a second close does not count another DTR drop.
    dialLive_ = false;
}

void TestSerialPort::write(std::string_view bytes) {
    if (!open_) throw Failure("port not open", EBADF);
    if (vanished) gone();
    received += bytes;
    if (responder) responder(bytes, *this);
}

int TestSerialPort::waiting() {
    if (!open_) throw Failure("port not open", EBADF);
    if (vanished) gone();
    return static_cast<int>(pending_.size());
}

std::string TestSerialPort::readAll() {
    if (!open_) throw Failure("port not open", EBADF);
    if (vanished) gone();
    return std::exchange(pending_, std::string());
}

void TestSerialPort::gone() {
    problem_ = device + ": the device went away";
    throw Failure("device gone", EIO);
}

void TestSerialPort::deliverDue(double now) {
    // Only the front is looked at and nothing sorts this queue, so replyAt must be called in time
    // order; a later entry in front holds back those behind it.
    while (!scripted_.empty() && scripted_.front().first <= now) {
        if (open_) pending_ += scripted_.front().second;  // bytes sent to a closed port are lost
        scripted_.pop_front();
    }
    if (ticker) ticker(now, *this);
}

int TestProcesses::run(const std::string& program, const std::string& argument) {
    // Recorded before the failure check, so a start that fails is still listed.
    runs.emplace_back(program, argument);
    if (failStart) throw Failure("cannot start " + program, ENOENT);
    return exitStatus;
}

TempDir::TempDir() {
    char templ[] = "/tmp/vp-test-XXXXXX";
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed;
    // FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(
        path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(path_ + "/" + name, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream f(path_ + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TempDir::exists(const std::string& name) const { return ::access((path_ + "/" + name).c_str(), F_OK) == 0; }

// Relies on dir_ being declared before files_, since members are built in that order.
TestPlatform::TestPlatform() : files_(dir_.path()) {}

void TestPlatform::idle() {
    ++idles;
    files_.forgetNames();
    lastWakeDeadline = takeWakeDeadline();
    console_.present();
    // Time moves before delivery, so an event due at the new time arrives in this same pass.
    clock_.advance(step);
    console_.deliverDue(now());
    serial_.deliverDue(now());
    if (signal_ != 0 && now() >= signalAt_) {
        // Cleared as it is taken, so one signalAt() throws only once and the program can go on
        // idling while it shuts down.
        int sig = std::exchange(signal_, 0);
        signalAt_ = now();  // the time the program takes to end counts from here
        throw Terminated{sig};
    }
    // With the last key at 5 s and the default patience, the run stops just after 605 s. Unread
    // keys or a pending signal hold this off; scripted serial replies do not.
    double lastEvent = std::max(console_.lastScriptTime(), signalAt_);
    if (console_.scriptDone() && signal_ == 0 && now() > lastEvent + patience) throw OutOfScript{};
}

}  // namespace vp::test
