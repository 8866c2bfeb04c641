#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace vp::test {

// Thrown by idle() when virtual time runs far past the last scripted event: the program
// is waiting for input the test never gives. Scenario tests use it to stop a run.
struct OutOfScript {};

// Cells in memory, keys and mouse actions delivered at scripted virtual times.
class TestConsole : public Console {
public:
    TestConsole() : Console(25) {}

    void pressAt(double time, int key) { schedule({time, key, {}, false}); }
    void typeAt(double time, const std::string& cp437Text);
    void mouseAt(double time, int row, int col, bool leftDown) {
        schedule({time, 0, MouseState{row, col, leftDown}, true});
    }
    // Wheel notches: negative up, positive down. As on a terminal, notches no loop takes
    // in the pass they arrive are gone.
    void wheelAt(double time, int notches) { schedule({time, 0, {}, false, notches}); }
    void deliverDue(double now);
    double lastScriptTime() const { return last_; }
    bool scriptDone() const { return script_.empty() && keys_.empty(); }

    int readKey() override;
    void flushKeys() override { keys_.clear(); }
    int takeWheel() override {
        int notches = wheel_;
        wheel_ = 0;
        return notches;
    }
    bool mouseReset() override { return hasMouse; }
    MouseState mouse() const override { return mouse_; }
    void placeMouse(int row, int col) override {
        mouse_.row = row;
        mouse_.col = col;
    }
    void beep() override { ++beeps; }
    void tone(int hertz, int ms) override { tones.emplace_back(hertz, ms); }
    void present() override { ++presents; }
    void suspend() override { ++suspends; }
    void resume() override { ++resumes; }
    void close(bool keepScreen) override {
        closed = true;
        keptScreen = keepScreen;
    }

    // Readers for assertions: text as UTF-8, attributes, and the whole screen.
    std::string text(int row, int col = 1, int length = columns) const;
    bool showsText(const std::string& utf8) const;  // on any row
    std::uint8_t attr(int row, int col) const { return at(row, col).attr; }
    std::string dump() const;

    bool hasMouse = true;
    int beeps = 0;
    std::vector<std::pair<int, int>> tones;
    int presents = 0, suspends = 0, resumes = 0;
    bool closed = false, keptScreen = false;

private:
    struct Event {
        double time;
        int key;
        MouseState mouse;
        bool isMouse;
        int wheel = 0;
    };
    void schedule(const Event& e) {
        script_.push_back(e);
        last_ = std::max(last_, e.time);
    }
    std::deque<Event> script_;  // kept in time order by deliverDue's scan
    std::deque<int> keys_;
    MouseState mouse_{};
    int wheel_ = 0;
    double last_ = 0;
};

class VirtualClock : public Clock {
public:
    explicit VirtualClock(LocalTime start = LocalTime{2026, 7, 1, 10, 0, 0, 0}) : start_(start) {}
    LocalTime now() const override;
    double monotonicSeconds() const override { return elapsed_; }
    void advance(double seconds) { elapsed_ += seconds; }
    void setStart(LocalTime start) { start_ = start; }

private:
    LocalTime start_;
    double elapsed_ = 0;
};

// Records what was written and hands out replies queued by the test (or by a modem
// simulator installed through `responder`).
class TestSerialPort : public SerialPort {
public:
    void open(std::string_view portName) override;
    bool isOpen() const override { return open_; }
    void write(std::string_view bytes) override;
    int waiting() override;
    std::string readAll() override;
    void close() override;
    bool dialLive() const override { return dialLive_; }
    void setDialLive(bool live) override { dialLive_ = live && open_; }
    std::string deviceName() const override { return device; }
    std::string problem() const override { return problem_; }
    std::string unansweredNote() const override { return unanswered; }

    void replyAt(double time, std::string bytes) { scripted_.push_back({time, std::move(bytes)}); }
    void deliverDue(double now);

    bool failOpen = false;                  // a missing or busy device
    bool vanished = false;                  // the device went away: every operation fails
    std::string openedAs;                   // the "COMn:speed" text of the last open
    std::string device = "/dev/ttyS0";      // what the port names as its device
    std::string openProblem = "not found";  // the reason a failing open gives
    std::string received;                   // every byte the program sent
    int opens = 0;
    int dtrDrops = 0;        // closes while a dial was live: the modem hung up by DTR
    std::string unanswered;  // what the port says when its device answers nothing
    // Called with each write; may queue replies (the Hayes simulator hooks in here).
    std::function<void(std::string_view, TestSerialPort&)> responder;
    // Called on every idle pass with the virtual time; may queue replies that came due.
    std::function<void(double, TestSerialPort&)> ticker;
    void queueReply(std::string bytes) { pending_ += bytes; }

private:
    [[noreturn]] void gone();
    bool open_ = false;
    bool dialLive_ = false;
    std::string problem_;
    std::string pending_;
    std::deque<std::pair<double, std::string>> scripted_;
};

class TestProcesses : public Processes {
public:
    int run(const std::string& program, const std::string& argument) override;
    std::vector<std::pair<std::string, std::string>> runs;
    int exitStatus = 0;
    bool failStart = false;
};

// A temporary directory that is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

class TestPlatform : public Platform {
public:
    TestPlatform();
    Console& console() override { return console_; }
    Clock& clock() override { return clock_; }
    SerialPort& serial() override { return serial_; }
    Files& files() override { return files_; }
    Processes& processes() override { return processes_; }
    void idle() override;

    TestConsole& screen() { return console_; }
    VirtualClock& vclock() { return clock_; }
    TestSerialPort& port() { return serial_; }
    TestProcesses& procs() { return processes_; }
    const TempDir& dir() const { return dir_; }
    double now() const { return clock_.monotonicSeconds(); }

    // The first idle() at or after `time` throws Terminated{sig}, as the real one does.
    void signalAt(double time, int sig) {
        signalAt_ = time;
        signal_ = sig;
    }

    double step = 0.01;       // virtual seconds an idle pass takes
    double patience = 600.0;  // virtual seconds past the last event before OutOfScript
    long idles = 0;
    // The moment the last idle() was asked to wake by (wakeBy), infinity when none; the
    // virtual clock still moves by `step` a pass.
    double lastWakeDeadline = 0;

private:
    double signalAt_ = -1;
    int signal_ = 0;
    TempDir dir_;
    TestConsole console_;
    VirtualClock clock_;
    TestSerialPort serial_;
    TestProcesses processes_;
    Files files_;
};

}  // namespace vp::test
