/*
 * Declares the main screen's steps, each returning the Point to follow.
 */
#pragma once
#include "core/program.h"

namespace vp {

Point redrawMainScreen(Program& p);
Point showList(Program& p);
Point returnToMainScreen(Program& p);

}  // namespace vp
