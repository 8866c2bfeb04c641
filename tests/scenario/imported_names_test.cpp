// A card written to attack whoever shows the list, the log or an export on a terminal:
// escape sequences, and the PC's pictures that code page 437 stores on control bytes (← is
// ESC, • is BEL). Imported, called and logged, then exported, no file holds a control byte.
#include <sstream>
#include <string>

#include "call_fixture.h"
#include "contacts/contact_commands.h"
#include "platform/files.h"

namespace vp::test {
namespace {

// The bytes of a CR LF text that are control bytes, as "offset:byte" (empty when none).
std::string controlBytes(const std::string& text) {
    std::string found;
    for (size_t i = 0; i < text.size(); ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        bool lineEnd =
            (b == '\r' && i + 1 < text.size() && text[i + 1] == '\n') || (b == '\n' && i > 0 && text[i - 1] == '\r');
        // In UTF-8, the C1 controls are C2 80 to C2 9F.
        bool c1 = b == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if ((b < 0x20 && !lineEnd) || b == 0x7F || c1) found += std::to_string(i) + ":" + std::to_string(b) + " ";
    }
    return found;
}

const std::string kAttack =
    "BEGIN:VCARD\r\nVERSION:3.0\r\n"
    "FN:Eve \xE2\x86\x90]0;owned\xE2\x80\xA2 \x1B[2J\x07 \xC2\x9B\x33\x31m\x7F\r\n"
    "NOTE:\xE2\x86\x90[31mred\xE2\x86\x90[0m \xE2\x99\xAA\xE2\x97\x99\r\n"
    "TEL:555\x1B"
    "0100\x07\r\nEND:VCARD\r\n";

struct ImportedAttack : CallTest {
    ImportedAttack() {
        TempDir book;
        book.write("card.vcf", kAttack);
        Files files(book.path());
        std::ostringstream out, err;
        ImportRequest request{book.path() + "/card.vcf", "card.vcf", "vp", "", 0};
        EXPECT_EQ(importContacts(files, request, out, err), 0) << err.str();
        list = book.read("vp.lst");
    }
};

TEST_F(ImportedAttack, NoControlByteInTheListTheLogOrTheExport) {
    EXPECT_EQ(controlBytes(list), "") << list;
    EXPECT_EQ(list.substr(0, 36), "Eve <-]0;owned*  [2J  ?31m          ")
        << "the pictures as letters, controls as blanks";
    EXPECT_NE(list.find("\r\n5550100 "), std::string::npos) << list;

    press(1, key::enter);
    press(25, key::enter);
    press(35, key::esc);
    run();
    std::string log = sc.dir().read("vp.log");
    ASSERT_NE(log.find("Eve <-]0;owned*"), std::string::npos) << "the call was logged: " << log;
    EXPECT_EQ(controlBytes(log), "") << log;
    EXPECT_EQ(controlBytes(sc.dir().read("vp.lst")), "");

    Files files(sc.dir().path());
    for (std::string format : {"vcard", "csv"}) {
        std::ostringstream out, err;
        ASSERT_EQ(exportContacts(files, "vp", format, out, err), 0) << err.str();
        EXPECT_EQ(controlBytes(out.str()), "") << format << "\n" << out.str();
    }
}

}  // namespace
}  // namespace vp::test
