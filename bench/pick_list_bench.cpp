// How many screen cells one key changes in a 300-item pick list shaped like the main list,
// holding real-looking names: a page of them differs from the next in almost every cell.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "sample_list.h"
#include "test_platform.h"
#include "ui/pick_list.h"

namespace {

using vp::Cell;
using vp::ui::PickKeys;
using vp::ui::PickList;
using vp::ui::PickPosition;
using vp::ui::WindowManager;

// The main list's keys, and plain ESC and ENTER.
constexpr PickKeys kListKeys{.enter = true,
                             .tab = true,
                             .mouseRelease = true,
                             .doubleClick = true,
                             .function = vp::ui::functionKeys({1, 3, 5, 6, 7, 8, 9, 10})};
constexpr PickKeys kEscEnter{.esc = true, .enter = true};

std::vector<Cell> snapshot(const vp::test::TestConsole& screen) {
    std::vector<Cell> cells;
    for (int r = 1; r <= screen.rows(); ++r)
        for (int c = 1; c <= vp::Console::columns; ++c) cells.push_back(screen.at(r, c));
    return cells;
}

long changedCells(const std::vector<Cell>& before, const std::vector<Cell>& after) {
    long n = 0;
    for (size_t i = 0; i < before.size(); ++i) n += before[i] == after[i] ? 0 : 1;
    return n;
}

// Each iteration starts on the first page with the list already drawn (keepDisplay), presses
// the key and ESC, and counts the cells that differ afterwards.
void pickKey(benchmark::State& state, int key) {
    vp::test::TestPlatform platform;
    WindowManager wind(platform);
    PickList pick(wind);
    wind.INITWIND(1, 1, 7, 0, 15);
    wind.MAKEWIND(2, "@ENTER=dial  F1=options  F3=done", 9, 2, 40, 14, 31, 112);
    wind.SETINFO(25, 1, 80, 31);
    std::vector<std::string> names;
    for (const vp::bench::Person& p : vp::bench::fullListPeople()) names.push_back(p.name);
    std::string options = "V";
    PickPosition first;
    pick.PICKKEYS(kListKeys, "", 0, 0);
    pick.PICKLIST(names, names, "", 300, options, first, 14, 1, 0);
    auto& screen = platform.screen();
    const std::vector<Cell> drawn = snapshot(screen);
    long changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PickPosition pos = first;
        options = "M";
        pick.PICKKEYS(kEscEnter, "", 0, 1);
        screen.pressAt(platform.now() + 0.01, key);
        screen.pressAt(platform.now() + 0.02, vp::key::esc);
        state.ResumeTiming();
        pick.PICKLIST(names, names, "", 300, options, pos, 14, 1, 0);
        state.PauseTiming();
        changed = changedCells(drawn, snapshot(screen));
        // Back to the first page for the next round.
        pos = first;
        options = "V";
        pick.PICKKEYS(kEscEnter, "", 0, 0);
        pick.PICKLIST(names, names, "", 300, options, pos, 14, 1, 0);
        state.ResumeTiming();
    }
    state.counters["cells_changed"] = static_cast<double>(changed);
}

void BM_PickBarOneRow(benchmark::State& state) { pickKey(state, vp::key::down); }
void BM_PickNextPage(benchmark::State& state) { pickKey(state, vp::key::pgDn); }

BENCHMARK(BM_PickBarOneRow);
BENCHMARK(BM_PickNextPage);

}  // namespace

BENCHMARK_MAIN();
