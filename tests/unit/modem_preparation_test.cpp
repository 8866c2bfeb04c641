// The lines a modem is prepared with, and how each is waited for.
#include "dialer/modem_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vp {
namespace {

// Holds the four values of a PreparationLine that the cases compare, as a plain struct, so that
// the tables can write each expected line as a braced list; reply stands for awaitsReply.
struct Line {
    std::string text;
    double quietBefore, pause;
    bool reply;
};

std::vector<Line> linesOf(const Settings& s, const CallOptions& o, bool noHangup) {
    std::vector<Line> out;
    for (const PreparationLine& l : preparationLines(s, o, noHangup))
        out.push_back({l.text, l.quietBefore, l.pause, l.awaitsReply});
    return out;
}

// The seconds are compared exactly, without a tolerance, which works because the expected values
// are whole numbers that a double holds exactly.
bool operator==(const Line& a, const Line& b) {
    return a.text == b.text && a.quietBefore == b.quietBefore && a.pause == b.pause && a.reply == b.reply;
}

void PrintTo(const Line& l, std::ostream* os) {
    *os << "{" << l.text << " quiet " << l.quietBefore << " pause " << l.pause << (l.reply ? " reply}" : "}");
}

TEST(ModemPreparation, LinesAsACallSendsThem) {
    struct Case {
        const char* name;
        const char* hangup;
        const char* init;
        const char* baud;
        bool keypadTones;
        bool noHangup;
        std::vector<Line> lines;
    };
    // Goes after the hang-up lines and before the initialisation. With keypad tones S11 is 250
    // instead of 70, so that case writes out its own line.
    const Line registers{"AT S8=2 S11=70\r", 0, 0, true};
    // clang-format off
    const Case cases[] = {
        {"theDefaults", "ATH0", "AT S7=45 M1 X4 V1 Q0 L3", "2400", false, false,
         {{"ATH0\r", 0, 1, true}, registers, {"AT S7=45 M1 X4 V1 Q0 L3\r", 0, 2, true}}},
        {"slashH", "ATH0", "ATZ", "9600", false, true, {registers, {"ATZ\r", 0, 1, true}}},
        {"keypadTones", "ATH0", "ATZ", "9600", true, true, {{"AT S8=2 S11=250\r", 0, 0, true}, {"ATZ\r", 0, 1, true}}},
        {"escapeThenHangUp", "+++^MATH0", "ATZ", "9600", false, false,
         {{"+++", 1, 1, false}, {"ATH0\r", 0, 1, true}, registers, {"ATZ\r", 0, 1, true}}},
        {"hangUpPausesAndEndingSeparator", "ATH0~^M", "ATZ", "9600", false, false,
         {{"ATH0,\r", 0, 1, true}, registers, {"ATZ\r", 0, 1, true}}},
        {"initSplitAtEachSeparator", "ATH0", "ATZ^M AT S7=45^MAT&C1", "9600", false, true,
         {registers, {"ATZ\r", 0, 0, true}, {"AT S7=45\r", 0, 0, true}, {"AT&C1\r", 0, 1, true}}},
        {"initBeginningWithSeparatorGoesWhole", "ATH0", "^MATZ", "9600", false, true, {registers, {"^MATZ\r", 0, 1, true}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Settings s;
        s.hangupCommand = c.hangup;
        s.modemInit = c.init;
        // The one case at 2400 expects a pause of 2 seconds after its last line, the cases at 9600
        // expect 1.
        s.baudRate = c.baud;
        // The blank in front must not reach the modem: this value has to come out as S8=2 in the
        // registers line.
        s.pauseSeconds = " 2";
        CallOptions o;
        o.useKeypadTones = c.keypadTones ? 1 : 0;
        EXPECT_EQ(linesOf(s, o, c.noHangup), c.lines) << c.name;
    }
}

}  // namespace
}  // namespace vp
