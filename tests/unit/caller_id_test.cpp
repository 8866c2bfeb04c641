// Caller ID as modems report it, and the rings it belongs to.
#include "dialer/caller_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialer/ring_watch.h"
#include "hayes/hayes_modem.h"

namespace vp {
namespace {

// Expected fields of one case. number stays empty when the caller's number is withheld or
// unavailable, while shown then carries the word put in its place. nameAbsence comes last with a
// default, so only rows whose name is withheld need to spell it out.
struct Expect {
    std::string date, time, number, name, shown;
    Absence nameAbsence = Absence::none;
};

TEST(CallerIdLines, EveryFormModemsSend) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        Expect expect;
    };
    // Both messages go through hexText into a MESG line below, so one line has to fill several
    // fields at once.
    const std::string mdmf = hayes::networkMessage({"5550143", "TAMREL WORKS", "1225", "1312"});
    // The second byte, 0x0F, counts the 15 digits that follow: eight of date and time, seven of
    // number. The literal is split because a hex escape takes in every hex digit after it, so \x0F
    // joined to 1225 would be one overlong escape.
    const std::string sdmf =
        "\x04\x0F"
        "122513125550143"
        "\x33";
    // clang-format off
    const Case cases[] = {
        {"blanksAroundEquals",
         {"DATE = 1225", "TIME = 1312", "NMBR = 5550143", "NAME = TAMREL WORKS"},
         {"1225", "1312", "5550143", "TAMREL WORKS", "5550143"}},
        {"noBlanks",
         {"DATE=1225", "TIME=1312", "NMBR=5550143", "NAME=TAMREL WORKS"},
         {"1225", "1312", "5550143", "TAMREL WORKS", "5550143"}},
        {"blankOnOneSideOnly", {"NMBR= 5550143", "NAME =TAMREL WORKS  "}, {"", "", "5550143", "TAMREL WORKS", "5550143"}},
        {"nameBeforeNumber", {"NAME = TAMREL WORKS", "NMBR = 5550143", "TIME = 1312", "DATE = 1225"},
         {"1225", "1312", "5550143", "TAMREL WORKS", "5550143"}},
        {"numberAlone", {"NMBR = 2125550143"}, {"", "", "2125550143", "", "2125550143"}},
        {"private", {"NMBR = P"}, {"", "", "", "", "Withheld"}},
        {"privateSpelledOut", {"NMBR = PRIVATE"}, {"", "", "", "", "Withheld"}},
        {"outOfArea", {"NMBR = O"}, {"", "", "", "", "Unavailable"}},
        {"privateName", {"NMBR = 5550143", "NAME = P"}, {"", "", "5550143", "", "5550143", Absence::withheld}},
        {"mesgItemForTheName", {"NMBR = 5550143", "MESG = 080150"}, {"", "", "5550143", "", "5550143", Absence::withheld}},
        {"mesgItemWithChecksumAndBlanks", {"MESG = 04 01 4F 2A"}, {"", "", "", "", "Unavailable"}},
        {"mesgWholeMultipleMessage", {"MESG = " + hayes::hexText(mdmf)}, {"1225", "1312", "5550143", "TAMREL WORKS", "5550143"}},
        {"mesgWholeSingleMessage", {"MESG = " + hayes::hexText(sdmf)}, {"1225", "1312", "5550143", "", "5550143"}},
        {"mesgNotHexLeavesTheRest", {"NMBR = 5550143", "MESG = 08Z150"}, {"", "", "5550143", "", "5550143"}},
        {"noneForAnEmptyTag", {"DATE=1225", "NAME=<NONE>", "NMBR=5550143"},
         {"1225", "", "5550143", "", "5550143"}},
        {"controlBytesLeftOut", {"NAME = TAM\x1b[2JREL\x07"}, {"", "", "", "TAM[2JREL", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // One CallerId gathers all lines of a case, so each line may add to the fields but must
        // not clear what an earlier one set. nameBeforeNumber shows that the order does not
        // matter.
        CallerId id;
        // A line with a known tag is accepted even when its value is unusable: 08Z150 is not hex,
        // yet the MESG line returns true and the number read before it stays.
        for (const std::string& line : c.lines) EXPECT_TRUE(readCallerIdLine(line, id)) << c.name << ": " << line;
        EXPECT_EQ(id.date, c.expect.date) << c.name;
        EXPECT_EQ(id.time, c.expect.time) << c.name;
        EXPECT_EQ(id.number, c.expect.number) << c.name;
        EXPECT_EQ(id.name, c.expect.name) << c.name;
        EXPECT_EQ(id.shownNumber(), c.expect.shown) << c.name;
        EXPECT_EQ(id.nameAbsence, c.expect.nameAbsence) << c.name;
        // any() holds even with number and name both empty, since NMBR = P still tells that the
        // caller withheld the number.
        EXPECT_TRUE(id.any()) << c.name;
    }
}

// A line counts only with a known tag in capitals followed by an equals sign, so NMBR alone and
// nmbr = 5550143 are both refused. A refused line must also leave the CallerId empty.
TEST(CallerIdLines, OtherRepliesAreNoCallerId) {
    for (const char* line : {"RING", "2", "OK", "ERROR", "CONNECT 2400", "ATDT5550143", "NMBR", "nmbr = 5550143",
                             "DRON=5", "", "= 5550143", "ANID=<NONE>", "NDID=100"}) {
        CallerId id;
        EXPECT_FALSE(readCallerIdLine(line, id)) << line;
        EXPECT_FALSE(id.any()) << line;
    }
}

// Lines read at given seconds, and what the watch made of them by the end.
struct Heard {
    // Seconds on the same scale as the until argument of watch().
    double at;
    std::string line;
};

// Plays the lines in order and returns the first call that ended, or nothing if none had ended by
// until. Lines after that call are still fed to the watch, but ended() is not asked again.
std::optional<RingingCall> watch(RingWatch& w, const std::vector<Heard>& lines, double until) {
    std::optional<RingingCall> over;
    for (const Heard& h : lines) {
        // Asked before the line is fed, so that a long silence closes the old call before a new
        // RING could be counted into it.
        if (!over) over = w.ended(h.at);
        // The clock text is second 10 plus the line's own time, so a ring at 9 is stamped
        // 13:12:19. Starting at 10 keeps two digits; times must stay below 50.
        w.line(h.line, h.at, "12-25-2026", "13:12:" + std::to_string(10 + static_cast<int>(h.at)));
    }
    if (!over) over = w.ended(until);
    return over;
}

TEST(RingWatch, CallerIdBeforeOrAfterTheFirstRing) {
    struct Case {
        const char* name;
        std::vector<Heard> lines;
        int rings;
        std::string number;
        std::string firstRingTime;
    };
    // clang-format off
    const Case cases[] = {
        {"afterTheFirstRing",
         {{0, "RING"}, {1, "DATE = 1225"}, {1, "TIME = 1312"}, {1, "NMBR = 5550143"}, {6, "RING"}, {12, "RING"}},
         3, "5550143", "13:12:10"},
        {"beforeTheFirstRing", {{0, "DATE=1225"}, {0, "NMBR=5550143"}, {1, "RING"}, {7, "RING"}}, 2, "5550143",
         "13:12:11"},
        {"staleCallerIdIsNotThisCall", {{0, "NMBR = 5550143"}, {9, "RING"}}, 1, "", "13:12:19"},
        {"numericRings", {{0, "2"}, {1, "NMBR = 5550143"}, {6, "2"}}, 2, "5550143", "13:12:10"},
        {"repliesBetweenRingsChangeNothing", {{0, "RING"}, {3, "OK"}, {6, "RING"}}, 2, "", "13:12:10"},
    };
    // clang-format on
    for (const Case& c : cases) {
        RingWatch w;
        // 100 lies far beyond the eight seconds of silence after the last ring of each case, so
        // the call is over by then.
        std::optional<RingingCall> call = watch(w, c.lines, 100);
        ASSERT_TRUE(call) << c.name;
        EXPECT_EQ(call->rings, c.rings) << c.name;
        // Caller ID read one second before the ring belongs to the call; read nine seconds before,
        // it is dropped and the number is empty.
        EXPECT_EQ(call->caller.number, c.number) << c.name;
        EXPECT_EQ(call->firstRingDate, "12-25-2026") << c.name;
        // The stamp is that of the first RING, not of caller ID read earlier: in
        // beforeTheFirstRing the lines start at 0 but the ring comes at 1, giving 13:12:11.
        EXPECT_EQ(call->firstRingTime, c.firstRingTime) << c.name;
        EXPECT_FALSE(w.ringing()) << c.name;
        EXPECT_FALSE(w.ended(200)) << c.name << ": handed out once";
    }
}

TEST(RingWatch, TheCallEndsEightSecondsAfterTheLastRing) {
    RingWatch w;
    EXPECT_EQ(w.line("RING", 0, "", ""), RingWatch::Heard::firstRing);
    EXPECT_EQ(w.line("NMBR = 5550143", 1, "", ""), RingWatch::Heard::callerId);
    EXPECT_EQ(w.line("RING", 6, "", ""), RingWatch::Heard::ring);
    // The last ring at 6 plus eight seconds gives 14; the deadline moves on with the second ring.
    EXPECT_EQ(w.deadline(), 14);
    EXPECT_FALSE(w.ended(13.9));
    EXPECT_TRUE(w.ringing());
    EXPECT_EQ(w.call().rings, 2);
    // The limit itself counts as over: 13.9 is too early, 14 is enough.
    ASSERT_TRUE(w.ended(14));
    EXPECT_FALSE(w.deadline());
    // The next RING is another call, with no caller ID of its own yet.
    EXPECT_EQ(w.line("RING", 30, "", ""), RingWatch::Heard::firstRing);
    EXPECT_EQ(w.call().caller.number, "");
}

TEST(RingWatch, ForgottenWhenThePortIsGivenUp) {
    RingWatch w;
    w.line("RING", 0, "", "");
    w.forget();
    EXPECT_FALSE(w.ringing());
    EXPECT_FALSE(w.ended(100));
    // Caller ID without a ring is kept for a ring soon to come, so forget() has to drop it too.
    // The RING one second later would otherwise take this number.
    w.line("NMBR = 5550143", 101, "", "");
    w.forget();
    EXPECT_EQ(w.line("RING", 102, "", ""), RingWatch::Heard::firstRing);
    EXPECT_EQ(w.call().caller.number, "");
}

}  // namespace
}  // namespace vp
