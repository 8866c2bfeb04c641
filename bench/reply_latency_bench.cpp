// From the fake modem's reply to the screen that acts on it, at a real terminal: BUSY in
// the dial wait and on the progress screen. The modem writes the moment each reply went
// out (--trace); the time is to "Busy!" showing in the terminal.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fake_modem.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace {

using namespace std::chrono_literals;
using vp::e2e::Key;
using vp::e2e::PtyTerminal;

// When the modem sent its BUSY (steady clock), from its trace; nothing before it has.
std::optional<std::chrono::steady_clock::time_point> busySentAt(const std::string& trace, std::size_t from) {
    std::istringstream lines(trace.substr(std::min(from, trace.size())));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("BUSY") == std::string::npos) continue;
        double seconds = std::strtod(line.c_str(), nullptr);
        return std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    }
    return std::nullopt;
}

// range(0): tenths of a second from the dial command to BUSY: 10 lands in the dial wait
// (3 s), 40 on the progress screen.
void BM_ReplyToScreen(benchmark::State& state) {
    vp::test::TempDir dir;
    vp::e2e::prepareWorkDir(dir.path(), VP_TITLE_DAT);
    dir.write("vp.cnf", vp::test::configText());
    dir.write("vp.lst", vp::test::listEntry("Ann Archer", "Accountant", "555-0101"));
    const std::string trace = dir.path() + "/trace";
    const std::string delay = std::to_string(static_cast<double>(state.range(0)) / 10);
    vp::e2e::FakeModem modem(dir.path(), {"--outcome", "5550101=BUSY", "--delay", delay, "--trace", trace});
    PtyTerminal term;
    auto shows = [&](const std::string& text, std::chrono::milliseconds patience) {
        return term.waitUntil([&] { return vp::e2e::screenHas(term, text); }, patience);
    };
    if (!modem.ready() || !term.start({VP_BINARY, {}, dir.path(), {}}) || !shows("ENTER=dial", 15s)) {
        state.SkipWithError("vp or fakemodem did not start");
        return;
    }
    std::vector<double> latencies;
    for (auto _ : state) {
        term.waitQuiet(200ms, 5s);
        std::size_t traced = vp::e2e::readFileBytes(trace).size();
        term.sendKey(Key::enter);
        bool shown = shows("Busy!", 20s);
        auto seen = std::chrono::steady_clock::now();
        auto sent = busySentAt(vp::e2e::readFileBytes(trace), traced);
        if (!shown || !sent) {
            state.SkipWithError(("no Busy! after the modem's BUSY\n" + term.dump()).c_str());
            return;
        }
        double seconds = std::chrono::duration<double>(seen - *sent).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds);
        if (!shows("ENTER=dial", 15s)) {
            state.SkipWithError(("the list did not come back\n" + term.dump()).c_str());
            return;
        }
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies.empty() ? 0 : latencies[latencies.size() / 2] * 1000;
    state.counters["worst_ms"] = latencies.empty() ? 0 : latencies.back() * 1000;
    term.signal(SIGTERM);
    term.waitForExit(5s);
}
BENCHMARK(BM_ReplyToScreen)
    ->Arg(10)
    ->Arg(40)
    ->ArgName("tenths")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
