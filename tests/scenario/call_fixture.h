#pragma once
// A whole call on the test platform: the configuration and list on disk, the Hayes
// simulator behind the port, every write recorded with its virtual time, and checks
// that run at given virtual times while the program is running.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "form_script.h"
#include "hayes_adapter.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "scenario.h"

namespace vp::test {

// Lines of vp.cnf, 1-based.
namespace cnf {
constexpr int comPort = 1, baudRate = 2, dialMode = 4, pauseSeconds = 5, modemInit = 6, hangup = 7, ignoreDigits = 8,
              macroA = 9, redialPause = 19, creditCardNumber = 20, creditCardPrefix = 21, dialPrefix = 22,
              keypadTones = 23, creditCard = 24, prefix = 25, redial = 26, notes = 27;
}

struct CallTest : ::testing::Test {
    std::optional<hayes::HayesModem> modem;  // outlives the scenario below
    Scenario sc;
    hayes::Options modemOptions;
    std::vector<std::string> config = configLines();
    std::string list = listEntry("Ann Archer", "Accountant", "555-0101") + listEntry("Bob Baker", "", "555-0102");
    std::vector<std::pair<double, std::string>> writes;
    double vanishAt = -1;
    bool withModem = true;

    void set(int line, const std::string& value) { config[static_cast<size_t>(line - 1)] = value; }
    void option(int line, bool on) { set(line, on ? " 1 " : " 0 "); }
    void outcome(const std::string& number, hayes::Outcome o) { modemOptions.outcomes[number] = o; }
    void press(double time, int key) { sc.screen().pressAt(time, key); }
    void type(double time, const std::string& text) {
        for (unsigned char c : text) press(time += 0.2, c);
    }
    // Runs `check` on the first idle pass at or after `time`.
    void at(double time, std::function<void()> check) { checks_.push_back({time, std::move(check), false}); }
    // Runs `look` on every idle pass, before the scheduled checks.
    void everyPass(std::function<void()> look) { looks_.push_back(std::move(look)); }

    void run(const std::string& commandLine = "", double patience = 10) {
        sc.dir().write("vp.cnf", joinLines(config));
        sc.dir().write("vp.lst", list);
        sc.platform.patience = patience;
        TestSerialPort& port = sc.platform.port();
        if (withModem) {
            modem.emplace(modemOptions);
            attachHayesModem(sc.platform, *modem);
        }
        auto responder = port.responder;
        port.responder = [this, responder](std::string_view bytes, TestSerialPort& p) {
            writes.emplace_back(sc.platform.now(), std::string(bytes));
            if (responder) responder(bytes, p);
        };
        auto ticker = port.ticker;
        port.ticker = [this, ticker](double now, TestSerialPort& p) {
            if (vanishAt >= 0 && now >= vanishAt) p.vanished = true;
            if (ticker) ticker(now, p);
            for (const std::function<void()>& look : looks_) look();
            for (Check& c : checks_)
                if (!c.done && now >= c.time) {
                    c.done = true;
                    c.check();
                }
        };
        sc.run(commandLine);
        for (const Check& c : checks_) EXPECT_TRUE(c.done) << "check at " << c.time << " never ran";
    }

    TestConsole& s() { return sc.screen(); }
    TestSerialPort& port() { return sc.platform.port(); }
    const std::string& received() { return port().received; }
    // When the first write holding `bytes` was made, or -1.
    double writtenAt(const std::string& bytes) const {
        for (const auto& [time, text] : writes)
            if (text.find(bytes) != std::string::npos) return time;
        return -1;
    }
    // Every write with its time, for failure messages.
    std::string timeline() const {
        std::string out;
        for (const auto& [time, text] : writes) {
            std::string shown;
            for (char c : text) shown += c == '\r' ? std::string("\\r") : std::string(1, c);
            out += std::to_string(time).substr(0, 6) + " " + shown + "\n";
        }
        return out;
    }
    int count(const std::string& bytes) const {
        int n = 0;
        for (size_t at = received_().find(bytes); at != std::string::npos; at = received_().find(bytes, at + 1)) ++n;
        return n;
    }
    bool onMainScreen() { return s().text(10, 6, 32) == "ENTER=dial  F1=options  F3=done "; }
    std::string status() { return s().text(25); }
    // A line of the call window without the blanks that centre it.
    std::string windowLine(int row) { return trimmed(s().text(row, 3, 75)); }

private:
    struct Check {
        double time;
        std::function<void()> check;
        bool done;
    };
    std::vector<Check> checks_;
    std::vector<std::function<void()>> looks_;
    const std::string& received_() const { return const_cast<CallTest*>(this)->sc.platform.port().received; }
};

inline std::string shadeRow(int columns = 80) {
    std::string row;
    for (int i = 0; i < columns; ++i) row += "░";
    return row;
}

// The bytes of a plain attempt with the default configuration, after the hang-up line.
inline std::string preparedAndDialed(const std::string& digits, const std::string& registers = "AT S8=2 S11=70") {
    return registers + "\rAT S7=45 M1 X4 V1 Q0 L3\rATDT" + digits + "\r";
}

}  // namespace vp::test
