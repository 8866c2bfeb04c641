// The time to sort a full list of 300 entries in each order, with a key poll after every
// entry scanned as the sort makes it, the countdown and the scratch lines included.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "lists/list_file.h"
#include "lists/sort_order.h"
#include "platform/keys.h"
#include "scenario.h"

namespace {

vp::PhoneList fullList() {
    vp::PhoneList list;
    for (int i = 0; i < vp::MAX_ENTRIES; ++i) {
        vp::PhoneEntry& e = list.entry(++list.entryCount);
        int k = (i * 7919) % vp::MAX_ENTRIES;  // a shuffled order
        e.name = (k % 2 ? "smith " : "Jones ") + std::to_string(k);
        e.number = "(" + std::to_string(200 + k % 800) + ") 555-" + std::to_string(1000 + k);
        e.description = vp::displayLine("Note " + std::to_string(k), vp::countText(k % 50));
        e.calls = static_cast<std::int16_t>(k % 50);
    }
    return list;
}

void sortFullList(benchmark::State& state) {
    const vp::PhoneList list = fullList();
    vp::test::TestConsole console;
    int item = static_cast<int>(state.range(0));
    for (auto _ : state) {
        vp::SelectionPasses passes(list, vp::SortOrder::forItem(item));
        std::string scratch;
        while (passes.remaining() > 0) {
            int pick = passes.nextPick([&console] { return console.readKey() == 27; });
            scratch += vp::countText(passes.remaining() + 1);
            scratch += vp::entryFileLines(list.entry(pick));
        }
        benchmark::DoNotOptimize(scratch);
    }
    state.SetLabel(item == 1 ? "name ascending" : item == 2 ? "name descending" : item == 3 ? "number ascending"
                   : item == 4 ? "number descending" : item == 5 ? "calls ascending" : "calls descending");
}
BENCHMARK(sortFullList)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

// The whole activity on the test platform: menus, the scratch file appended pass by pass,
// the backup and the replaced list, then the restart that reads it.
void sortThroughTheProgram(benchmark::State& state) {
    vp::PhoneList list = fullList();
    std::string file;
    for (int i = 1; i <= list.entryCount; ++i) file += vp::entryFileLines(list.entry(i));
    for (auto _ : state) {
        vp::test::Scenario sc;
        sc.platform.patience = 1;
        sc.dir().write("vp.cnf", vp::test::configText());
        sc.dir().write("vp.lst", file);
        sc.screen().pressAt(1, vp::key::f1);
        sc.screen().pressAt(2, 's');
        sc.screen().pressAt(3, vp::key::enter);
        sc.screen().pressAt(4, vp::key::enter);
        sc.run();
    }
}
BENCHMARK(sortThroughTheProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
