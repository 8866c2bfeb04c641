#include "calls/log_viewer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/trap_scope.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "ui/attributes.h"

namespace vp {
namespace {

constexpr std::uint8_t kWhiteOnBlue = ui::colours::window;
constexpr int kLinesPerPage = 22;
const std::string kPrompt = "Press any key to continue...";

// Text written as a terminal would: wrapping at the right edge, scrolling at the bottom.
class Teletype {
public:
    explicit Teletype(Console& con) : con_(con) {}

    void write(std::string_view text) {
        // Whatever scrolls off in full is never seen: skip it, so a huge line costs little.
        std::size_t screenful = static_cast<std::size_t>(con_.rows() * Console::columns);
        if (col_ == 1 && text.size() > screenful)
            text.remove_prefix((text.size() - screenful) / Console::columns * Console::columns);
        for (char c : text) put(static_cast<std::uint8_t>(c));
        showCursor();
    }
    void newLine() {
        col_ = 1;
        if (row_ == con_.rows())
            scroll();
        else
            ++row_;
        showCursor();
    }
    int row() const { return row_; }
    void home(int row) {
        row_ = row;
        col_ = 1;
        showCursor();
    }

private:
    void put(std::uint8_t c) {
        if (col_ > Console::columns) newLine();
        con_.put(row_, col_++, Cell{c, kWhiteOnBlue});
    }
    void scroll() {
        for (int r = 1; r < con_.rows(); ++r)
            for (int c = 1; c <= Console::columns; ++c) con_.put(r, c, con_.at(r + 1, c));
        for (int c = 1; c <= Console::columns; ++c) con_.put(con_.rows(), c, Cell{' ', kWhiteOnBlue});
    }
    void showCursor() { con_.placeCursor(row_, std::min(col_, Console::columns)); }

    Console& con_;
    int row_ = 1;
    int col_ = 1;
};

// What the user asked of the pager at a prompt.
enum class PagerKey { next, previous, first, last, leave };

// Any key goes on (PgDn too); ESC and q leave; Home, End and PgUp jump; the wheel pages.
PagerKey waitPagerKey(CallScreen p) {
    for (;;) {
        int k = p.console().readKey();
        if (k == key::esc || k == 'q' || k == 'Q') return PagerKey::leave;
        if (k == key::home) return PagerKey::first;
        if (k == key::end) return PagerKey::last;
        if (k == key::pgUp) return PagerKey::previous;
        if (k != 0) return PagerKey::next;
        if (int notches = p.console().takeWheel()) return notches < 0 ? PagerKey::previous : PagerKey::next;
        p.platform.idle();
    }
}

constexpr double kViewerMessageSeconds = 2;

// Row 25 says why the viewer did not start, for two seconds; the restart then redraws.
void tellViewerNotStarted(CallScreen p, const std::string& viewer, int error) {
    std::string text = "The viewer " + viewer + " could not be started: " + std::strerror(error) + ".";
    text.resize(Console::columns, ' ');
    p.console().putText(25, 1, text.substr(0, Console::columns), kWhiteOnBlue);
    const double until = p.platform.clock().monotonicSeconds() + kViewerMessageSeconds;
    while (p.platform.clock().monotonicSeconds() < until) {
        p.platform.wakeBy(until);
        p.platform.idle();
    }
}

// The viewer by its stored name, then in small letters; when neither starts, row 25 says why.
// It gets the real path of the log the program reads and appends to: "NAME.LOG" could
// find another file where letter case matters.
void runViewer(CallScreen p) {
    const std::string& viewer = p.config.settings.fileViewer;
    const std::string lower = lowerAscii(viewer);
    std::string path = p.files().path(p.logFileName());
    std::vector<std::string> names{viewer};
    if (lower != viewer) names.push_back(lower);
    int error = 0;
    for (const std::string& name : names) {
        try {
            p.platform.processes().run(name, path);
            return;
        } catch (const Failure& f) {
            error = f.error;
        }
    }
    tellViewerNotStarted(p, viewer, error ? error : ENOENT);
}

// Where a jump puts the first line of the page; nothing when the key goes on or leaves.
std::optional<std::uint64_t> pageStartFor(PagerKey key, const LineReader& log, std::uint64_t shownFrom) {
    switch (key) {
        case PagerKey::first: return 0;
        case PagerKey::previous: return log.startOfLinesBefore(shownFrom, kLinesPerPage);
        case PagerKey::last: return log.startOfLinesBefore(log.endOfText(), kLinesPerPage);
        default: return std::nullopt;
    }
}

// The built-in pager: the lines of the open log, a prompt after every 22 and at the end.
// Going on, the text runs on down the screen as on a terminal; a jump starts a clean page.
void pageLog(CallScreen p, LineReader& log) {
    Teletype tty(p.console());
    // The first page and its prompt take rows 1 to 23: a shorter terminal shows those.
    p.console().setFocusRows(1, kLinesPerPage + 1);
    std::uint64_t shownFrom = 0;  // the first line of the page in view
    std::string line;
    for (;;) {
        int counter = 0;
        while (counter < kLinesPerPage && log.next(line)) {
            tty.write(line);
            tty.newLine();
            ++counter;
        }
        bool atEnd = counter < kLinesPerPage;
        if (atEnd && counter == 0) return;  // nothing more since the last prompt
        int row = tty.row();
        if (atEnd)
            tty.write(kPrompt);
        else
            p.console().putText(row, 1, kPrompt, kWhiteOnBlue);
        PagerKey key = waitPagerKey(p);
        std::optional<std::uint64_t> jump = pageStartFor(key, log, shownFrom);
        if (jump) {
            log.seek(*jump);
            p.console().clear(kWhiteOnBlue);
            tty.home(1);
            shownFrom = *jump;
            continue;
        }
        if (atEnd || key == PagerKey::leave) return;
        p.console().putText(row, 1, std::string(Console::columns, ' '), kWhiteOnBlue);
        tty.home(row);
        shownFrom = log.offset();
    }
}

}  // namespace

Point viewLog(CallScreen p) {
    {
        TrapScope opening(p.trap, Point::restart);
        closeSerialPort(p);
        try {
            p.files().openLines(p.logFileName());
        } catch (const Failure& f) {
            if (f.error == ENOENT) throw;  // no log yet: nothing to show
            // A log that is there but cannot be read (or is no plain file) is named by its cause.
            p.trap = Point::directoryProblem;
            throw;
        }
    }

    TrapScope viewing(p.trap, Point::directoryProblem);
    for (int i = 1; i <= p.list.entryCount; ++i) {
        PhoneEntry& e = p.list.entry(i);
        e.name.clear();
        e.description.clear();
        e.number.clear();
    }
    p.console().clear(kWhiteOnBlue);
    if (p.config.settings.fileViewer == "TYPE") {
        closeSerialPort(p);
        auto log = p.files().openLines(p.logFileName());
        pageLog(p, *log);
        closeSerialPort(p);
    } else {
        runViewer(p);
        p.files().forgetNames();  // the viewer may have made or removed files
        p.kit.wind.INITMOUS(1);
    }
    return Point::restart;
}

}  // namespace vp
