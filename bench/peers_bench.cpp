// build/vp against its lightest peers on the same 300-entry list, at the same 80x25
// xterm-256color terminal (UTF-8), in turn in each iteration: dialog(1) showing the list as
// a menu, and abook showing it as an address book. For each program: the bytes of its
// first frame (everything it wrote until it fell quiet for 300 ms) and its peak resident
// memory (VmHWM) once it has shown the first frame and been paged through to the end.
// Medians over the iterations, and vp's figures as a share of each peer's. Another build of
// vp named in VP_BASELINE_BINARY is measured in turn as a peer too ("baseline").
//
//   apt-get install dialog abook      # the peers; without them only vp is measured
//   build/bench/peers_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "test_platform.h"

namespace {

using namespace std::chrono_literals;
using vp::bench::Person;
using vp::e2e::Key;
using vp::e2e::PtyTerminal;

// The program of that name on the PATH, "" when there is none.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t from = 0; from <= dirs.size();) {
        size_t colon = dirs.find(':', from);
        std::string dir = dirs.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        from = colon + 1;
    }
    return "";
}

// The list as abook keeps an address book.
std::string addressBook(const std::vector<Person>& people) {
    std::string text = "# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n";
    for (size_t i = 0; i < people.size(); ++i)
        text += "[" + std::to_string(i) + "]\nname=" + people[i].name + "\nphone=" + people[i].number +
                "\nnotes=" + people[i].description + "\n\n";
    return text;
}

struct Measure {
    double frameBytes = 0, peakKb = 0;
    bool ok = false;
};

// Starts the program, waits for its first frame (which must show the list's first name),
// pages to the end of the list, reads its peak memory and ends it.
Measure measure(const vp::e2e::LaunchOptions& launch, const std::string& firstName) {
    PtyTerminal term;
    Measure m;
    if (!term.start(launch)) return m;
    bool drew = term.waitUntil([&] { return term.bytesReceived() > 0; }, 10s) && term.waitQuiet(300ms, 10s) &&
                vp::e2e::screenHas(term, firstName);
    m.frameBytes = static_cast<double>(term.bytesReceived());
    for (int i = 0; i < 25 && term.running(); ++i) {
        term.sendKey(Key::pageDown);
        term.waitQuiet(20ms, 2s);
    }
    term.waitQuiet(200ms, 5s);
    m.peakKb = static_cast<double>(vp::bench::peakRssKb(term.pid()));
    m.ok = drew && term.running() && m.peakKb > 0;
    vp::bench::endSession(term);
    return m;
}

struct Peer {
    std::string name;
    std::string binary;
    std::function<vp::e2e::LaunchOptions(const std::string& dir)> launch;
};

std::vector<Peer> programs(const std::vector<Person>& people) {
    std::vector<Peer> all;
    all.push_back({"vp", vp::bench::vpBinary(), [](const std::string& dir) {
                       return vp::e2e::LaunchOptions{vp::bench::vpBinary(), {}, dir, {}};
                   }});
    if (const std::string before = vp::bench::baselineBinary(); !before.empty())
        all.push_back({"baseline", before, [before](const std::string& dir) {
                           return vp::e2e::LaunchOptions{before, {}, dir, {}};
                       }});
    std::vector<std::string> menu = {"--menu", "Telephone list", "0", "0", "0"};
    for (const Person& p : people) {
        menu.push_back(p.name);
        menu.push_back(p.number);
    }
    all.push_back({"dialog", onPath("dialog"), [menu](const std::string& dir) {
                       return vp::e2e::LaunchOptions{onPath("dialog"), menu, dir, {{"HOME", dir}}};
                   }});
    all.push_back({"abook", onPath("abook"), [](const std::string& dir) {
                       return vp::e2e::LaunchOptions{onPath("abook"),
                                                     {"--config", dir + "/abookrc", "--datafile", dir + "/addressbook"},
                                                     dir,
                                                     {{"HOME", dir}}};
                   }});
    return all;
}

void BM_FirstFrameAndPeakMemory(benchmark::State& state) {
    const std::vector<Person> people = vp::bench::fullListPeople();
    vp::test::TempDir dir;
    vp::bench::prepareListDir(dir.path(), people);
    vp::bench::writeFile(dir.path(), "addressbook", addressBook(people));
    vp::bench::writeFile(dir.path(), "abookrc", "");
    std::vector<Peer> all = programs(people);
    std::map<std::string, std::vector<double>> bytes, peak;
    for (const Peer& p : all)
        if (p.binary.empty())
            std::fprintf(stderr, "%s is not installed (apt-get install %s): its comparison is left out\n",
                         p.name.c_str(), p.name.c_str());
    for (auto _ : state) {
        for (const Peer& p : all) {
            if (p.binary.empty()) continue;
            Measure m = measure(p.launch(dir.path()), people.front().name);
            if (!m.ok) {
                state.SkipWithError((p.name + " did not show its list").c_str());
                return;
            }
            bytes[p.name].push_back(m.frameBytes);
            peak[p.name].push_back(m.peakKb);
        }
    }
    const double vpBytes = vp::bench::median(bytes["vp"]), vpPeak = vp::bench::median(peak["vp"]);
    for (const Peer& p : all) {
        if (p.binary.empty()) continue;
        double b = vp::bench::median(bytes[p.name]), k = vp::bench::median(peak[p.name]);
        state.counters[p.name + "_frame_bytes"] = b;
        state.counters[p.name + "_peak_kB"] = k;
        if (p.name == "vp") continue;
        state.counters["vp_frame_vs_" + p.name] = vpBytes / b;
        state.counters["vp_peak_vs_" + p.name] = vpPeak / k;
    }
}
BENCHMARK(BM_FirstFrameAndPeakMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
