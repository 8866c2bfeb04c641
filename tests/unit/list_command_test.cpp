// vp --list: the entries for scripts, every one the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "contacts/contact_commands.h"
#include "lists/list_file.h"
#include "platform/files.h"
#include "test_platform.h"

namespace vp {
namespace {

// Lays an entry out as three CRLF lines: the name in 36 columns with the count right behind it,
// then description and number in 60 each. resize also cuts longer text.
std::string entry(std::string name, int calls, std::string description, std::string number) {
    name.resize(36, ' ');
    description.resize(60, ' ');
    number.resize(60, ' ');
    return name + countText(calls) + "\r\n" + description + "\r\n" + number + "\r\n";
}

class ListCommand : public ::testing::Test {
protected:
    // Empties both streams first, so a test may call this repeatedly and see only the last run's
    // output. The name comes without its extension: "vp" reads vp.lst.
    int list(const std::string& format, const std::string& name = "vp") {
        out.str("");
        err.str("");
        return printList(files, name, format, out, err);
    }
    test::TempDir dir;
    Files files{dir.path()};
    std::ostringstream out, err;
};

TEST_F(ListCommand, Formats) {
    // \x81 is ü in code page 437 and must come out as UTF-8. The comma and the quotes force csv to
    // quote and double, and json to escape.
    dir.write("vp.lst",
              entry("M\x81ller, Ann", 3, "Office, \"north\"", "555-0101") + entry("Bob", 0, "", "9~555-0102"));
    struct Case {
        const char* format;
        const char* out;
    } cases[] = {
        {"", "Müller, Ann\tOffice, \"north\"\t555-0101\t3\nBob\t\t9~555-0102\t0\n"},
        {"text", "Müller, Ann\tOffice, \"north\"\t555-0101\t3\nBob\t\t9~555-0102\t0\n"},
        {"csv",
         "Name,Description,Number,Calls\r\n"
         "\"Müller, Ann\",\"Office, \"\"north\"\"\",555-0101,3\r\nBob,,9~555-0102,0\r\n"},
        {"json",
         "[\n{\"name\":\"Müller, Ann\",\"description\":\"Office, \\\"north\\\"\",\"number\":\"555-0101\","
         "\"calls\":3},\n{\"name\":\"Bob\",\"description\":\"\",\"number\":\"9~555-0102\",\"calls\":0}\n]\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list(c.format), 0) << c.format << err.str();
        EXPECT_EQ(out.str(), c.out) << c.format;
    }
}

// Reading for the screen holds 300 entries; this output must not stop there. Entry 302 has 302 % 7
// = 1 call and the number 1000 + 302.
TEST_F(ListCommand, EntriesPastThe300thAreListedToo) {
    std::string file;
    for (int i = 1; i <= 302; ++i)
        file += entry("Entry " + std::to_string(i), i % 7, "", "555-" + std::to_string(1000 + i));
    dir.write("WORK.lst", file);
    ASSERT_EQ(list("text", "WORK"), 0) << err.str();
    std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 302);
    EXPECT_NE(text.find("Entry 302\t\t555-1302\t1\n"), std::string::npos);
}

// Both refusals explain themselves on err, and an unknown format leaves out empty even though the
// list exists.
TEST_F(ListCommand, Statuses) {
    EXPECT_EQ(list("text", "NONE"), kExitNoInput);
    EXPECT_EQ(err.str(), "vp: there is no list NONE.lst here\n");
    dir.write("vp.lst", entry("Ann", 0, "", "555"));
    EXPECT_EQ(list("vcard"), kExitUsage);
    EXPECT_EQ(err.str(), "vp: --list writes text, csv or json, not \"vcard\"; try 'vp --help'\n");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vp
