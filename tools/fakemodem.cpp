// fakemodem: a Hayes modem on a pseudo-terminal, linked under a name such as COM1, so the
// dialer can be run and tested without a modem on the desk.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "hayes/hayes_modem.h"

namespace {

// Longest single wait in ppoll. A stop file wakes nothing by itself, so it is noticed up to about
// this much later.
constexpr double kCheckEvery = 0.2;  // seconds between looks at the stop file and the parent

const char kUsage[] =
    "Usage: fakemodem [options] LINK\n"
    "A Hayes-command modem simulator on a pseudo-terminal. LINK (for example COM1) is made\n"
    "a symbolic link to the terminal and removed again when fakemodem ends.\n"
    "\n"
    "Options:\n"
    "  --no-echo                start with E0 (commands are not echoed)\n"
    "  --numeric                start with V0 (numeric result codes)\n"
    "  --outcome NUMBER=RESULT  what dialing NUMBER gives; may be repeated. Layout in NUMBER\n"
    "                           is ignored and the longest number found in the dialed digits\n"
    "                           wins, so 555-0101 also matches 9,5550101\n"
    "  --default RESULT         outcome of every other number (default SILENT)\n"
    "  --delay SECONDS          time from a dial command to its outcome (default 2)\n"
    "  --guard SECONDS          guard time around +++ (default 1)\n"
    "  --caller NUMBER[,NAME]   the caller of the calls that ring in (NUMBER P or O: withheld)\n"
    "  --ring-after SECONDS     ring in once, when no command line has come for SECONDS\n"
    "  --rings N                rings of each call (default 4)\n"
    "  --ring-every SECONDS     time from one RING to the next (default 6)\n"
    "  --caller-id-first        report the caller before the first RING, not after it\n"
    "  --caller-id-command vcid|cid|none\n"
    "                           what turns caller ID on: AT+VCID=1 (default), AT#CID=1,\n"
    "                           or nothing (both answer ERROR; rings come alone)\n"
    "  --caller-id-layout spaced|tight|mesg\n"
    "                           NMBR = 5550143 (default), NMBR=5550143, or one MESG line\n"
    "  --log FILE               write every byte received to FILE (truncated at start)\n"
    "  --trace FILE             write each reply sent to FILE as one line: the CLOCK_MONOTONIC\n"
    "                           seconds it went out, a blank, its bytes (CR as \\r, LF as \\n)\n"
    "  --stop-file FILE         end as soon as FILE exists\n"
    "  --help                   show this text\n"
    "\n"
    "RESULT is one of BUSY, NO-CARRIER, NO-DIALTONE, CONNECT (CONNECT 2400) or SILENT\n"
    "(the line rings and nothing is reported, as in a voice call). A dial command ending\n"
    "in ';' answers OK at once. Any byte received while a call is being placed aborts it\n"
    "with NO CARRIER. SIGUSR1 rings a call in at once; ATA, ATH1 or a dial while it rings\n"
    "takes it, and the rings stop. fakemodem ends on SIGTERM, SIGINT or SIGHUP, when the\n"
    "stop file appears, or when its parent process dies. When ready it prints one line,\n"
    "'fakemodem: LINK -> DEVICE', on standard output.\n";

// An empty logPath, tracePath or stopFile turns that feature off; an empty link is refused by
// parseArgs.
struct Config {
    std::string link, logPath, stopFile, tracePath;
    hayes::Options modem;
    hayes::IncomingCall call;
    double ringAfter = -1;  // seconds of quiet after a command line; -1: only on SIGUSR1
};

// The handlers only store into these flags, and Loop acts on them between waits. ringSignal is a
// flag, not a counter: two SIGUSR1 that come before Loop looks give one call.
volatile sig_atomic_t stopSignal = 0;
volatile sig_atomic_t ringSignal = 0;
void onSignal(int sig) { stopSignal = sig; }
void onRingSignal(int) { ringSignal = 1; }

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "fakemodem: %s\nTry 'fakemodem --help'.\n", message.c_str());
    std::exit(2);
}

hayes::Outcome outcomeArg(const std::string& text) {
    auto outcome = hayes::parseOutcome(text);
    if (!outcome) usageError("unknown result '" + text + "'");
    return *outcome;
}

template <typename Choice, std::size_t N>
Choice choiceArg(const std::string& option, const std::string& text,
                 const std::pair<const char*, Choice> (&choices)[N]) {
    for (const auto& [name, choice] : choices)
        if (text == name) return choice;
    usageError("unknown value '" + text + "' for " + option);
}

