// vp --log and vp --report on call logs of 10 and 100 MB: one pass over the file, and
// the memory they hold (peak_heap) the same whatever the log's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <ostream>
#include <sstream>
#include <string>

#include "calls/call_log.h"
#include "calls/log_commands.h"
#include "platform/files.h"
#include "test_platform.h"

// The heap is counted by replacing the global operator new; g++ takes the free() of the
// replaced delete for a mismatch wherever it inlines one into library code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {

// Bytes live on the heap and their high-water mark. The replaced new and delete keep them up to
// date, and runOnLog reads them around each pass. They are atomic because allocations may come
// from more than one thread.
std::atomic<long long> heapNow{0}, heapPeak{0};

void counted(void* p) {
    // Counts the block's usable size, which may exceed the request; delete subtracts the same
    // measure, so a freed block leaves nothing behind in heapNow.
    long long now = heapNow += static_cast<long long>(malloc_usable_size(p));
    // A failed exchange reloads `peak`, so the loop ends once this value is stored or another
    // thread has recorded one at least as high.
    for (long long peak = heapPeak; now > peak && !heapPeak.compare_exchange_weak(peak, now);) {}
}

}  // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, which would pass for exhausted memory here.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    counted(p);
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // The size has to be read before free(), while the block is still valid.
    heapNow -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Discards what it is given, as /dev/null would.
struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
    // Claiming all n characters keeps the stream good; a smaller count would set its badbit and
    // stop further output.
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// A log as years of calls make it: about a third of the calls with notes.
const vp::test::TempDir& logOf(int megabytes) {
    // Each log is written on first use and kept until exit. Sizes below 100 share one slot, so a
    // second such size would get the first one's log.
    static vp::test::TempDir dirs[2];
    vp::test::TempDir& dir = dirs[megabytes >= 100 ? 1 : 0];
    if (dir.exists("vp.log")) return dir;
    std::ofstream file(dir.path() + "/vp.log", std::ios::binary);
    file << vp::logHeader();
    const std::size_t wanted = static_cast<std::size_t>(megabytes) << 20;
    std::size_t written = 0;
    // Only records count towards `wanted`, and the last may run past it, so the file ends slightly
    // larger.
    for (int i = 0; written < wanted; ++i) {
        // Days stop at 28, so each date is valid in any month: i = 20008 gives 05-17-2001.
        std::string date = (i % 12 < 9 ? "0" : "") + std::to_string(i % 12 + 1) + "-" + (i % 28 < 9 ? "0" : "") +
                           std::to_string(i % 28 + 1) + "-" + std::to_string(2000 + i / 20000);
        std::string time = (i % 24 < 10 ? "0" : "") + std::to_string(i % 24) + ":07:30";
        std::vector<std::string> notes;
        if (i % 3 == 0) notes = {"Asked for the March invoice", "", "Call back on Tuesday " + std::to_string(i)};
        std::string record = vp::logRecordText({"Customer " + std::to_string(i % 500), date, time, "OO:O4:1O",
                                                "555-" + std::to_string(1000 + i % 9000), notes});
        file << record;
        written += record.size();
    }
    return dir;
}

template <typename Command>
void runOnLog(benchmark::State& state, Command command) {
    const auto& dir = logOf(static_cast<int>(state.range(0)));
    vp::Files files(dir.path());
    NullBuffer null;
    std::ostream out(&null);
    std::ostringstream err;
    // Taken after the log and streams exist, so peak_heap holds only what the command adds.
    long long before = heapNow, peak = 0;
    for (auto _ : state) {
        // Drops the mark left by building the log or by an earlier pass.
        heapPeak = heapNow.load();
        if (command(files, out, err) != 0) state.SkipWithError(err.str().c_str());
        peak = std::max(peak, heapPeak - before);
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
    state.counters["peak_heap"] =
        benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1024);
}

void logAsCsv(benchmark::State& state) {
    runOnLog(state, [](vp::Files& f, std::ostream& out, std::ostream& err) { return vp::printLog(f, {}, out, err); });
}
BENCHMARK(logAsCsv)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void logAsJson(benchmark::State& state) {
    runOnLog(state, [](vp::Files& f, std::ostream& out, std::ostream& err) {
        return vp::printLog(f, {.format = "json"}, out, err);
    });
}
BENCHMARK(logAsJson)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void reportByEntry(benchmark::State& state) {
    runOnLog(state, [](vp::Files& f, std::ostream& out, std::ostream& err) {
        // The rate is passed as text; the grouping keeps its default.
        return vp::printReport(f, {.rate = "0.12"}, out, err);
    });
}
BENCHMARK(reportByEntry)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

void reportByDay(benchmark::State& state) {
    runOnLog(state, [](vp::Files& f, std::ostream& out, std::ostream& err) {
        return vp::printReport(f, {.by = "day"}, out, err);
    });
}
BENCHMARK(reportByDay)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
BENCHMARK_MAIN();
