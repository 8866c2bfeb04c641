// build/vp in a directory crowded with 100,000 other files against the same work in a clean
// directory, in turn: start-up, the load-list window, the sort. Each reports the medians of
// both and their ratio (crowded_vs_clean), measured in the same run.
//
// Arg 0 runs `vp` on vp.lst, whose name is on disk as the program forms it; arg 1 runs
// `vp FRIENDS` on friends.lst, which only a reading of the directory finds.
//
//   build/bench/crowded_directory_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "test_platform.h"

namespace {

using namespace std::chrono_literals;
using vp::bench::Cost;
using vp::bench::Person;

constexpr int kOtherFiles = 100000;

const std::vector<Person>& people() {
    static const std::vector<Person> list = vp::bench::fullListPeople();
    return list;
}

// The banner, the settings, the list and twenty other lists to load.
void prepare(const std::string& dir) {
    vp::bench::prepareListDir(dir, people());
    for (int i = 1; i <= 20; ++i)
        vp::bench::writeFile(dir, "list" + std::to_string(i) + ".lst", vp::bench::listFileOf({people()[i]}));
}

// Made once for all the benchmarks: filling a directory takes seconds.
struct Directories {
    vp::test::TempDir clean, crowded;
    bool ready = false;
    Directories() {
        prepare(clean.path());
        prepare(crowded.path());
        ready = vp::bench::crowd(crowded.path(), kOtherFiles);
        ::sync();  // the disk's backlog from making them is no cost of the program's
    }
};

Directories& directories() {
    static Directories dirs;
    return dirs;
}

vp::bench::Run runIn(const std::string& dir, bool namedInCapitals) {
    if (!namedInCapitals) return {vp::bench::vpBinary(), dir};
    vp::bench::writeFile(dir, "friends.lst", vp::bench::listFileOf(people()));
    return {vp::bench::vpBinary(), dir, {"FRIENDS"}, "friends.lst"};
}

Cost startUp(const vp::bench::Run& run) {
    vp::e2e::PtyTerminal term;
    Cost cost;
    auto start = std::chrono::steady_clock::now();
    cost.ok = term.start({run.binary, run.args, run.dir, {}}) &&
              vp::bench::showsAt(term, vp::bench::kFirstListRow, vp::bench::kNameColumn, people().front().name);
    cost.ms = vp::bench::millisecondsSince(start);
    term.waitQuiet(100ms, 5s);
    cost.cpuMs = vp::bench::cpuSeconds(term.pid()) * 1000;
    vp::bench::endSession(term);
    return cost;
}

// From ENTER on "Load a telephone list" until the window of list files shows.
Cost loadListWindow(const vp::bench::Run& run) {
    vp::e2e::PtyTerminal term;
    Cost cost;
    if (vp::bench::startToMainScreen(term, run.binary, run.dir, people().front().name, run.args) &&
        vp::bench::toMenuItem(term, 'l')) {
        double cpu = vp::bench::cpuSeconds(term.pid());
        auto start = std::chrono::steady_clock::now();
        cost.ok = vp::bench::enterUntil(term, "ENTER=pick   ESC=back");
        cost.ms = vp::bench::millisecondsSince(start);
        term.waitQuiet(100ms, 5s);
        cost.cpuMs = (vp::bench::cpuSeconds(term.pid()) - cpu) * 1000;
    }
    vp::bench::endSession(term);
    return cost;
}

Cost sortList(const vp::bench::Run& run) { return vp::bench::sortByName(run, people()); }

// The activity in the clean and in the crowded directory, in turn, each iteration.
void cleanAgainstCrowded(benchmark::State& state, const std::function<Cost(const vp::bench::Run&)>& activity) {
    Directories& dirs = directories();
    if (!dirs.ready) {
        state.SkipWithError("could not fill the crowded directory");
        return;
    }
    const bool capitals = state.range(0) == 1;
    std::vector<double> clean, crowded, cleanCpu, crowdedCpu;
    for (auto _ : state) {
        Cost a = activity(runIn(dirs.clean.path(), capitals));
        Cost b = activity(runIn(dirs.crowded.path(), capitals));
        if (!a.ok || !b.ok) {
            state.SkipWithError("the program did not show what was expected");
            return;
        }
        state.SetIterationTime(b.ms / 1000);
        clean.push_back(a.ms);
        crowded.push_back(b.ms);
        cleanCpu.push_back(a.cpuMs);
        crowdedCpu.push_back(b.cpuMs);
    }
    state.counters["clean_ms"] = vp::bench::median(clean);
    state.counters["crowded_ms"] = vp::bench::median(crowded);
    state.counters["crowded_vs_clean"] = vp::bench::median(crowded) / vp::bench::median(clean);
    state.counters["clean_cpu_ms"] = vp::bench::median(cleanCpu);
    state.counters["crowded_cpu_ms"] = vp::bench::median(crowdedCpu);
    state.SetLabel(capitals ? "vp FRIENDS, friends.lst" : "vp, vp.lst");
}

void BM_StartUp(benchmark::State& state) { cleanAgainstCrowded(state, startUp); }
void BM_LoadListWindow(benchmark::State& state) { cleanAgainstCrowded(state, loadListWindow); }
void BM_Sort(benchmark::State& state) { cleanAgainstCrowded(state, sortList); }

BENCHMARK(BM_StartUp)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_LoadListWindow)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_Sort)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
