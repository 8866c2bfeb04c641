// The work of one pass of the call-progress and talk-screen loops, without the wait:
// the real idle sleeps in poll() until the clock's next second or a modem byte, so a pass
// costing a few microseconds keeps a waiting call far below 1 % of a core.
#include <benchmark/benchmark.h>

#include "hayes_adapter.h"
#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

// A call to a silent modem, dialed at 1 s and watched until 1 + `seconds` of virtual time;
// ENTER at `talkAt` moves it to the talk screen.
void runCall(benchmark::State& state, double talkAt) {
    const double seconds = static_cast<double>(state.range(0));
    long passes = 0;
    for (auto _ : state) {
        hayes::HayesModem modem;
        Scenario sc;
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
        attachHayesModem(sc.platform, modem);
        sc.screen().pressAt(1, key::enter);
        if (talkAt > 0) sc.screen().pressAt(talkAt, key::enter);
        sc.platform.patience = seconds;
        sc.run();
        passes += sc.platform.idles;
    }
    state.counters["passes"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate);
    state.counters["perPass"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CallProgressSilentModem(benchmark::State& state) { runCall(state, 0); }
void BM_TalkScreen(benchmark::State& state) { runCall(state, 8); }

BENCHMARK(BM_CallProgressSilentModem)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TalkScreen)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp::test

BENCHMARK_MAIN();
