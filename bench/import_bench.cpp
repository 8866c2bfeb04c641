// Importing a phone's export of 10,000 contacts into a list: the vCard and the CSV reader,
// the conversion to the list's text, the duplicate check against a list that fills up at
// 300, and the one write of the list file.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "contacts/contact_commands.h"
#include "contacts/contact_file.h"
#include "contacts/list_import.h"
#include "lists/phone_list.h"
#include "platform/files.h"
#include "test_platform.h"

namespace {

constexpr int kContacts = 10000;

std::string phoneVcards() {
    std::string text;
    for (int i = 0; i < kContacts; ++i) {
        std::string n = std::to_string(i);
        text += "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller " + n +
                ";J=C3=BCrgen;;;\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller " + n +
                "\r\nTEL;CELL:+49 170 " + n + "\r\nTEL;WORK:+49 30 " + n + "\r\nNOTE:met at the fair\\, stand " + n +
                "\r\nEND:VCARD\r\n";
    }
    return text;
}

std::string phoneCsv() {
    std::string text = "First Name,Last Name,Company,Mobile Phone,Business Phone,Notes\r\n";
    for (int i = 0; i < kContacts; ++i) {
        std::string n = std::to_string(i);
        text += "Jürgen,Müller " + n + ",Acme,+49 170 " + n + ",+49 30 " + n + ",\"met at the fair, stand " + n + "\"\r\n";
    }
    return text;
}

// Reading and merging only.
void mergeContacts(benchmark::State& state) {
    const std::string text = state.range(0) ? phoneCsv() : phoneVcards();
    for (auto _ : state) {
        auto list = std::make_unique<vp::PhoneList>();
        vp::ImportCounts counts = vp::addContacts(*list, *vp::readContacts(text));
        if (list->entryCount != vp::MAX_ENTRIES) state.SkipWithError("the list did not fill up");
        benchmark::DoNotOptimize(counts);
    }
    state.SetLabel(state.range(0) ? "CSV" : "vCard 2.1");
}
BENCHMARK(mergeContacts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole command: the file read, the list read and written.
void importCommand(benchmark::State& state) {
    vp::test::TempDir dir;
    dir.write("phone.vcf", phoneVcards());
    vp::Files files(dir.path());
    for (auto _ : state) {
        state.PauseTiming();
        if (files.exists("vp.lst")) files.remove("vp.lst");
        state.ResumeTiming();
        std::ostringstream out, err;
        if (vp::importContacts(files, dir.path() + "/phone.vcf", "vp", out, err) != 0) state.SkipWithError("import failed");
    }
}
BENCHMARK(importCommand)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
