#include "core/problem_screens.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "dialer/line_release.h"
#include "flow/screen_layout.h"
#include "ui/key_wait.h"
#include "ui/window_description.h"

namespace vp {
namespace {

Point showProblem(Program& p, int rows, const std::vector<std::string>& lines, bool waitForKey) {
    ui::WindowManager& w = p.kit.wind;
    p.console().clear(ui::colours::screen);
    w.replaceWindow(Windows::full, {.title = "@ Vantaphone ",
                                    .top = ui::centred,
                                    .left = ui::centred,
                                    .width = 49,
                                    .rows = rows,
                                    .colour = ui::colours::warning,
                                    .border = ui::borders::shadowed});
    int row = 2;
    for (const std::string& line : lines) w.PRNTWIND(line, row++, ui::centred);
    releaseLine(p, atTheEnd(p));  // a modem that still answers is hung up before the end
    p.console().placeCursor(22, 1);
    if (waitForKey) {
        p.console().flushKeys();
        ui::waitForKey(p.platform);
    }
    p.console().close(true);
    p.exitStatus = 1;
    return Point::end;
}

}  // namespace

Point directoryProblem(Program& p) {
    return showProblem(p, 9,
                       {"PROBLEM!  You are either in the wrong", "directory, something is wrong with your",
                        "disk drive, or some of the files that are", "needed by Vantaphone are missing.  Please",
                        "correct the problem and try again."},
                       false);
}

Point memoryProblem(Program& p) {
    return showProblem(p, 9,
                       {"PROBLEM!  Vantaphone requires more free", "memory than is currently available on this",
                        "computer.  You may need to remove some of the", "programs in memory.  Please correct the",
                        "problem and try again."},
                       false);
}

Point diskFullProblem(Program& p) {
    return showProblem(p, 8,
                       {"PROBLEM!  Your disk is full.  This", "operation cannot be completed at",
                        "this time.  Please correct the", "problem and try again.  Press a key."},
                       true);
}

namespace {

// The Linux command that gives the owner back the access the system refused: to the
// directory, to the one file, or, when the failure did not say, to the list's files and
// the settings, with the names as they stand on disk.
std::string allowingCommand(Program& p) {
    constexpr size_t kLineRoom = 47;  // inside the window's frame; a directory elsewhere may be longer
    if (!p.refusedFile.empty())
        return (std::string(p.refusedRead ? "chmod u+r " : "chmod u+w ") + p.refusedFile).substr(0, kLineRoom);
    auto onDisk = [&](const std::string& name) { return p.files().find(name).value_or(name); };
    std::string list = onDisk(p.listFileName());
    std::string base = list.substr(0, list.rfind('.'));
    return "chmod u+w " + base + ".* " + onDisk("vp.cnf");
}

}  // namespace

// Shown for an access the system refused (a read-only file, directory or disk).
Point notAllowedProblem(Program& p) {
    return showProblem(p, 9,
                       {"PROBLEM!  Vantaphone was not allowed to", "access one of its files.  Please unlock",
                        "all of its files and try again.", "The command to do this is:", allowingCommand(p)},
                       false);
}

}  // namespace vp
