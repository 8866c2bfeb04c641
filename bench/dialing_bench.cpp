// The fixed waiting from ENTER on the list to the dial command, with a modem that answers
// every command at once: the hang-up's second and the pause after the initialisation string
// (1 s above 2400 baud, else 2 s), whatever form the modem's answers take. Reported as
// `secondsToDial` of virtual time; the time per iteration is the work of preparing.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "hayes_adapter.h"
#include "platform/keys.h"
#include "scenario.h"

namespace vp::test {
namespace {

constexpr double kEnterAt = 1.0;

// range(0): the speed; range(1): 1 for word replies with echo, 0 for numeric codes without.
void BM_EnterToDialCommand(benchmark::State& state) {
    const std::string speed = std::to_string(state.range(0));
    const bool words = state.range(1) != 0;
    double toDial = 0;
    for (auto _ : state) {
        hayes::Options options;
        options.echo = words;
        options.verbose = words;
        hayes::HayesModem modem(options);
        Scenario sc;
        std::string cnf = configText();
        cnf.replace(cnf.find("2400"), 4, speed);
        sc.dir().write("vp.cnf", cnf);
        sc.dir().write("vp.lst", listEntry("Ann Archer", "Accountant", "555-0101"));
        attachHayesModem(sc.platform, modem);
        double dialedAt = -1;
        TestSerialPort& port = sc.platform.port();
        auto feed = port.responder;
        port.responder = [&](std::string_view bytes, TestSerialPort& p) {
            if (dialedAt < 0 && bytes.substr(0, 3) == "ATD") dialedAt = sc.platform.now();
            feed(bytes, p);
        };
        sc.screen().pressAt(kEnterAt, key::enter);
        sc.platform.patience = 5;
        sc.run();
        toDial = dialedAt - kEnterAt;
    }
    state.counters["secondsToDial"] = toDial;
}

BENCHMARK(BM_EnterToDialCommand)
    ->ArgsProduct({{2400, 9600}, {1, 0}})
    ->ArgNames({"baud", "words"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp::test

BENCHMARK_MAIN();
