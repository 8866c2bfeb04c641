// The main screen of build/vp at a real terminal: how fast a key shows, how many bytes a
// move costs, and what an idle screen costs in CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "fake_modem.h"
#include "pty_terminal.h"
#include "scenario.h"
#include "test_platform.h"
#include "vp_session.h"

namespace {

using namespace std::chrono_literals;
using vp::e2e::Key;
using vp::e2e::PtyTerminal;

// A session on a full list of real-looking names, waiting on the main screen with the bar
// on row 12.
struct Session {
    vp::test::TempDir dir;
    PtyTerminal term;
    bool ready = false;

    Session() {
        vp::e2e::prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.lst", vp::bench::listFileOf(vp::bench::fullListPeople()));
        if (!term.start({vp::bench::vpBinary(), {}, dir.path(), {}})) return;
        ready = vp::e2e::ScreenWait(term, 15s).bar(12) && term.waitQuiet(200ms, 5s);
    }
    ~Session() { vp::bench::endSession(term); }
    bool barOn(int row) { return vp::e2e::ScreenWait(term, 5s).bar(row); }
};

// Times the process has given up the processor so far: one for every sleep it woke from.
long voluntarySwitches(int pid) { return vp::bench::statusFigure(pid, "voluntary_ctxt_switches"); }

// Wakeups a second of a program left waiting for `seconds`.
double wakeupsPerSecond(PtyTerminal& term, std::chrono::seconds seconds) {
    long before = voluntarySwitches(term.pid());
    term.waitUntil([] { return false; }, seconds);
    return static_cast<double>(voluntarySwitches(term.pid()) - before) / static_cast<double>(seconds.count());
}

// The share of one core a program left waiting for `seconds` uses.
double idleCpuShare(PtyTerminal& term, std::chrono::seconds seconds) {
    double before = vp::bench::cpuSeconds(term.pid());
    term.waitUntil([] { return false; }, seconds);
    return (vp::bench::cpuSeconds(term.pid()) - before) / static_cast<double>(seconds.count());
}

// Down then Up: each press moves the bar one row; the time is to the screen showing it.
void BM_KeyToScreen(benchmark::State& state) {
    Session s;
    if (!s.ready) {
        state.SkipWithError("vp did not show its list");
        return;
    }
    std::vector<double> latencies;
    double bytes = 0;
    bool down = true;
    for (auto _ : state) {
        std::size_t before = s.term.bytesReceived();
        auto start = std::chrono::steady_clock::now();
        s.term.sendKey(down ? Key::down : Key::up);
        if (!s.barOn(down ? 13 : 12)) {
            state.SkipWithError("the bar did not move");
            return;
        }
        double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        latencies.push_back(t);
        s.term.waitQuiet(30ms, 2s);
        bytes += static_cast<double>(s.term.bytesReceived() - before);
        down = !down;
    }
    state.counters["median_ms"] = vp::bench::median(latencies) * 1000;
    state.counters["bytes_per_move"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyToScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

// PgDn: the next page of the list; its names differ from the page before in their first
// letters, as a real list's do.
void BM_NextPageBytes(benchmark::State& state) {
    Session s;
    if (!s.ready) {
        state.SkipWithError("vp did not show its list");
        return;
    }
    double bytes = 0;
    for (auto _ : state) {
        std::size_t before = s.term.bytesReceived();
        s.term.sendKey(Key::pageDown);
        s.term.waitQuiet(50ms, 2s);
        bytes += static_cast<double>(s.term.bytesReceived() - before);
    }
    state.counters["bytes_per_page"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NextPageBytes)->Iterations(20)->Unit(benchmark::kMillisecond);

// The whole screen drawn again: the configuration dialog left with F1 (save) restarts the
// program, which draws the backdrop, the banner and the list anew.
void BM_RedrawAfterConfigurationDialog(benchmark::State& state) {
    Session s;
    if (!s.ready) {
        state.SkipWithError("vp did not show its list");
        return;
    }
    const std::string first = vp::bench::fullListPeople().front().name;
    double bytes = 0;
    for (auto _ : state) {
        if (!vp::bench::toMenuItem(s.term, 'c') || !vp::bench::enterUntil(s.term, "F1=Save      ESC=Abort") ||
            !s.term.waitQuiet(100ms, 5s)) {
            state.SkipWithError("the configuration dialog did not open");
            return;
        }
        std::size_t before = s.term.bytesReceived();
        s.term.sendKey(Key::f1);
        if (!vp::bench::showsAt(s.term, vp::bench::kFirstListRow, vp::bench::kNameColumn, first) ||
            !s.term.waitQuiet(100ms, 5s)) {
            state.SkipWithError("the main screen did not come back");
            return;
        }
        bytes += static_cast<double>(s.term.bytesReceived() - before);
    }
    state.counters["bytes_per_redraw"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RedrawAfterConfigurationDialog)->Iterations(5)->Unit(benchmark::kMillisecond);

// Ten idle seconds on the main screen; the share of one core is reported.
void BM_IdleMainScreen(benchmark::State& state) {
    Session s;
    if (!s.ready) {
        state.SkipWithError("vp did not show its list");
        return;
    }
    double share = 0;
    for (auto _ : state) share = idleCpuShare(s.term, 10s);
    state.counters["cpu_percent_of_core"] = share * 100;
}
BENCHMARK(BM_IdleMainScreen)->Iterations(1)->Unit(benchmark::kSecond);

// A session on a one-entry list with every call option off (a plain call), its modem the
// fake one, waiting to start.
struct CallSession {
    vp::test::TempDir dir;
    std::optional<vp::e2e::FakeModem> modem;
    PtyTerminal term;
    bool ready = false;

    CallSession() {
        vp::e2e::prepareWorkDir(dir.path(), VP_TITLE_DAT);
        dir.write("vp.cnf", vp::test::configText());
        dir.write("vp.lst", vp::test::listEntry("Ann Archer", "Accountant", "555-0101"));
        modem.emplace(dir.path());
        ready = modem->ready() && term.start({vp::bench::vpBinary(), {}, dir.path(), {}});
    }
    ~CallSession() { vp::bench::endSession(term); }
};

// Ten seconds of call progress with a modem that stays silent (a ringing voice call), then
// ten seconds of the talk screen with its running timer.
void BM_CallCpu(benchmark::State& state) {
    CallSession s;
    if (!s.ready) {
        state.SkipWithError("vp or fakemodem did not start");
        return;
    }
    PtyTerminal& term = s.term;
    const vp::e2e::ScreenWait onScreen{term, 15s};
    double progress = 0, talk = 0;
    for (auto _ : state) {
        bool ok = onScreen("Ann Archer") && term.waitQuiet(200ms, 5s);
        if (ok) term.sendKey(Key::enter);
        ok = ok && onScreen("Lift phone and press ENTER to talk.");
        if (ok) progress = idleCpuShare(term, 10s);
        if (ok) term.sendKey(Key::enter);
        ok = ok && onScreen("Press + or ESC when your call is done.");
        if (ok) talk = idleCpuShare(term, 10s);
        if (!ok) state.SkipWithError(("the call did not go as expected\n" + term.dump()).c_str());
    }
    state.counters["progress_cpu_percent"] = progress * 100;
    state.counters["talk_cpu_percent"] = talk * 100;
}
BENCHMARK(BM_CallCpu)->Iterations(1)->Unit(benchmark::kSecond);

// Wakeups a second on each waiting screen: the main screen, the options menu and the
// narrow-search field change nothing while they wait (0 a second); call progress and
// the talk screen show a clock in seconds (1 a second).
void BM_WakeupsPerWaitingScreen(benchmark::State& state) {
    CallSession s;
    if (!s.ready) {
        state.SkipWithError("vp or fakemodem did not start");
        return;
    }
    PtyTerminal& term = s.term;
    const vp::e2e::ScreenWait appears{term, 15s};
    auto onScreen = [&](const std::string& text) { return appears(text) && term.waitQuiet(300ms, 5s); };
    constexpr auto kSpan = 5s;
    double main = 0, menu = 0, search = 0, progress = 0, talk = 0;
    for (auto _ : state) {
        bool ok = onScreen("Ann Archer");
        if (ok) main = wakeupsPerSecond(term, kSpan);
        if (ok) term.sendKey(Key::f1);
        ok = ok && onScreen("Add to Vantaphone's list");
        if (ok) menu = wakeupsPerSecond(term, kSpan);
        if (ok) term.sendKey(Key::escape);
        ok = ok && onScreen("Redial:");
        if (ok) term.sendKey(Key::f5);
        ok = ok && onScreen("Type the letters to search for:");
        if (ok) search = wakeupsPerSecond(term, kSpan);
        if (ok) term.sendKey(Key::escape);
        ok = ok && onScreen("Redial:");
        if (ok) term.sendKey(Key::enter);
        ok = ok && onScreen("Lift phone and press ENTER to talk.");
        if (ok) progress = wakeupsPerSecond(term, kSpan);
        if (ok) term.sendKey(Key::enter);
        ok = ok && onScreen("Press + or ESC when your call is done.");
        if (ok) talk = wakeupsPerSecond(term, kSpan);
        if (!ok) state.SkipWithError(("the screens did not come as expected\n" + term.dump()).c_str());
    }
    state.counters["main_per_s"] = main;
    state.counters["menu_per_s"] = menu;
    state.counters["search_per_s"] = search;
    state.counters["progress_per_s"] = progress;
    state.counters["talk_per_s"] = talk;
}
BENCHMARK(BM_WakeupsPerWaitingScreen)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
