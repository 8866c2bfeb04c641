// Whole calls that end in the log: dialed from the list, marked in turn, answered at the phone.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "call_fixture.h"
#include "calls/call_log.h"
#include "calls/log_reader.h"
#include "platform/files.h"

namespace vp::test {
namespace {

struct LoggedCall : CallTest {
    LoggedCall() { sc.platform.vclock().setStart(LocalTime{2026, 7, 1, 14, 7, 0, 0}); }
    std::string log() { return sc.dir().read("vp.log"); }
    std::string record(const std::string& name, const std::string& time, const std::string& length,
                       const std::string& number, const std::string& notes = "") {
        std::string n = name;
        n.resize(41, ' ');
        return "\r\n" + n + "Jul  1, 2O26   " + time + "   " + length + "\r\n  Telephone number: " + number + "\r\n" +
               notes;
    }
    // The log as `vp --log` reads it back.
    std::vector<CallRecord> readBack() {
        auto lines = Files(sc.dir().path()).openLines("vp.log");
        std::vector<CallRecord> records;
        LogReader reader(*lines, [&](long line) { ADD_FAILURE() << "line " << line << " not placed\n" << log(); });
        for (CallRecord r; reader.next(r);) records.push_back(r);
        return records;
    }
};

TEST_F(LoggedCall, ADialedCallIsLoggedAndCounted) {
    press(1, key::enter);
    press(25, key::enter);  // the handset is lifted; the hang-up command takes a second
    press(35, key::esc);
    run();
    EXPECT_TRUE(onMainScreen()) << s().dump();
    EXPECT_EQ(log(), logHeader() + record("Ann Archer", " 2:O7:26 pm", "OO:OO:O9", "555-0101"));
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Ann Archer", "Accountant", "555-0101", 1) + listEntry("Bob Baker", "", "555-0102"));
}

// A log that is no plain file of the user's cannot take the call's record: the call ends on
// the directory problem screen, so the record is not lost without a word, the list is not
// counted, and nothing is written where a link points.
TEST(LoggedCallLog, ALogThatIsNoPlainFileEndsOnTheDirectoryScreen) {
    TempDir elsewhere;
    const std::string victim = elsewhere.path() + "/victim";
    struct Case {
        const char* what;
        std::function<void(const std::string& log)> make;
        bool needsRoot;  // a file of another user's
    };
    const Case cases[] = {
        {"a directory", [](const std::string& log) { ::mkdir(log.c_str(), 0700); }, false},
        {"a FIFO", [](const std::string& log) { ::mkfifo(log.c_str(), 0600); }, false},
        {"a dangling link", [&](const std::string& log) { ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0); },
         false},
        {"a link to another user's file",
         [&](const std::string& log) {
             elsewhere.write("victim", "theirs\r\n");
             ASSERT_EQ(::chown(victim.c_str(), 65534, 65534), 0);
             ASSERT_EQ(::symlink(victim.c_str(), log.c_str()), 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file to another user
        ::unlink(victim.c_str());
        struct OneCall : CallTest {
            void TestBody() override {}
        } one;
        c.make(one.sc.dir().path() + "/vp.log");
        one.press(1, key::enter);
        one.press(25, key::enter);
        one.press(35, key::esc);
        one.run();
        EXPECT_TRUE(one.s().showsText("PROBLEM!  You are either in the wrong")) << one.s().dump();
        EXPECT_EQ(one.sc.status, 1);
        EXPECT_EQ(one.sc.dir().read("vp.lst"), one.list) << "the call is not counted";
        if (c.needsRoot) {
            EXPECT_EQ(elsewhere.read("victim"), "theirs\r\n");
        } else {
            struct stat st {};
            EXPECT_NE(::lstat(victim.c_str(), &st), 0) << "the dangling link was written through";
        }
    }
}

// A disk that fills up while the call is logged is named on its own screen: the user learns
// that the call went unrecorded, and the log and the list stay as they were.
TEST_F(LoggedCall, AFullDiskWhenTheCallIsLoggedEndsOnTheDiskFullScreen) {
    sc.dir().write("vp.log", logHeader());
    press(1, key::enter);
    press(25, key::enter);
    at(30, [&] { sc.platform.files().limitWrites(10); });
    press(35, key::esc);
    run();
    EXPECT_TRUE(s().showsText("PROBLEM!  Your disk is full.  This")) << s().dump();
    EXPECT_EQ(log(), logHeader());
    EXPECT_EQ(sc.dir().read("vp.lst"), list) << "the call is not counted";
}

TEST_F(LoggedCall, MarkedEntriesAreDialedInTurnAfterEachLoggedCall) {
    press(1, '+');
    press(2, '+');
    press(3, key::enter);
    press(25, key::enter);
    press(30, key::esc);  // Ann logged, Bob dialed at once
    press(55, key::enter);
    press(60, key::esc);
    run();
    EXPECT_TRUE(onMainScreen()) << s().dump();
    std::string text = log();
    EXPECT_NE(text.find(record("Ann Archer", " 2:O7:26 pm", "OO:OO:O4", "555-0101")), std::string::npos) << text;
    EXPECT_NE(text.find("Bob Baker"), std::string::npos) << text;
    EXPECT_EQ(sc.dir().read("vp.lst"),
              listEntry("Ann Archer", "Accountant", "555-0101", 1) + listEntry("Bob Baker", "", "555-0102", 1));
    EXPECT_EQ(sc.program.core.dialMarks.find('\x10'), std::string::npos);
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 2u) << text;
    EXPECT_EQ(records[0].name, "Ann Archer");
    EXPECT_EQ(records[0].number, "555-0101");
    EXPECT_EQ(isoTime(records[0]), "14:07:26");
    EXPECT_EQ(records[0].seconds, 4);
    EXPECT_EQ(records[1].name, "Bob Baker");
    EXPECT_EQ(records[1].number, "555-0102");
    EXPECT_GT(records[1].startNumber(), records[0].startNumber());
}

TEST_F(LoggedCall, AnIncomingCallWithNotesTakenDuringTheCall) {
    option(cnf::notes, true);
    press(1, key::f1);
    press(2, 'b');
    press(3, key::enter);  // "Begin call timer"
    at(4, [&] {
        EXPECT_EQ(windowLine(11), "- No Description -") << s().dump();
        EXPECT_EQ(windowLine(12), "Incoming call");
        EXPECT_NE(s().text(19).find("Press F5 to take notes."), std::string::npos) << s().dump();
    });
    press(5, key::f(5));
    at(5.5, [&] {
        EXPECT_NE(s().text(2).find("Type your comments and notes below.  Press F1 to go back."), std::string::npos)
            << s().dump();
    });
    type(6, "caller asked for a quote");
    press(11.5, key::f1);
    press(13, key::esc);
    at(14, [&] {
        EXPECT_NE(s().text(2).find("Press F1 to save/end call.  Call's length was: OO:OO:1O"), std::string::npos)
            << s().dump();
    });
    press(15, key::f1);
    run();
    EXPECT_TRUE(onMainScreen()) << s().dump();
    EXPECT_EQ(log(), logHeader() + record("Incoming call", " 2:O7:O3 pm", "OO:OO:1O", "Unknown",
                                          "  caller asked for a quote\r\n"));
    EXPECT_EQ(sc.dir().read("vp.lst"), list) << "no entry's count changes";
}

TEST_F(LoggedCall, AnIncomingCallWithNotesOff) {
    press(1, key::f1);
    press(2, 'b');
    press(3, key::enter);
    press(5, key::f(5));  // does nothing with note taking off
    press(8, 'q');
    run();
    EXPECT_EQ(log(), logHeader() + record("Incoming call", " 2:O7:O3 pm", "OO:OO:O5", "Unknown"));
}

TEST_F(LoggedCall, AnIncomingCallGoesOnToDialTheMarkedEntry) {
    press(1, '+');  // Ann marked
    press(2, key::f1);
    press(3, 'b');
    press(4, key::enter);
    press(8, 'q');
    press(30, key::esc);  // Ann's call is given up before it starts
    run();
    EXPECT_EQ(log(), logHeader() + record("Incoming call", " 2:O7:O4 pm", "OO:OO:O4", "Unknown"));
    EXPECT_EQ(count("ATDT5550101"), 1) << received();
    EXPECT_LT(writtenAt("ATDT5550101"), 9) << "dialed at once after the record";
    EXPECT_EQ(sc.dir().read("vp.lst"), list);
}

TEST_F(LoggedCall, ACreditCardCallLogsTheCardAsStars) {
    option(cnf::creditCard, true);
    set(cnf::creditCardPrefix, "0-");
    set(cnf::creditCardNumber, "4111222233334444");
    press(1, key::enter);
    press(12, 'x');  // the card tone was heard
    press(40, key::enter);
    press(45, key::esc);
    run();
    ASSERT_NE(count("atdt4111222233334444"), 0) << received();
    EXPECT_NE(log().find("\r\n  Telephone number: 0-555-0101|****************\r\n"), std::string::npos) << log();
}

TEST_F(LoggedCall, AManualCallOfFortyCharactersIsCutInTheNameColumnAndCountsNoEntry) {
    std::string typed = "5550123456789012345678901234567890123456";
    press(1, key::f1);
    press(2, 'd');
    press(3, key::enter);  // "Dial a number manually"
    type(4, typed);
    press(14, key::enter);
    press(50, key::enter);
    press(55, key::esc);
    run();
    std::string text = log();
    ASSERT_GT(text.size(), logHeader().size() + 2) << s().dump();
    EXPECT_EQ(text.substr(logHeader().size() + 2, 41), typed.substr(0, 36) + "  >  ");
    EXPECT_EQ(sc.dir().read("vp.lst"), list);
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 1u) << text;
    EXPECT_EQ(records[0].name, typed.substr(0, 36));
    EXPECT_TRUE(records[0].nameCut);
    EXPECT_EQ(records[0].number, typed);
    EXPECT_EQ(records[0].kind, CallRecord::Kind::dialed);
}

// Every note line the editor holds, the empty ones between them kept, read back whole.
TEST_F(LoggedCall, AnIncomingCallWithTwentyOneNoteLinesReadsBack) {
    option(cnf::notes, true);
    press(1, key::f1);
    press(2, 'b');
    press(3, key::enter);  // "Begin call timer"
    press(13, key::esc);   // the notes editor opens with the call's length
    std::vector<std::string> notes(21);
    double t = 14;
    for (int line = 1; line <= 21; ++line) {
        if (line != 2 && line != 20) notes[static_cast<size_t>(line - 1)] = "note " + std::to_string(line);
        s().typeAt(t += 0.2, cp437(notes[static_cast<size_t>(line - 1)]));
        if (line < 21) press(t += 0.2, key::enter);
    }
    press(t + 1, key::f1);
    run();
    std::vector<CallRecord> records = readBack();
    ASSERT_EQ(records.size(), 1u) << log();
    const CallRecord& r = records[0];
    EXPECT_EQ(isoDate(r), "2026-07-01");
    EXPECT_EQ(isoTime(r), "14:07:03");
    EXPECT_EQ(r.seconds, 10);
    EXPECT_EQ(r.name, "Incoming call");
    EXPECT_EQ(r.number, "Unknown");
    EXPECT_EQ(r.kind, CallRecord::Kind::incoming);
    EXPECT_EQ(r.notes, notes) << log();
}

}  // namespace
}  // namespace vp::test
