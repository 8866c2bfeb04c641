#pragma once
#include <fcntl.h>
#include <unistd.h>

#include "platform/real/terminal_caps.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>  // last: its capability macros must not meet the code above

namespace vp::term {

// A terminal type's description, loaded as the console loads it (for a terminal that is
// /dev/null here), and its capabilities; let go at the end.
class TerminalType {
public:
    explicit TerminalType(const char* type) {
        int fd = ::open("/dev/null", O_WRONLY);
        int error = 0;
        loaded_ = fd >= 0 && setupterm(type, fd, &error) == OK;
        if (fd >= 0) ::close(fd);
        if (loaded_) caps_.load();
    }
    ~TerminalType() {
        if (loaded_) del_curterm(cur_term);
    }
    TerminalType(const TerminalType&) = delete;
    TerminalType& operator=(const TerminalType&) = delete;

    bool loaded() const { return loaded_; }
    const Capabilities& caps() const { return caps_; }

private:
    bool loaded_ = false;
    Capabilities caps_;
};

}  // namespace vp::term