hayes::CallerIdCommand callerIdCommandArg(const std::string& text) {
    static const std::pair<const char*, hayes::CallerIdCommand> choices[] = {{"vcid", hayes::CallerIdCommand::vcid},
                                                                             {"cid", hayes::CallerIdCommand::cid},
                                                                             {"none", hayes::CallerIdCommand::none}};
    return choiceArg("--caller-id-command", text, choices);
}

hayes::CallerIdLayout callerIdLayoutArg(const std::string& text) {
    static const std::pair<const char*, hayes::CallerIdLayout> choices[] = {{"spaced", hayes::CallerIdLayout::spaced},
                                                                            {"tight", hayes::CallerIdLayout::tight},
                                                                            {"mesg", hayes::CallerIdLayout::mesg}};
    return choiceArg("--caller-id-layout", text, choices);
}

int ringsArg(const std::string& text) {
    char* end = nullptr;
    long n = std::strtol(text.c_str(), &end, 10);
    // The empty text needs its own test, because strtol then leaves end on the closing zero as if
    // it had succeeded. '4x' fails on *end, and a number too large for long comes back as LONG_MAX
    // and fails the upper bound.
    if (text.empty() || *end != '\0' || n < 1 || n > 100) usageError("bad number of rings '" + text + "'");
    return static_cast<int>(n);
}

double secondsArg(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Written as !(v >= 0) and not as v < 0 so that 'nan', which strtod accepts, is refused as
    // well; 'inf' fails against 3600.
    if (text.empty() || *end != '\0' || !(v >= 0) || v > 3600) usageError("bad number of seconds '" + text + "'");
    return v;
}

Config parseArgs(int argc, char** argv) {
    Config cfg;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool hasValue = false;
        // Splits at the first '=' only, so '--outcome=5550101=BUSY' becomes '--outcome' with the
        // value '5550101=BUSY'. An argument without leading dashes stays whole, which lets a LINK
        // contain '='.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Captures i by reference, so taking the following argument also moves the loop past it.
        // Call it once per option: a second call could swallow one argument too many.
        auto next = [&]() -> std::string {
            if (hasValue) return value;
            if (i + 1 >= argc) usageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--no-echo") {
            cfg.modem.echo = false;
        } else if (arg == "--numeric") {
            cfg.modem.verbose = false;
        } else if (arg == "--outcome") {
            std::string pair = next();
            auto eq = pair.find('=');
            if (eq == std::string::npos || eq == 0) usageError("--outcome wants NUMBER=RESULT");
            cfg.modem.outcomes[pair.substr(0, eq)] = outcomeArg(pair.substr(eq + 1));
        } else if (arg == "--default") {
            cfg.modem.defaultOutcome = outcomeArg(next());
        } else if (arg == "--delay") {
            cfg.modem.replyDelay = secondsArg(next());
        } else if (arg == "--guard") {
            cfg.modem.guardTime = secondsArg(next());
        } else if (arg == "--caller") {
            std::string caller = next();
            std::size_t comma = caller.find(',');
            cfg.call.number = caller.substr(0, comma);
            cfg.call.name = comma == std::string::npos ? "" : caller.substr(comma + 1);
        } else if (arg == "--ring-after") {
            cfg.ringAfter = secondsArg(next());
        } else if (arg == "--rings") {
            cfg.call.rings = ringsArg(next());
        } else if (arg == "--ring-every") {
            cfg.call.every = secondsArg(next());
            // secondsArg lets 0 through, so the lower bound for the time between rings has to be
            // checked here.
            if (cfg.call.every < 0.1) usageError("--ring-every wants 0.1 seconds or more");
        } else if (arg == "--caller-id-first") {
            cfg.call.callerIdFirst = true;
        } else if (arg == "--caller-id-command") {
            cfg.modem.callerIdCommand = callerIdCommandArg(next());
        } else if (arg == "--caller-id-layout") {
            cfg.modem.callerIdLayout = callerIdLayoutArg(next());
        } else if (arg == "--log") {
            cfg.logPath = next();
        } else if (arg == "--trace") {
            cfg.tracePath = next();
        } else if (arg == "--stop-file") {
            cfg.stopFile = next();
        } else if (arg.rfind("-", 0) == 0 && arg != "-") {
            usageError("unknown option '" + arg + "'");
        } else if (cfg.link.empty()) {
            cfg.link = arg;
        } else {
            usageError("only one LINK may be given");
        }
    }
    if (cfg.link.empty()) usageError("no LINK given");
    return cfg;
}

