// A RING while the call is being placed: someone is calling on this line, so nothing is
// dialed into it; the modem is hung up, the list comes back and the port is given up.
#include <ostream>
#include <string>

#include "call_fixture.h"

namespace vp::test {
namespace {

struct RingCase {
    const char* name;
    double at;
    std::string sent;  // everything the modem got
};
void PrintTo(const RingCase& c, std::ostream* os) { *os << c.name; }

class RingWhileDialing : public CallTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingWhileDialing, HangsUpAndGoesBackToTheList) {
    const RingCase& c = GetParam();
    option(cnf::redial, true);  // and still no redial
    port().replyAt(c.at, "\r\nRING\r\n");
    press(1, key::enter);
    at(c.at + 0.5, [this] {
        EXPECT_EQ(s().text(24, 2, 40), " The line is ringing: an incoming call. ") << s().dump();
        EXPECT_EQ(s().attr(24, 3), 79);
        EXPECT_FALSE(onMainScreen());
    });
    at(c.at + 1.9, [this] { EXPECT_FALSE(onMainScreen()) << "the message stays two seconds"; });
    at(c.at + 2.3, [this] {
        EXPECT_TRUE(onMainScreen()) << s().dump();
        EXPECT_FALSE(port().isOpen()) << "the port waits with the list";
    });
    run("", 10);
    EXPECT_EQ(received(), c.sent) << timeline();
    EXPECT_EQ(port().dtrDrops, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, RingWhileDialing,
    ::testing::Values(RingCase{"inTheHangupPause", 1.5, "ATH0\rATH0\r"},
                      RingCase{"inTheInitialisationPause", 3, "ATH0\rAT S8=2 S11=70\rAT S7=45 M1 X4 V1 Q0 L3\rATH0\r"},
                      // Dialed already: a CR aborts the dial before the hang-up.
                      RingCase{"inTheDialWait", 5, "ATH0\r" + preparedAndDialed("5550101") + "\rATH0\r"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vp::test
