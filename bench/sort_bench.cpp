// Sorting a full list of 300 entries: the passes alone, and the whole sort in build/vp at a
// real terminal, where looking at the keyboard costs what it costs a user.
//
//   build/bench/sort_bench
//   VP_BASELINE_BINARY=/path/to/older/vp build/bench/sort_bench   # the two builds in turn
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lists/list_file.h"
#include "lists/sort_order.h"
#include "test_platform.h"
#include "ui/key_wait.h"

namespace {

vp::PhoneList fullList() {
    vp::PhoneList list;
    for (const vp::bench::Person& p : vp::bench::fullListPeople()) {
        vp::PhoneEntry& e = list.entry(++list.entryCount);
        e.name = p.name;
        e.number = p.number;
        e.calls = static_cast<std::int16_t>((list.entryCount * 31) % 50);
        e.description = vp::displayLine(p.description, vp::countText(e.calls));
    }
    return list;
}

// The passes with the keyboard watched as the sort watches it, the countdown and the
// scratch lines included; the simulated clock stands still, so this is the scanning alone.
void sortFullList(benchmark::State& state) {
    const vp::PhoneList list = fullList();
    vp::test::TestPlatform platform;
    int item = static_cast<int>(state.range(0));
    for (auto _ : state) {
        vp::SelectionPasses passes(list, vp::SortOrder::forItem(item));
        vp::ui::EscWatch esc(platform);
        std::string scratch;
        while (passes.remaining() > 0) {
            int pick = passes.nextPick([&esc] { return esc.pressed(); });
            scratch += vp::countText(passes.remaining() + 1);
            scratch += vp::entryFileLines(list.entry(pick));
        }
        benchmark::DoNotOptimize(scratch);
    }
    state.SetLabel(item == 1   ? "name ascending"
                   : item == 2 ? "name descending"
                   : item == 3 ? "number ascending"
                   : item == 4 ? "number descending"
                   : item == 5 ? "calls ascending"
                               : "calls descending");
}
BENCHMARK(sortFullList)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The whole sort by name in the real program: ENTER in the order menu until the sorted list
// shows, its CPU (the scanning, the keyboard, the scratch file, the copies, the restart).
// With VP_BASELINE_BINARY the other build sorts in turn, and the ratio of CPU is reported.
void sortInTheProgram(benchmark::State& state) {
    const std::vector<vp::bench::Person> people = vp::bench::fullListPeople();
    vp::test::TempDir dir;
    vp::bench::prepareListDir(dir.path(), people);
    const std::string baseline = vp::bench::baselineBinary();
    std::vector<double> ms, cpu, baselineCpu;
    for (auto _ : state) {
        vp::bench::Cost cost = vp::bench::sortByName({vp::bench::vpBinary(), dir.path()}, people);
        if (!cost.ok) {
            state.SkipWithError("the sorted list did not show");
            return;
        }
        state.SetIterationTime(cost.ms / 1000);
        ms.push_back(cost.ms);
        cpu.push_back(cost.cpuMs);
        if (baseline.empty()) continue;
        vp::bench::Cost old = vp::bench::sortByName({baseline, dir.path()}, people);
        if (old.ok) baselineCpu.push_back(old.cpuMs);
    }
    state.counters["median_ms"] = vp::bench::median(ms);
    state.counters["cpu_ms"] = vp::bench::median(cpu);
    if (!baselineCpu.empty()) {
        state.counters["baseline_cpu_ms"] = vp::bench::median(baselineCpu);
        state.counters["cpu_vs_baseline"] = vp::bench::median(cpu) / vp::bench::median(baselineCpu);
    }
}
BENCHMARK(sortInTheProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

BENCHMARK_MAIN();
