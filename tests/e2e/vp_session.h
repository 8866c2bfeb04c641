#pragma once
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

}  // namespace vp::e2e
