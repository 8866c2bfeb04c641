#include "core/restart.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/config_file.h"
#include "core/command_line.h"
#include "flow/screen_layout.h"
#include "flow/trap_scope.h"
#include "lists/list_file.h"
#include "lists/list_save.h"
#include "lists/sort_order.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "ui/attributes.h"
#include "ui/backdrop.h"

namespace vp {
namespace {

constexpr size_t kBannerBytes = 960;

void placeMouseAtCentre(Program& p) { p.console().placeMouse(13, 41); }

// title.dat: the current directory first, then where the program was installed.
std::string readBanner(Program& p) {
    if (p.files().exists("title.dat")) return p.files().readBytes("title.dat", kBannerBytes);
    for (const std::string& dir : p.platform.dataDirectories()) {
        Files there(dir);
        if (there.exists("title.dat")) return there.readBytes("title.dat", kBannerBytes);
    }
    throw Failure("title.dat not found");
}

}  // namespace

Point startUp(Program& p, std::string_view commandLine) {
    CommandLine args = parseCommandLine(commandLine);
    p.core.currentListName = args.listName;
    p.core.noHangup = args.noHangup;
    // Direct writes and sound on, colour: shadows in grey on black, buttons in white on black.
    p.kit.wind.INITWIND({.sound = ui::KitSound::click, .shadow = ui::colours::plain, .buttons = ui::colours::screen});
    p.kit.input.INITINPT({.cursorAtStart = true, .firstKeyClears = true, .beepOnRefusal = true});
    p.core.dialMarks.clear();

    {
        TrapScope preparing(p.trap, Point::memoryProblem);
        p.core.currentEntry = 1;
        p.console().clear(ui::colours::screen);
        p.kit.wind.INITMOUS(1);
        p.console().mouseHide();
    }

    TrapScope reading(p.trap, Point::directoryProblem);
    closeSerialPort(p);
    removeLeftovers(p.files());
    std::string banner = readBanner(p);
    if (banner.size() < kBannerBytes) throw Failure("title.dat is short");
    p.core.bannerImage = banner;
    p.core.sampleMenuPending = true;
    return Point::restart;
}

void drawBackdrop(Program& p) {
    p.trap = Point::directoryProblem;  // the restart's, until the list is read
    Console& con = p.console();
    ui::shadeArea(con, 1, 25);
    const std::string& img = p.core.bannerImage;
    for (size_t i = 0; i + 1 < img.size() && i / 2 < 6 * Console::columns; i += 2) {
        int cell = static_cast<int>(i / 2);
        con.put(2 + cell / Console::columns, 1 + cell % Console::columns,
                Cell{static_cast<std::uint8_t>(img[i]), static_cast<std::uint8_t>(img[i + 1])});
    }
}

void removeLeftovers(Files& files) {
    files.removeStaleTemporaries();  // copies of the list or settings from a save cut short
    files.removeStaleScratch(kSortScratchFile);
}

namespace {

// A file that is there but cannot be read is the user's all the same: it ends on the screen
// of its cause (not allowed, or the directory problem), never replaced by defaults that a
// save would then write over it. Only a missing file (or a dangling link) is no file.
[[noreturn]] void failOnUnreadable(Program& p, const std::string& name, int error, const std::string& what) {
    p.trap = Point::directoryProblem;
    throw Failure(what, error, p.files().find(name).value_or(name), true);
}

bool configUnreadable(const ConfigRead& read) {
    return (read.fault == ConfigFault::cannotOpen && read.error != ENOENT) || read.fault == ConfigFault::readFailed;
}

}  // namespace

Point restart(Program& p) {
    p.core.currentEntry = 1;
    p.core.cancelled = false;
    p.console().clear(ui::kBackdropCell.attr);
    placeMouseAtCentre(p);
    p.call.callStarted = false;
    p.call.notesReady = 0;
    drawBackdrop(p);
    p.console().mouseShow();
    // A configuration that cannot be read opens the dialog with what was read so far.
    closeSerialPort(p);
    ConfigRead read = readConfiguration(p.files(), p.config);
    if (configUnreadable(read)) failOnUnreadable(p, kConfigFileName, read.error, "vp.cnf cannot be read");
    if (read.failed()) return Point::configurationDialog;
    return Point::loadList;
}

Point reloadList(Program& p) {
    placeMouseAtCentre(p);
    drawBackdrop(p);
    p.core.currentEntry = 1;
    return Point::loadList;
}

namespace {

// The list as it was, when another program changed its file since it was read: the marks and
// the highlight are to stay on their entries, wherever the file now holds them.
std::unique_ptr<PhoneList> listBeforeAChange(Program& p, const LineReader& file) {
    if (p.core.listRead != p.core.currentListName || !p.list.source.exists) return nullptr;
    if (file.stamp() == p.list.source) return nullptr;
    return std::make_unique<PhoneList>(p.list);
}

}  // namespace

Point loadList(Program& p) {
    std::unique_ptr<LineReader> file;
    try {
        closeSerialPort(p);
        file = p.files().openLines(p.listFileName());
    } catch (const Failure& f) {
        if (f.error != ENOENT) failOnUnreadable(p, p.listFileName(), f.error, f.what());
        p.list.source = {};  // a save finds no file, as now, or one another program made meanwhile
        p.core.listRead = p.core.currentListName;
        p.trap = useDefaultList(p.list, p.core.dialMarks);
        return Point::enterMainScreen;
    }
    std::unique_ptr<PhoneList> before = listBeforeAChange(p, *file);
    p.core.listRead = p.core.currentListName;
    ListRead read = readList(*file, p.list);
    p.trap = trapAfterReading(read);
    if (read.failed()) throwReadFailure(read);
    if (before) followEntries(*before, p.list, p.core);
    return Point::enterMainScreen;
}

Point trapAfterReading(const ListRead& read) {
    if (!read.failed()) return Point::enterMainScreen;
    if (read.fault == ListFault::readFailed) return Point::directoryProblem;  // the disk's fault, wherever
    return read.entry <= 1 ? Point::directoryProblem : Point::memoryProblem;
}

Point useDefaultList(PhoneList& list, std::string& dialMarks) {
    makeDefaultList(list, dialMarks);
    return Point::directoryProblem;
}

Point enterMainScreen(Program& p) {
    placeMouseAtCentre(p);
    p.call.tryNumber = 1;
    p.trap = Point::enterMainScreen;  // for the main screen and its menu, as long as they run
    return Point::redrawMainScreen;
}

Point exitProgram(Program& p) {
    p.kit.wind.DROPWIND(Windows::full);
    p.console().mouseHide();
    p.console().clear(ui::colours::plain);
    closeSerialPort(p);
    p.console().placeCursor(22, 1);
    p.console().close(false);
    p.exitStatus = 0;
    return Point::end;
}

}  // namespace vp
