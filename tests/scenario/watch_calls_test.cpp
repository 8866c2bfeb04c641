// `vp --watch`: no screen, a line a call on standard output, missed calls logged, and the
// end on a signal after the hang-up command.
#include "core/watch_calls.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calls/call_log.h"
#include "hayes_adapter.h"
#include "scenario.h"

namespace vp::test {
namespace {

constexpr double kListening = 4;  // the default preparation is done

struct WatchRun {
    std::optional<hayes::HayesModem> modem;  // outlives the scenario below
    Scenario sc;
    hayes::Options modemOptions;
    std::ostringstream out, err;
    std::vector<std::pair<double, std::function<void()>>> events;

    WatchRun() {
        sc.platform.vclock().setStart(LocalTime{2026, 12, 25, 13, 12, 0, 0});
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
        sc.dir().write("WORK.LST", listEntry("Tamrel Works", "Works", "555-0143"));
    }
    void at(double time, std::function<void()> event) { events.emplace_back(time, std::move(event)); }
    void ringAt(double time, hayes::IncomingCall call) {
        at(time, [this, call] { modem->ring(call, sc.platform.now()); });
    }
    // Runs until `signal` arrives at `end`; the exit status.
    int watch(const std::string& tail, double end, int signal = SIGTERM) {
        modem.emplace(modemOptions);
        attachHayesModem(sc.platform, *modem);
        auto ticker = sc.platform.port().ticker;
        sc.platform.port().ticker = [this, ticker](double now, TestSerialPort& p) {
            ticker(now, p);
            for (auto& [time, event] : events)
                if (event && now >= time) std::exchange(event, nullptr)();
        };
        sc.platform.patience = 1e9;
        sc.platform.signalAt(end, signal);
        return watchCalls(sc.program, tail, out, err);
    }
    const std::string& received() { return sc.platform.port().received; }
};

struct Watching : ::testing::Test, WatchRun {};

struct LineCase {
    const char* name;
    hayes::CallerIdCommand command;
    hayes::IncomingCall call;
    std::string line;
    double shownBy;  // seconds after the call began ringing
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class WatchLine : public Watching, public ::testing::WithParamInterface<LineCase> {};

TEST_P(WatchLine, OneLineACallOnceItsCallerIsKnown) {
    const LineCase& c = GetParam();
    modemOptions.callerIdCommand = c.command;
    ringAt(kListening, c.call);
    at(kListening + c.shownBy - 0.1, [this] { EXPECT_EQ(out.str(), ""); });
    at(kListening + c.shownBy + 0.1, [this, &c] { EXPECT_EQ(out.str(), c.line + "\n"); });
    EXPECT_EQ(watch("", kListening + 30), 0);
    EXPECT_EQ(out.str(), c.line + "\n") << "one line a call";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WatchLine,
    ::testing::Values(
        // The caller ID report comes right behind the first ring: shown once it has settled.
        LineCase{"listed",
                 hayes::CallerIdCommand::vcid,
                 {"5550101", "A ARCHER"},
                 "2026-12-25 13:12:04  Ann Archer  555-0101",
                 0.5},
        LineCase{"anotherList",
                 hayes::CallerIdCommand::vcid,
                 {"5550143", ""},
                 "2026-12-25 13:12:04  Tamrel Works [WORK]  555-0143",
                 0.5},
        LineCase{"theNetworksName",
                 hayes::CallerIdCommand::vcid,
                 {"O", "CY COLE"},
                 "2026-12-25 13:12:04  CY COLE  Unavailable",
                 0.5},
        // No report came after the first ring: the second one says so.
        LineCase{"noReport", hayes::CallerIdCommand::vcid, {"", ""}, "2026-12-25 13:12:04  Unknown caller", 6},
        // A modem without caller ID is shown at once.
        LineCase{
            "noCallerId", hayes::CallerIdCommand::none, {"5550101", ""}, "2026-12-25 13:12:04  Unknown caller", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The list is read again for each call: it may have been edited since the watch began.
TEST_F(Watching, ACallerAddedMeanwhileIsFound) {
    at(2, [this] {
        sc.dir().write("vp.lst", listEntry("Ann Archer", "", "555-0101") + listEntry("Dee Dell", "", "555-0104"));
    });
    ringAt(kListening, {"5550104", ""});
    EXPECT_EQ(watch("", kListening + 10), 0);
    EXPECT_EQ(out.str(), "2026-12-25 13:12:04  Dee Dell  555-0104\n");
}

TEST_F(Watching, MissedCallsGoToTheListsLogAndSlashHSendsNoHangUp) {
    ringAt(kListening, {"5550143", "", "1225", "1312", 2});
    EXPECT_EQ(watch("work /h", 30, SIGINT), 0);
    EXPECT_EQ(sc.dir().read("WORK.log"),
              logHeader() + logRecordText(missedCallRecord("Tamrel Works", "12-25-2026", "13:12:04", "555-0143", 2)));
    EXPECT_EQ(out.str(), "2026-12-25 13:12:04  Tamrel Works  555-0143\n") << "the list in use has no brackets";
    EXPECT_EQ(received().find("ATH0"), std::string::npos) << received();
}

TEST_F(Watching, TheEndHangsUpAndSaysWhichSignal) {
    for (auto [signal, status] : {std::pair{SIGTERM, 0}, std::pair{SIGINT, 0}, std::pair{SIGHUP, 128 + SIGHUP}}) {
        WatchRun w;
        EXPECT_EQ(w.watch("", 10, signal), status) << signal;
        const std::string& sent = w.received();
        ASSERT_GE(sent.size(), 5u);
        EXPECT_EQ(sent.substr(sent.size() - 5), "ATH0\r") << sent;
        EXPECT_FALSE(w.sc.platform.port().isOpen());
    }
}

// A reader gone (a closed pipe, a full disk) ends the watch as any command ends: the line
// hung up, one line on standard error and status 74.
TEST_F(Watching, AStandardOutputThatTakesNothingEndsTheWatch) {
    out.setstate(std::ios::badbit);
    ringAt(kListening, {"5550101", "A ARCHER"});
    EXPECT_EQ(watch("", kListening + 30), 74);
    EXPECT_EQ(err.str(), "vp: standard output could not be written\n");
    const std::string& sent = received();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent.substr(sent.size() - 5), "ATH0\r") << sent;
    EXPECT_FALSE(sc.platform.port().isOpen());
}

TEST_F(Watching, ProblemsGoToStandardErrorOnce) {
    sc.platform.port().failOpen = true;
    at(59, [this] { sc.platform.port().failOpen = false; });
    EXPECT_EQ(watch("", 70), 0);
    EXPECT_EQ(err.str(), "vp: not listening: /dev/ttyS0: not found; trying again every 30 seconds\n");
    EXPECT_EQ(sc.platform.port().opens, 1) << "tried at 0 and 30 s, open at 60 s";
}

TEST_F(Watching, WithoutSettingsThereIsNothingToWatch) {
    sc.dir().write("vp.cnf", "1\r\n2400\r\n");
    EXPECT_EQ(watch("", 10), 65);
    EXPECT_NE(err.str().find("vp: vp.cnf cannot be read whole"), std::string::npos) << err.str();
    ::remove((sc.dir().path() + "/vp.cnf").c_str());
    std::ostringstream().swap(err);
    EXPECT_EQ(watch("", 10), 66);
    EXPECT_NE(err.str().find("vp: no readable vp.cnf here"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vp::test