[[noreturn]] void die(const std::string& what) {
    // Reads errno, so call it straight after the failing call, or set errno by hand first as
    // makeLink does.
    std::fprintf(stderr, "fakemodem: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

// 12 s and 500000000 ns give 12.5. Setting the time of day does not move this clock, so delays and
// guard times keep their length.
double monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The pty pair: we keep the slave open ourselves so that the master never sees a hang-up
// while the dialer closes and reopens its port between calls.
struct Pty {
    int master = -1, slave = -1;
    std::string slaveName;
};

// Any failure that is checked ends the program, so the caller gets both ends open. grantpt and
// unlockpt have to come before the slave is opened.
Pty openPty() {
    Pty p;
    p.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (p.master < 0 || grantpt(p.master) != 0 || unlockpt(p.master) != 0) die("cannot make a pseudo-terminal");
    const char* name = ptsname(p.master);
    if (!name) die("ptsname");
    p.slaveName = name;
    p.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (p.slave < 0) die("cannot open " + p.slaveName);
    termios t{};
    if (tcgetattr(p.slave, &t) != 0) die("tcgetattr");
    // In raw mode the terminal passes bytes through unchanged. With the usual settings it would
    // echo the modem's replies back to the master, where they would be read as commands, and turn
    // their CR into LF.
    cfmakeraw(&t);
    if (tcsetattr(p.slave, TCSANOW, &t) != 0) die("tcsetattr");
    // receive reads until nothing is left, so the last read must not block. A write to a full
    // terminal then fails as well instead of stopping the loop.
    fcntl(p.master, F_SETFL, fcntl(p.master, F_GETFL) | O_NONBLOCK);
    return p;
}

void makeLink(const std::string& link, const std::string& target) {
    struct stat st {};
    // lstat looks at the link itself, so a link whose terminal is long gone is still found and
    // replaced; stat would report it missing and symlink would then fail.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            errno = EEXIST;
            die(link + " exists and is not a link");
        }
        unlink(link.c_str());  // left over from an earlier run
    }
    if (symlink(target.c_str(), link.c_str()) != 0) die("cannot link " + link);
}

// Remove the link only while it is still ours.
void removeLink(const std::string& link, const std::string& target) {
    char buf[4096];
    // readlink adds no closing zero, so the string is built from the returned length. If another
    // run has pointed the name at its own terminal, the texts differ and the link stays.
    ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
    if (n >= 0 && std::string(buf, static_cast<std::size_t>(n)) == target) unlink(link.c_str());
}

// Carries on after a partial write: if 6 of 10 bytes are taken, the next round offers the last 4.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return;  // nobody reads the other side: a real line would lose these too
    }
}

// Returns the mask in force before, which run hands to ppoll so that the signals get through only
// while it waits. Call it before the link is made: a SIGTERM during setup then stays pending until
// the first ppoll, and the link is still removed.
sigset_t installSignals() {
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(sig, &sa, nullptr);
        sigaddset(&block, sig);
    }
    sa.sa_handler = onRingSignal;
    sigaction(SIGUSR1, &sa, nullptr);
    sigaddset(&block, SIGUSR1);
    // Otherwise a write to a closed pipe, such as a standard output whose reader has gone, would
    // kill the process before it removes the link.
    signal(SIGPIPE, SIG_IGN);
    // Held back except inside ppoll, so a signal can never slip in between check and wait.
    sigprocmask(SIG_BLOCK, &block, &old);
    return old;
}

// Carries bytes between the terminal and the modem and supplies the modem with the time. cfg and
// pty are held by reference and log and trace are borrowed, so main must keep them until run
// returns.
class Loop {
public:
    Loop(const Config& cfg, const Pty& pty, int log, FILE* trace)
        : cfg_(cfg), pty_(pty), log_(log), trace_(trace), modem_(cfg.modem) {}

    void run(const sigset_t& waitMask, pid_t parent) {
        while (!stopSignal && !stopRequested(parent)) {
            pollfd pfd{pty_.master, POLLIN, 0};
            timespec timeout = timeoutFor(monotonicNow());
            int ready = ppoll(&pfd, 1, &timeout, &waitMask);
            // EINTR is how a signal shows up here. The pass goes on, so a SIGUSR1 becomes a call
            // at once below, and a stop signal ends the loop at its next check.
            if (ready < 0 && errno != EINTR) die("poll");
            if (ready > 0 && (pfd.revents & POLLIN)) receive();
            ringWhenDue(monotonicNow());
            reply(modem_.step(monotonicNow()));
        }
    }

private:
    // A call rings in on SIGUSR1, or once when the line has been quiet long enough.
    void ringWhenDue(double now) {
        // With --ring-after 30 and a command line heard at 100.0 this turns true at 130.0.
        // heardAt_ is -1 until a line has come, so the quiet time does not start before that.
        bool quietLongEnough = cfg_.ringAfter >= 0 && heardAt_ >= 0 && now - heardAt_ >= cfg_.ringAfter;
        if (!ringSignal && !quietLongEnough) return;
        if (quietLongEnough) {
            // Disarms the timer, while rangAfterQuiet_ keeps receive from arming it again. A call
            // rung by SIGUSR1 alone leaves the timer running.
            heardAt_ = -1;
            rangAfterQuiet_ = true;  // once
        }
        ringSignal = 0;
        modem_.ring(cfg_.call, now);
    }

