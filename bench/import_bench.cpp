// Importing a phone's export into a list. In process: the vCard and CSV readers, the
// conversion to the list's text and numbers, the duplicate check against a list that fills
// up at 300. As a user runs it: build/vp --import of 10,000 and 100,000 vCard 2.1 contacts
// against abook --convert of the same file, measured in the same run: the CPU time of each
// and vp's peak memory, which is to stay within twice that of a 300-contact import plus the
// size of the file. GNU time measures both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "contacts/contact_file.h"
#include "contacts/list_import.h"
#include "lists/phone_list.h"
#include "test_platform.h"

namespace {

std::string phoneVcards(int contacts) {
    std::string text;
    for (int i = 0; i < contacts; ++i) {
        std::string n = std::to_string(i);
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller " + n +
                ";J=C3=BCrgen;;;\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller " + n +
                "\r\nTEL;CELL:+49 170 " + n + "\r\nTEL;WORK:+49 30 " + n + "\r\nNOTE:met at the fair\\, stand " + n +
                "\r\nEND:VCARD\r\n";
    }
    return text;
}

std::string phoneCsv(int contacts) {
    std::string text = "First Name,Last Name,Company,Mobile Phone,Business Phone,Notes\r\n";
    for (int i = 0; i < contacts; ++i) {
        std::string n = std::to_string(i);
        text +=
            "Jürgen,Müller " + n + ",Acme,+49 170 " + n + ",+49 30 " + n + ",\"met at the fair, stand " + n + "\"\r\n";
    }
    return text;
}

// Reading and merging only.
void mergeContacts(benchmark::State& state) {
    const std::string text = state.range(0) ? phoneCsv(10000) : phoneVcards(10000);
    for (auto _ : state) {
        auto list = std::make_unique<vp::PhoneList>();
        vp::ImportCounts counts = vp::addContacts(*list, *vp::readContacts(text));
        if (list->entryCount != vp::MAX_ENTRIES) state.SkipWithError("the list did not fill up");
        benchmark::DoNotOptimize(counts);
    }
    state.SetLabel(state.range(0) ? "CSV" : "vCard 2.1");
}
BENCHMARK(mergeContacts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct Run {
    bool ok = false;
    double cpuSeconds = 0;
    double peakMegabytes = 0;
};

// GNU time measures the program from a process of its own: a child of this one would
// count the benchmark's own memory, which it shares until the exec, as its peak.
constexpr const char* kTime = "/usr/bin/time";

// Runs the program in `dir` with its output thrown away; its CPU time and peak memory.
Run measured(const std::vector<std::string>& command, const std::string& dir) {
    const std::string report = dir + "/.rusage";
    std::vector<std::string> argv = {kTime, "-f", "%U %S %M", "-o", report};
    argv.insert(argv.end(), command.begin(), command.end());
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Run run;
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        if (chdir(dir.c_str()) != 0 || null < 0) _exit(126);
        dup2(null, 1);
        dup2(null, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // The last line: time puts "Command exited with non-zero status N" before it.
    std::ifstream in(report);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    double user = 0, system = 0, kilobytes = 0;
    std::istringstream(last) >> user >> system >> kilobytes;
    run.cpuSeconds = user + system;
    run.peakMegabytes = kilobytes / 1024.0;
    return run;
}

std::string abookPath() {
    for (const char* p : {"/usr/bin/abook", "/usr/local/bin/abook"})
        if (access(p, X_OK) == 0) return p;
    return {};
}

Run importInto(const vp::test::TempDir& dir, const std::string& file) {
    unlink((dir.path() + "/vp.lst").c_str());
    return measured({VP_BINARY, "--import", file}, dir.path());
}

// vp --import against abook --convert of the same file, in the same run.
void importAgainstAbook(benchmark::State& state) {
    const int contacts = static_cast<int>(state.range(0));
    vp::test::TempDir dir;
    const std::string text = phoneVcards(contacts);
    dir.write("phone.vcf", text);
    dir.write("small.vcf", phoneVcards(300));
    const std::string abook = abookPath();
    if (access(kTime, X_OK) != 0) {
        state.SkipWithError("GNU time is not installed (apt-get install time)");
        return;
    }
    const Run small = importInto(dir, "small.vcf");
    double vpCpu = 0, abookCpu = 0, peak = 0;
    for (auto _ : state) {
        Run vpRun = importInto(dir, "phone.vcf");
        if (!vpRun.ok || !small.ok) {
            state.SkipWithError("vp --import failed");
            break;
        }
        vpCpu += vpRun.cpuSeconds;
        peak = std::max(peak, vpRun.peakMegabytes);
        state.SetIterationTime(vpRun.cpuSeconds);
        if (abook.empty()) continue;
        Run abookRun = measured({abook, "--convert", "--informat", "vcard", "--infile", "phone.vcf", "--outformat",
                                 "csv", "--outfile", "/dev/null"},
                                dir.path());
        abookCpu += abookRun.cpuSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    const double input = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    const double limit = 2 * small.peakMegabytes + input;
    state.counters["vp_cpu_ms"] = vpCpu / n * 1000;
    if (!abook.empty()) state.counters["abook_cpu_ms"] = abookCpu / n * 1000;
    state.counters["peak_MB"] = peak;
    state.counters["limit_MB"] = limit;
    bool fast = abook.empty() || vpCpu <= abookCpu;
    state.SetLabel(std::string(fast ? "CPU within abook's" : "CPU OVER abook's") +
                   (peak <= limit ? ", memory within the limit" : ", memory OVER the limit") +
                   (abook.empty() ? " (abook not installed)" : ""));
}
BENCHMARK(importAgainstAbook)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Files made to be slow or large: a note folded 1,000,000 times (7 MB) and 50 MB of commas.
// Time and memory grow with the file, never faster.
void pathologicalFile(benchmark::State& state) {
    if (access(kTime, X_OK) != 0) {
        state.SkipWithError("GNU time is not installed (apt-get install time)");
        return;
    }
    vp::test::TempDir dir;
    std::string text;
    if (state.range(0) == 0) {
        text = "BEGIN:VCARD\r\nFN:Ann\r\nTEL:1\r\nNOTE:x";
        for (int i = 0; i < 1000000; ++i) text += "\r\n folds";
        text += "\r\nEND:VCARD\r\n";
    } else {
        text.assign(50u << 20, ',');
    }
    dir.write("odd.txt", text);
    const double input = static_cast<double>(text.size()) / (1024.0 * 1024.0);
    text.clear();
    text.shrink_to_fit();
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        unlink((dir.path() + "/vp.lst").c_str());
        Run run = measured({VP_BINARY, "--import", "odd.txt"}, dir.path());
        cpu += run.cpuSeconds;
        peak = std::max(peak, run.peakMegabytes);
        state.SetIterationTime(run.cpuSeconds);
    }
    state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1000;
    state.counters["input_MB"] = input;
    state.counters["peak_MB"] = peak;
    state.SetLabel(state.range(0) == 0 ? "7 MB of folds" : "50 MB of commas");
}
BENCHMARK(pathologicalFile)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
