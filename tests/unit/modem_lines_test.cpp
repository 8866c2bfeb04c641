// The modem's replies as lines: cut at CR and LF, the echo of each command line taken out.
#include "dialer/modem_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vp {
namespace {

std::vector<std::string> linesOf(ModemLines& lines) {
    std::vector<std::string> out;
    while (std::optional<std::string> line = lines.next()) out.push_back(*line);
    return out;
}

TEST(ModemLines, ReplyLinesWithoutEcho) {
    struct Case {
        const char* name;
        std::vector<std::string> sent;      // written, in order
        std::vector<std::string> received;  // read, in order, each a read of its own
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"wordsEchoOn", {"ATH0\r"}, {"ATH0\r\r\nOK\r\n"}, {"OK"}},
        {"wordsEchoOff", {"ATH0\r"}, {"\r\nOK\r\n"}, {"OK"}},
        {"numericEchoOff", {"ATH0\r"}, {"0\r"}, {"0"}},
        {"numericEchoOn", {"ATH0\r"}, {"ATH0\r0\r"}, {"0"}},
        {"codeRightBehindTheDialEcho", {"ATDT", "5550143", "\r"}, {"ATDT5550143\r7\r"}, {"7"}},
        {"splitAcrossReads", {"ATDT5550143\r"}, {"ATDT555", "0143\r", "\r\nBU", "SY\r\n"}, {"BUSY"}},
        {"lfOnly", {}, {"OK\nERROR\n"}, {"OK", "ERROR"}},
        {"lineNotEndedYet", {}, {"\r\nOK"}, {}},
        {"echoOfEarlierLinesMissing", {"ATH0\r", "AT S8=2\r"}, {"AT S8=2\r\r\nOK\r\n"}, {"OK"}},
        {"eachEchoDroppedOnce", {"ATH0\r"}, {"ATH0\rATH0\r"}, {"ATH0"}},
        {"extendedWordKept", {"ATDT1\r"}, {"ATDT1\r\r\nCONNECT 2400/ARQ\r\n"}, {"CONNECT 2400/ARQ"}},
        {"cardPauseLines",
         {"ATDT0", "5550101", ";\r", "atdt", "1234", "\r"},
         {"ATDT05550101;\r\r\nOK\r\natdt1234\r"},
         {"OK"}},
    };
    for (const Case& c : cases) {
        ModemLines lines;
        for (const std::string& s : c.sent) lines.sent(s);
        for (const std::string& r : c.received) lines.received(r);
        EXPECT_EQ(linesOf(lines), c.lines) << c.name;
    }
}

// Noise that never ends a line cannot grow without end, and a reply after it is read.
TEST(ModemLines, EndlessNoiseIsDropped) {
    ModemLines lines;
    for (int i = 0; i < 1000; ++i) lines.received("xxxxxxxxxxxxxxxx");
    lines.received("\r\nBUSY\r\n");
    std::vector<std::string> got = linesOf(lines);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "BUSY");
    for (const std::string& line : got) EXPECT_LE(line.size(), ModemLines::kLongestLine);
}

// Each command line is owed one final reply: a wait for "the OK" cannot end on the OK
// of an earlier line, nor on an echo, a RING or an information line.
TEST(ModemLines, EachCommandLineIsOwedOneFinalReply) {
    struct Case {
        const char* name;
        std::vector<std::string> sent, received;
        int awaiting;
        bool heard, rang;
    };
    const Case cases[] = {
        {"answered", {"ATH0\r"}, {"ATH0\r\r\nOK\r\n"}, 0, true, false},
        {"echoOnly", {"ATH0\r"}, {"ATH0\r"}, 1, false, false},
        {"twoLinesOneAnswer", {"ATH0\r", "AT S8=2\r"}, {"\r\nOK\r\n"}, 1, true, false},
        {"numericCodes", {"ATH0\r", "AT S8=2\r"}, {"0\r", "4\r"}, 0, true, false},
        {"dialOutcome", {"ATDT", "555", "\r"}, {"\r\nBUSY\r\n"}, 0, true, false},
        {"loneCrOwesNothing", {"\r"}, {"\r"}, 0, false, false},
        {"ringIsNoAnswer", {"AT S8=2\r"}, {"\r\nRING\r\n"}, 1, true, true},
        {"informationIsNoAnswer", {"ATI\r"}, {"\r\nHayes 2400\r\n"}, 1, true, false},
        {"lateAnswerOwedToNobody", {}, {"\r\nOK\r\n"}, 0, true, false},
    };
    for (const Case& c : cases) {
        ModemLines lines;
        for (const std::string& bytes : c.sent) lines.sent(bytes);
        for (const std::string& bytes : c.received) lines.received(bytes);
        EXPECT_EQ(lines.awaiting(), c.awaiting) << c.name;
        EXPECT_EQ(lines.heardAnything(), c.heard) << c.name;
        EXPECT_EQ(lines.rang(), c.rang) << c.name;
    }
}

TEST(ModemLines, TheLastFinalReplyIsKept) {
    ModemLines lines;
    lines.sent("ATZ\rAT&&\r");
    lines.received("\r\nOK\r\n\r\nERROR\r\n\r\nRING\r\n");
    EXPECT_EQ(lines.lastFinal(), ModemReply::error);
    EXPECT_EQ(lines.finals(), 2);
    EXPECT_TRUE(lines.betweenLines());
    lines.sent("ATD");
    EXPECT_FALSE(lines.betweenLines()) << "the dial command goes on";
}

TEST(ModemLines, PendingRepliesDroppedAndSilenceNoticed) {
    ModemLines lines;
    EXPECT_FALSE(lines.heardAnything());
    lines.received("\r\nERROR\r\n");
    EXPECT_TRUE(lines.heardAnything());
    lines.dropPending();
    EXPECT_EQ(lines.next(), std::nullopt);
    lines.reset();
    EXPECT_FALSE(lines.heardAnything());
}

}  // namespace
}  // namespace vp
