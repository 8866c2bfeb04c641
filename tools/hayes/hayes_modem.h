#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// A Hayes-command modem as far as a voice dialer needs one: command lines, echo, word or
// numeric result codes, dialing with an outcome chosen per number, "+++" and hang-up.
// Time is whatever clock the owner feeds in (seconds); nothing here sleeps or touches a device.
namespace hayes {

enum class Outcome { busy, noCarrier, noDialtone, connect, silent };

// "BUSY", "NO CARRIER" (or NO-CARRIER, NO_CARRIER), "NO DIALTONE", "CONNECT", "SILENT"; any case.
std::optional<Outcome> parseOutcome(std::string_view name);

// The command that turns caller ID reports on: AT+VCID=1 (most voice modems), AT#CID=1
// (older Rockwell chips), or none (the modem answers both with ERROR and reports rings alone).
enum class CallerIdCommand { vcid, cid, none };
// "NMBR = 5550143", "NMBR=5550143", or the whole network message as hex on one MESG line.
enum class CallerIdLayout { spaced, tight, mesg };

// A call coming in on the line.
struct IncomingCall {
    std::string number;                        // "P" or "O" for a withheld one; "" reports none
    std::string name;                          // "" reports none; with no number either, no report comes at all
    std::string date = "1225", time = "1312";  // MMDD, HHMM
    int rings = 4;
    double every = 6.0;          // seconds from one RING to the next
    bool callerIdFirst = false;  // caller ID before the first RING, as some networks send it
};

// The network's multiple-data message for the call (date and time, number or why there is
// none, name), its checksum last; and bytes as the hex a MESG line carries them in.
std::string networkMessage(const IncomingCall& call);
std::string hexText(std::string_view bytes);

struct Options {
    bool echo = true;                         // E1 after reset
    bool verbose = true;                      // V1 after reset
    bool quiet = false;                       // Q1 after reset: no result codes at all
    std::map<std::string, Outcome> outcomes;  // number (layout ignored) -> outcome
    Outcome defaultOutcome = Outcome::silent;
    double replyDelay = 2.0;  // seconds from the end of a dial command to its outcome
    double guardTime = 1.0;   // silence needed before and after "+++"
    CallerIdCommand callerIdCommand = CallerIdCommand::vcid;
    CallerIdLayout callerIdLayout = CallerIdLayout::spaced;
    // A slow modem: each command line's result comes this many seconds late, and what
    // arrives meanwhile, or within deafAfter of the result, is lost.
    double answerDelay = 0;
    double deafAfter = 0;
};

class HayesModem {
public:
    explicit HayesModem(Options options = {});

    // Bytes from the program at time `now`; returns the bytes the modem sends back at once.
    std::string feed(std::string_view bytes, double now);
    // Replies that have come due by `now` (a dial outcome, the OK after "+++").
    std::string step(double now);
    // When step() next has something to do, if ever.
    std::optional<double> nextDue() const;

    // The line starts ringing at `now`: RING after RING, with caller ID once it is turned on.
    void ring(const IncomingCall& call, double now);
    bool callComingIn() const { return incoming_.has_value(); }
    bool callerIdOn() const { return callerId_; }

    bool offHook() const { return state_ != State::onHook; }
    const std::string& lost() const { return lost_; }  // bytes a slow modem did not take
    bool online() const { return state_ == State::online; }
    bool echo() const { return echo_; }
    bool verbose() const { return verbose_; }
    const std::string& lastDialed() const { return dialed_; }  // digits since going off hook

private:
    enum class State { onHook, offHook, dialing, ringing, online };
    enum class Code {
        ok = 0,
        connect = 1,
        ring = 2,
        noCarrier = 3,
        error = 4,
        noDialtone = 6,
        busy = 7,
        connect2400 = 10
    };

    void reset();
    std::string result(Code code) const;
    std::string commandByte(char c, double now);
    std::string dataByte(char c, double now);
    std::string runLine(const std::string& line, double now);
    std::string runCommands(std::string_view commands, double now);
    static bool skipAmpersand(std::string_view s, std::size_t& i);
    bool registerCommand(std::string_view s, std::size_t& i, std::string& info);
    std::optional<std::string> letterCommand(char c, int value, double now);
    std::string hangUp(std::string reply);
    std::string dial(std::string_view rest, double now);
    std::string outcomeReply(Outcome outcome);
    Outcome outcomeFor(const std::string& digits) const;
    bool extendedCommand(std::string_view s, std::size_t& i, std::string& info);
    std::string ringStep(double now);
    std::string callerIdReport() const;
    void pickUp() { incoming_.reset(); }  // off hook while it rings: the call is taken

    Options options_;
    State state_ = State::onHook;
    bool echo_ = true, verbose_ = true, quiet_ = false;
    std::map<int, int> registers_;
    std::string line_;                   // the command line being typed
    std::string dialed_;                 // digits dialed since going off hook
    Outcome pending_ = Outcome::silent;  // the outcome of the dial in progress
    double dueAt_ = 0;                   // when it is given
    bool connected_ = false;             // a data connection, online or escaped from
    std::string held_;                   // a slow modem's result not sent yet
    double heldUntil_ = 0;               // when it is sent
    double deafUntil_ = -1;              // a slow modem takes nothing before this
    std::string lost_;
    // Escape detection in data mode.
    double lastByteAt_ = -1e9;
    int plusCount_ = 0;
    double plusAt_ = 0;
    // The call ringing in.
    bool callerId_ = false;
    std::optional<IncomingCall> incoming_;
    int ringsSent_ = 0;
    double nextRingAt_ = 0;
};

}  // namespace hayes
