// What the benchmarks of the real binary share: which program to run, what it costs the
// machine (CPU, peak memory), the ways through its screens, and directories crowded with
// other files.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pty_terminal.h"
#include "sample_list.h"
#include "scenario.h"
#include "vp_session.h"

namespace vp::bench {

// The program measured: VP_BENCH_BINARY when set (to measure another build the same way),
// else the one built here.
inline std::string vpBinary() {
    const char* other = std::getenv("VP_BENCH_BINARY");
    return other && *other ? other : VP_BINARY;
}

// A build to compare with in the same run (VP_BASELINE_BINARY), or "" when none is named.
inline std::string baselineBinary() {
    const char* other = std::getenv("VP_BASELINE_BINARY");
    return other && *other ? other : "";
}

// CPU seconds (user + system) the process has used so far: the scheduler's own count in
// nanoseconds where the kernel keeps one, else the clock ticks of /proc/PID/stat.
inline double cpuSeconds(int pid) {
    std::ifstream sched("/proc/" + std::to_string(pid) + "/schedstat");
    double ns = 0;
    if (sched >> ns) return ns / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.empty()) return 0;
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 3; i < 14; ++i) fields >> skip;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A figure of the process's /proc/PID/status ("VmHWM", "voluntary_ctxt_switches"), 0 when
// it has none.
inline long statusFigure(int pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return 0;
}

// The most memory the process has held in RAM so far (VmHWM), in kB.
inline long peakRssKb(int pid) { return statusFigure(pid, "VmHWM"); }

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// `count` empty files that are none of the program's ("photo000123.jpg"), as a camera's
// or a download directory holds them.
inline bool crowd(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(1000000 + i);
        int fd = ::open((dir + "/photo" + name.substr(1) + ".jpg").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        ::close(fd);
    }
    return true;
}

// The median of the samples (0 when there are none).
inline double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

using namespace std::chrono_literals;

// The text (UTF-8) stands at that cell within the time given.
inline bool showsAt(e2e::PtyTerminal& term, int row, int col, const std::string& utf8,
                    std::chrono::milliseconds patience = 15s) {
    return e2e::ScreenWait(term, patience)(row, col, utf8);
}

// The first name on the main screen's first row: where the list shows once it is drawn.
constexpr int kFirstListRow = 12, kNameColumn = 4;

inline void writeFile(const std::string& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// A work directory as a user keeps it: the banner, the settings and a full list.
inline void prepareListDir(const std::string& dir, const std::vector<Person>& people) {
    e2e::prepareWorkDir(dir, VP_TITLE_DAT);
    writeFile(dir, "vp.lst", listFileOf(people));
}

// vp started in `dir` (with `args`), up to its main screen showing `firstName` on the first
// row and then quiet; false when it did not get there.
inline bool startToMainScreen(e2e::PtyTerminal& term, const std::string& binary, const std::string& dir,
                              const std::string& firstName, const std::vector<std::string>& args = {}) {
    return term.start({binary, args, dir, {}}) && showsAt(term, kFirstListRow, kNameColumn, firstName) &&
           term.waitQuiet(150ms, 5s);
}

// Opens the options menu and puts its bar on the item of that letter, ready for ENTER.
inline bool toMenuItem(e2e::PtyTerminal& term, char letter) {
    term.sendKey(e2e::Key::f1);
    if (!e2e::ScreenWait(term, 5s)("Add to Vantaphone's list")) return false;
    term.waitQuiet(50ms, 5s);
    term.sendText(std::string(1, letter));
    return term.waitQuiet(50ms, 5s);
}

// ENTER, then the time until `shows` is on the screen.
inline bool enterUntil(e2e::PtyTerminal& term, const std::string& shows) {
    term.sendKey(e2e::Key::enter);
    return e2e::ScreenWait(term, 15s)(shows);
}

inline void endSession(e2e::PtyTerminal& term) {
    term.signal(SIGTERM);
    term.waitForExit(5s);
}

// What one run of an activity cost: the time until its result showed, the CPU it used.
struct Cost {
    double ms = 0, cpuMs = 0;
    bool ok = false;
};

// The name a name sort puts first.
inline std::string firstByName(std::vector<Person> people) {
    auto key = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    };
    return std::min_element(people.begin(), people.end(),
                            [&](const Person& a, const Person& b) { return key(a.name) < key(b.name); })
        ->name;
}

// Where a run happens: the program, its directory, its command line and the list file
// that command line names.
struct Run {
    std::string binary;
    std::string dir;
    std::vector<std::string> args = {};
    std::string listFile = "vp.lst";
};

// The whole sort by name of the list: from ENTER in the order menu until the main screen
// shows the sorted list again (the restart that reads it included).
inline Cost sortByName(const Run& run, const std::vector<Person>& people) {
    writeFile(run.dir, run.listFile, listFileOf(people));
    e2e::PtyTerminal term;
    Cost cost;
    if (startToMainScreen(term, run.binary, run.dir, people.front().name, run.args) && toMenuItem(term, 's') &&
        enterUntil(term, "Name - Ascending Order") && term.waitQuiet(100ms, 5s)) {
        double cpu = cpuSeconds(term.pid());
        auto start = std::chrono::steady_clock::now();
        term.sendKey(e2e::Key::enter);
        cost.ok = showsAt(term, kFirstListRow, kNameColumn, firstByName(people));
        cost.ms = millisecondsSince(start);
        term.waitQuiet(100ms, 5s);
        cost.cpuMs = (cpuSeconds(term.pid()) - cpu) * 1000;
    }
    endSession(term);
    return cost;
}

}  // namespace vp::bench
