// Start-up as a person sees it: build/vp in a pty until the banner is on the screen, and
// how many bytes the terminal took until then and until the first screen was complete.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "bench_support.h"
#include "pty_terminal.h"
#include "test_platform.h"
#include "vp_session.h"

namespace {

using namespace std::chrono_literals;
using vp::e2e::PtyTerminal;

void BM_StartupToBanner(benchmark::State& state) {
    const std::string banner = vp::e2e::readFileBytes(VP_TITLE_DAT);
    vp::test::TempDir dir;
    vp::e2e::prepareWorkDir(dir.path(), VP_TITLE_DAT);
    double bytesToBanner = 0;
    double bytesFirstScreen = 0;
    for (auto _ : state) {
        PtyTerminal term;
        auto started = std::chrono::steady_clock::now();
        if (!term.start({vp::bench::vpBinary(), {}, dir.path(), {}})) {
            state.SkipWithError(term.error().c_str());
            break;
        }
        bool drawn = term.waitUntil([&] { return vp::e2e::bannerShown(term, banner) || !term.running(); }, 15s);
        auto elapsed = std::chrono::steady_clock::now() - started;
        if (!drawn || !vp::e2e::bannerShown(term, banner)) {
            state.SkipWithError("vp ended or timed out without drawing the banner");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        bytesToBanner += static_cast<double>(term.bytesReceived());
        term.waitQuiet(100ms, 5s);  // the rest of the first screen; not timed
        bytesFirstScreen += static_cast<double>(term.bytesReceived());
        term.signal(SIGTERM);
        term.waitForExit(5s);
    }
    state.counters["bytes_to_banner"] = benchmark::Counter(bytesToBanner, benchmark::Counter::kAvgIterations);
    state.counters["bytes_first_screen"] = benchmark::Counter(bytesFirstScreen, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartupToBanner)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
