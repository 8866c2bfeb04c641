// Loading another list file and making a new one: both only change currentListName.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "flow/screen_layout.h"
#include "lists/backdrop_areas.h"
#include "lists/list_activities.h"
#include "lists/list_file.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "ui/edit_ends.h"
#include "ui/field_description.h"
#include "ui/pick_list.h"
#include "ui/window_description.h"

namespace vp {
namespace {

constexpr int kMaxPickRows = 12;

// A picked file name as a list name: the part before a dot after the first character, at most 8.
std::string listNameOf(const std::string& fileName) {
    size_t dot = fileName.find('.', 1);
    std::string base = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    return withoutTrailingBlanks(base.substr(0, 8));
}

// Only files a list name leads back to are offered: picking any other (a long name, a second
// dot) would load a different list, and a long name does not fit the pick window.
std::vector<std::string> loadableNames(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& n : names)
        if (listNameOf(n) + ".LST" == n) kept.push_back(n);
    return kept;
}

enum class NameAnswer { abandon, refuse, again, take };

// A character no list name holds: wildcards, a path, a control character (a file name with
// an escape in it would act on every terminal that lists the directory).
bool refusedInName(char c) {
    return c == '*' || c == '?' || c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Checks a typed name in place: the part before a dot is kept; wildcards, a path and control
// characters are asked again, since a list is a file of this directory only.
NameAnswer checkName(std::string& name, ui::End end) {
    if (end == ui::End::esc || name.empty()) return NameAnswer::abandon;
    size_t dot = name.find('.');
    if (dot == 0) return NameAnswer::refuse;
    if (dot != std::string::npos) name.erase(dot);
    name = withoutTrailingBlanks(name);
    if (std::any_of(name.begin(), name.end(), refusedInName)) return NameAnswer::again;
    if (name.empty()) return NameAnswer::abandon;
    return NameAnswer::take;
}

void drawCreateWindow(ListScreen p) {
    closeMenuWindow(p);
    ui::WindowManager& w = p.kit.wind;
    w.MAKEWIND(Windows::popup, {.title = "@ Create a list ",
                                .top = 9,
                                .left = 49,
                                .width = 29,
                                .rows = 7,
                                .colour = ui::colours::panel,
                                .border = ui::borders::shadowed});
    w.COLRWIND(ui::colours::field);
    w.PRNTWIND("Type the name of the NEW", 1, 2);
    w.PRNTWIND("file you want to create.", 2, 2);
    w.PRNTWIND("Don't include an extension", 3, 2);
    w.PRNTWIND("(.LST).  Then press ENTER.", 4, 2);
}

ui::End askText(ListScreen p, std::string_view codes, std::string_view allowed, int column, int width, ui::Attr colour,
                std::string& answer) {
    p.kit.input.INITINPT({.cursorAtStart = true, .firstKeyClears = true, .beepOnRefusal = true});
    p.kit.input.BOXKEYS(codes, allowed);
    ui::End end = p.kit.input.INPTBOX(
        {.type = "U", .row = 14, .column = column, .width = width, .colour = colour, .fieldColour = colour}, answer);
    p.kit.input.SHUTBOX(0);
    return end;
}

// The name is taken: asks whether to choose another; the answer, or "" for ESC.
std::string askCaution(ListScreen p, const std::string& fileName) {
    ui::WindowManager& w = p.kit.wind;
    w.CLRWIND();
    p.console().beep();
    w.COLRWIND(ui::blinking(ui::colours::field));
    w.PRNTWIND("CAUTION!", 1, ui::centred);
    w.PRNTWIND(cp437("────────"), 2, ui::centred);
    w.COLRWIND(ui::colours::field);
    w.PRNTWIND(fileName + " already", 3, ui::centred);
    w.PRNTWIND("exists.  Do you want to", 4, 2);
    w.PRNTWIND("use a different name?", 5, 2);
    std::string answer = "Y";
    ui::End end = askText(p, "ER", "YN", 73, 1, ui::colours::field, answer);
    return end == ui::End::esc ? std::string() : answer;
}

// The new name has no file, or the user chose to start that list afresh.
Point deleteAndRestart(ListScreen p) {
    try {
        std::string fileName = p.state.currentListName + ".LST";
        if (p.files().exists(fileName)) p.files().remove(fileName);
    } catch (const Failure&) {
        // The old file stays; the restart then shows it rather than an empty list.
    }
    return Point::restart;
}

}  // namespace

Point loadListFile(ListScreen p) {
    p.state.listCursor = 1;
    p.state.mainBarRow = 1;
    p.state.dialMarks.clear();
    closeMenuWindow(p);
    std::string attributes = "ASO";
    int count = 0;
    p.kit.dir.DIRLIST("*.lst", attributes, count);
    std::vector<std::string> names = loadableNames(p.kit.dir.names);
    std::sort(names.begin(), names.end());  // the directory's own order means nothing to a person
    std::vector<std::string> shown;
    for (const std::string& n : names) shown.push_back(cp437ForDisplay(n));
    count = static_cast<int>(names.size());
    if (count == 0) {
        p.console().beep();
        return Point::restart;
    }
    int rows = std::min(count, kMaxPickRows);
    const bool scrollBars = count > kMaxPickRows;
    const std::string title = cp437("@═╡ ENTER=pick   ESC=back ╞═");
    p.kit.wind.MAKEWIND(Windows::popup, {.title = title,
                                         .top = 21 - rows,  // it always ends on row 22
                                         .left = 49,
                                         .width = 29,
                                         .rows = rows + 2,
                                         .colour = ui::colours::panel,
                                         .border = ui::borders::shadowed});
    p.kit.wind.COLRWIND(ui::colours::field);
    p.kit.pick.PICKKEYS(ui::menuKeys, "", 0, 0);
    std::string options;
    ui::PickPosition pos{1, p.state.menuBarRow, p.state.sharedOffset};
    ui::End end = p.kit.pick.PICKLIST(
        {.items = shown, .count = count, .hotColour = ui::colours::screen, .scrollBars = scrollBars}, options, pos);
    p.state.menuBarRow = pos.barRow;
    p.state.sharedOffset = pos.hOffset;
    if (end == ui::End::esc) return Point::restart;
    p.state.currentListName = listNameOf(names[static_cast<size_t>(pos.current - 1)]);
    return Point::restart;
}

Point makeListFile(ListScreen p) {
    p.state.dialMarks.clear();
    std::string answer;
    for (;;) {
        drawCreateWindow(p);
        NameAnswer verdict;
        do {
            ui::End end = askText(p, "", "", 59, 8, ui::colours::window, answer);
            verdict = checkName(answer, end);
            if (verdict == NameAnswer::again) p.console().beep();
        } while (verdict == NameAnswer::again);
        if (verdict == NameAnswer::refuse) p.console().beep();
        if (verdict != NameAnswer::take) return Point::restart;

        std::string oldName = p.state.currentListName;
        p.state.currentListName = answer;
        std::string fileName = answer + ".LST";
        if (!p.files().exists(fileName)) return deleteAndRestart(p);
        std::string reply;
        try {
            reply = askCaution(p, fileName);
        } catch (const Failure&) {
            reply.clear();  // the existing file stays
        }
        if (reply.empty()) {
            p.state.currentListName = oldName;
            return Point::restart;
        }
        if (reply != "Y") return deleteAndRestart(p);
        answer.clear();
    }
}

}  // namespace vp