    // Takes the nearest of the regular check, the modem's next due time and the end of the quiet
    // time. With the modem due at 10.05 and now at 10.00 the wait is 0.05 s, not 0.2; a moment
    // already past gives 0, as ppoll refuses a negative time.
    timespec timeoutFor(double now) const {
        double wait = kCheckEvery;
        if (auto due = modem_.nextDue()) wait = std::max(0.0, std::min(wait, *due - now));
        if (cfg_.ringAfter >= 0 && heardAt_ >= 0) wait = std::max(0.0, std::min(wait, heardAt_ + cfg_.ringAfter - now));
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(wait);
        // Only the fraction of a second goes in here, since ppoll refuses a tv_nsec of 1000000000
        // or more.
        ts.tv_nsec = static_cast<long>((wait - std::floor(wait)) * 1e9);
        return ts;
    }

    void receive() {
        char buf[4096];
        for (;;) {
            ssize_t n = read(pty_.master, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            std::string bytes(buf, static_cast<std::size_t>(n));
            // Logged before the modem sees them, so the file also holds bytes the modem loses
            // while it is busy.
            if (log_ >= 0) writeAll(log_, bytes);
            // A CR anywhere in the chunk counts as a command line, even one sent as data while
            // online, and each further one restarts the quiet time.
            if (cfg_.ringAfter >= 0 && bytes.find('\r') != std::string::npos && !rangAfterQuiet_)
                heardAt_ = monotonicNow();
            reply(modem_.feed(bytes, monotonicNow()));
        }
    }

    void reply(const std::string& bytes) {
        if (bytes.empty()) return;
        writeAll(pty_.master, bytes);
        if (!trace_) return;
        std::string shown;
        for (char c : bytes) shown += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
        std::fprintf(trace_, "%.6f %s\n", monotonicNow(), shown.c_str());
        std::fflush(trace_);
    }

    bool stopRequested(pid_t parent) const {
        // An orphan is handed to another process, so a changed parent id means that the parent has
        // died.
        if (getppid() != parent) return true;
        return !cfg_.stopFile.empty() && access(cfg_.stopFile.c_str(), F_OK) == 0;
    }

    const Config& cfg_;
    const Pty& pty_;
    int log_;
    FILE* trace_;
    hayes::HayesModem modem_;
    double heardAt_ = -1;  // when the last command line came, while --ring-after is still to ring
    bool rangAfterQuiet_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    Config cfg = parseArgs(argc, argv);
    sigset_t waitMask = installSignals();
    pid_t parent = getppid();
    // Asks the kernel for a SIGTERM when the parent dies, so the loop ends as it does on a signal
    // from outside and still removes the link.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) return 0;  // the parent went before the request took hold

    int log = -1;
    if (!cfg.logPath.empty()) {
        log = open(cfg.logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (log < 0) die("cannot open " + cfg.logPath);
    }
    FILE* trace = nullptr;
    if (!cfg.tracePath.empty()) {
        trace = std::fopen(cfg.tracePath.c_str(), "w");
        if (!trace) die("cannot open " + cfg.tracePath);
    }
    Pty pty = openPty();
    // The last step of the setup that can end in die, so a failed start leaves no new link behind.
    makeLink(cfg.link, pty.slaveName);
    // One line when ready, so a caller can wait for it rather than for the link.
    std::printf("fakemodem: %s -> %s\n", cfg.link.c_str(), pty.slaveName.c_str());
    // Standard output is fully buffered when it goes to a pipe; without the flush a waiting caller
    // would see nothing.
    std::fflush(stdout);

    Loop(cfg, pty, log, trace).run(waitMask, parent);

    // Done before the terminal is closed, while its name cannot yet have passed to another
    // terminal.
    removeLink(cfg.link, pty.slaveName);
    close(pty.slave);
    close(pty.master);
    if (log >= 0) close(log);
    if (trace) std::fclose(trace);
    return 0;
}
