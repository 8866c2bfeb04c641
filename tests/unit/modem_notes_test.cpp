// The texts below the call window: long notes on two rows, long device paths shortened.
#include "dialer/modem_notes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

TEST(ModemNotes, ALongNoteTakesTwoRowsAfterItsColon) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"The line is ringing: an incoming call.", {"The line is ringing: an incoming call."}},
        {std::string(kNoResultCodes),
         {"The modem sent no result codes:", "put Q0 V1 (and E0 if you like) in the initialisation string."}},
        {std::string(kInitialisationRefused),
         {"The modem refused the initialisation string (ERROR):", "check it in the configuration."}},
        // No colon early enough: at the last blank that fits.
        {std::string(70, 'a') + " " + std::string(20, 'b'), {std::string(70, 'a'), std::string(20, 'b')}},
        // No blank at all: cut at the width, the rest cut too.
        {std::string(200, 'x'), {std::string(78, 'x'), std::string(78, 'x')}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows = noteRows(c.text, 78);
        EXPECT_EQ(rows, c.rows) << c.text;
        for (const std::string& row : rows) EXPECT_LE(row.size(), 78u) << c.text;
    }
}

// The reason always stays whole; the device path gives up its middle.
TEST(ModemNotes, AProblemLineShortensTheDevicePathNotTheReason) {
    const std::string byId = "/dev/serial/by-id/usb-U.S._Robotics_USB_Modem_0000001-if00";
    const std::string refused = "permission refused: add yourself to group dialout, log in again";
    const std::string inUse = "in use (locked by process 4242)";
    struct Case {
        std::string device, problem, line;
    };
    const Case cases[] = {
        {"/dev/ttyS0", "/dev/ttyS0: not found", " /dev/ttyS0: not found "},
        {byId, byId + ": " + refused, " /dev/...-if00: " + refused + " "},
        {byId, byId + ": " + inUse, " /dev/serial/by-id/usb...SB_Modem_0000001-if00: " + inUse + " "},
        // Too long a reason for any path: the line is cut at the end as before.
        {byId, byId + ": " + std::string(90, 'r'), " " + byId + ": " + std::string(80 - byId.size() - 3, 'r')},
        // A problem that does not name the device is left as it is.
        {"/dev/ttyS0", "no COM1 link here; /dev/ttyS0 is not a modem",
         " no COM1 link here; /dev/ttyS0 is not a modem "},
    };
    for (const Case& c : cases) {
        std::string line = problemLine(c.device, c.problem, 80);
        EXPECT_EQ(line, c.line) << c.problem;
        EXPECT_LE(line.size(), 80u) << c.problem;
    }
}

}  // namespace
}  // namespace vp
