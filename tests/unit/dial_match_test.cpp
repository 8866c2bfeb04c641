// What `vp --dial WHAT` dials: the matching rules over a small list.
#include "lists/dial_match.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lists/list_file.h"

namespace vp {
namespace {

std::unique_ptr<PhoneList> sampleList() {
    auto list = std::make_unique<PhoneList>();
    const char* entries[][2] = {
        {"John Smith", "555-0101"},  {"Joan Jones", "(555) 0102"}, {"Jo", "555-0103"},
        {"Joe Baker", "1-555-0143"}, {"Anna@Bell", "555-0105"},    {"M\x81ller", "555-0106"},
        {"Office", "9~555-0107"},    {"Office 2", "555-0108~12"},  {"Second Office", "1-555-0143"},
        {"zed", "A555-0110"},
    };
    for (auto& [name, number] : entries) {
        PhoneEntry& e = list->entries[static_cast<size_t>(list->entryCount++)];
        e.name = name;
        e.number = number;
    }
    return list;
}

TEST(DialMatch, Rules) {
    struct Case {
        const char* what;
        DialMatch::Kind kind;
        int entry;
        int count;
        const char* number;
    } cases[] = {
        // A name: the one named so, case ignored, before any that only start with it.
        {"Jo", DialMatch::oneEntry, 3, 1, ""},
        {"jo", DialMatch::oneEntry, 3, 1, ""},
        {"john", DialMatch::oneEntry, 1, 1, ""},
        {"Joan Jones", DialMatch::oneEntry, 2, 1, ""},
        {"JOE", DialMatch::oneEntry, 4, 1, ""},
        {"J", DialMatch::severalEntries, 1, 4, ""},
        {"Off", DialMatch::severalEntries, 7, 2, ""},
        {"Office", DialMatch::oneEntry, 7, 1, ""},
        {"  office  ", DialMatch::oneEntry, 7, 1, ""},
        {"AnnaBell", DialMatch::oneEntry, 5, 1, ""},  // as the screen shows it
        {"Müller", DialMatch::oneEntry, 6, 1, ""},    // UTF-8 from the command line
        // A number, or a link: the first entry whose number has its digits.
        {"15550143", DialMatch::oneEntry, 4, 1, ""},
        {"tel:+1-555-0143", DialMatch::oneEntry, 4, 1, ""},
        {"555 0102", DialMatch::oneEntry, 2, 1, ""},
        {"tel:555-0108;ext=12", DialMatch::oneEntry, 8, 1, ""},
        {"95550107", DialMatch::oneEntry, 7, 1, ""},
        {"5550110", DialMatch::oneEntry, 10, 1, ""},  // a macro letter is no digit
        // A number in no entry is dialed as it stands.
        {"tel:+1-555-0199", DialMatch::numberOnly, 0, 0, "+1-555-0199"},
        {"555-0143", DialMatch::numberOnly, 0, 0, "555-0143"},
        {"tel:*67-555-0199", DialMatch::numberOnly, 0, 0, "*67-555-0199"},
        // Neither.
        {"Xavier", DialMatch::nothing, 0, 0, ""},
        {"tel:abc", DialMatch::nothing, 0, 0, ""},
        {"tel:Jo", DialMatch::nothing, 0, 0, ""},  // a link never names an entry
        {"", DialMatch::nothing, 0, 0, ""},
    };
    auto list = sampleList();
    for (const Case& c : cases) {
        DialMatch m = matchDialTarget(*list, c.what);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(m.entry, c.entry) << c.what;
        EXPECT_EQ(m.count, c.count) << c.what;
        EXPECT_EQ(m.number, c.number) << c.what;
    }
}

// A name that is also the beginning of a number is taken as a name first.
TEST(DialMatch, NamesComeBeforeNumbers) {
    auto list = std::make_unique<PhoneList>();
    list->entryCount = 2;
    list->entries[0] = {"555 Taxi", "", "555-0001", 0};
    list->entries[1] = {"Home", "", "555", 0};
    DialMatch m = matchDialTarget(*list, "555");
    EXPECT_EQ(m.kind, DialMatch::oneEntry);
    EXPECT_EQ(m.entry, 1);
}

}  // namespace
}  // namespace vp
