#pragma once
#include <chrono>
#include <string>

#include "pty_terminal.h"

namespace vp::e2e {

// A working directory as a user sets one up: the banner and a complete vp.cnf, so the
// first screen is the main screen and not the configuration dialog.
void prepareWorkDir(const std::string& dir, const std::string& titleDatPath);

// The first screen has been drawn: the banner on rows 2-7 and the backdrop on row 1.
bool bannerShown(const PtyTerminal& term, const std::string& banner);

// The text (UTF-8) stands somewhere on the screen now.
bool screenHas(const PtyTerminal& term, const std::string& utf8);

// Waits, for at most its patience, until a text (UTF-8) stands on the terminal's screen:
// anywhere, or at a row and column. False when it never came.
class ScreenWait {
public:
    ScreenWait(PtyTerminal& term, std::chrono::milliseconds patience) : term_(term), patience_(patience) {}
    bool operator()(const std::string& utf8) const;
    bool operator()(int row, int col, const std::string& utf8) const;
    // The list's bar (black on cyan) stands on that cell: column 5 of a list row unless told.
    bool bar(int row, int col = 5) const;

private:
    PtyTerminal& term_;
    std::chrono::milliseconds patience_;
};

}  // namespace vp::e2e
