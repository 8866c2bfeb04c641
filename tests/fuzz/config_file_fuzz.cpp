// Any bytes as "vp.cnf": the reader never crashes or hangs, and a configuration it read in
// full survives a write and a second read unchanged.
#include <cstddef>
#include <cstdint>

#include "config/config_file.h"
#include "fuzz_dir.h"
#include "platform/files.h"

namespace {

using namespace vp;
using fuzz::check;

bool read(Files& files, Configuration& c) { return !readConfiguration(files, c).failed(); }

// Compares field by field, so a field added to the configuration must be added here too, or its
// loss in the round trip goes unnoticed.
bool same(const Configuration& a, const Configuration& b) {
    const Settings& x = a.settings;
    const Settings& y = b.settings;
    return x.comPort == y.comPort && x.baudRate == y.baudRate && x.dialMode == y.dialMode &&
           x.fileViewer == y.fileViewer && x.pauseSeconds == y.pauseSeconds && x.redialPause == y.redialPause &&
           x.creditCardNumber == y.creditCardNumber && x.creditCardPrefix == y.creditCardPrefix &&
           x.dialPrefix == y.dialPrefix && x.modemInit == y.modemInit && x.hangupCommand == y.hangupCommand &&
           x.ignoreDigits == y.ignoreDigits && x.comPortNumber == y.comPortNumber &&
           x.pauseSecondsNumber == y.pauseSecondsNumber && a.macros.text == b.macros.text &&
           a.options.useRedial == b.options.useRedial && a.options.useNotes == b.options.useNotes &&
           a.options.useKeypadTones == b.options.useKeypadTones && a.options.useCreditCard == b.options.useCreditCard &&
           a.options.useDialPrefix == b.options.useDialPrefix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Truncates the file of the previous input, so no tail of a longer one is left to be read.
    fuzz::writeInput("vp.cnf", data, size);
    Files files(fuzz::scratchDir());
    Configuration first;
    // A refused input is a good result: the reader only had to survive it.
    if (!read(files, first)) return 0;
    // Only a to z break this; digits, blanks and bytes above 127 pass.
    for (char c : first.settings.dialMode + first.settings.fileViewer) check(c < 'a' || c > 'z', "upper case");
    writeConfiguration(files, first);
    // A fresh object, so a value the second read misses cannot be hidden by one left from the
    // first.
    Configuration second;
    check(read(files, second), "a written configuration reads back");
    check(same(first, second), "configuration after round trip");
    return 0;
}
