#pragma once
// Shared by the list-activity scenarios: a list on disk and keys scripted one per second.
#include <sys/stat.h>

#include <string>

#include "platform/keys.h"
#include "platform/text.h"
#include "scenario.h"

namespace vp::test {

// Keys scripted one after another, a second apart, so that each arrives after the screen
// before it has flushed the keyboard.
struct KeyScript {
    TestConsole& console;
    double time = 1;
    KeyScript& press(int key) {
        console.pressAt(time++, key);
        return *this;
    }
    KeyScript& type(const std::string& text) {
        console.typeAt(time++, text);
        return *this;
    }
    // F1, the item's letter, ENTER.
    KeyScript& menu(char letter) { return press(key::f1).press(letter).press(key::enter); }
};

// `count` distinct entries, "Entry 001" onwards.
inline std::string numberedEntries(int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(1000 + i).substr(1);
        out += listEntry("Entry " + n, "Note " + n, "555-" + n);
    }
    return out;
}

struct ListScenario {
    Scenario sc;
    KeyScript keys{sc.screen()};
    explicit ListScenario(const std::string& list = threeEntries()) {
        sc.dir().write("vp.cnf", configText());
        sc.dir().write("vp.lst", list);
    }
    TestConsole& s() { return sc.screen(); }
    std::string file(const std::string& name = "vp.lst") const { return sc.dir().read(name); }
    void makeReadOnly(const std::string& name = "vp.lst") const {
        ::chmod((sc.dir().path() + "/" + name).c_str(), 0444);
    }
    // Whether any screen row holds the text.
    bool showsText(const std::string& text) { return sc.screen().showsText(text); }
    // The not-allowed screen's command line, without the blanks that centre it.
    std::string commandShown() { return trimmed(s().text(15, 17, 47)); }
};

}  // namespace vp::test
