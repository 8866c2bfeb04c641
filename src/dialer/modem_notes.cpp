/*
 * Shows and erases the warning note at the bottom of the call screen, and fits long texts into the
 * columns available. The current text is kept in p.call.note, and erasing lays it out again with
 * noteRows to find the cells it covers, so the old note must be erased before its text is
 * replaced. problemLine stands apart: it only builds a string.
 */
#include "dialer/modem_notes.h"

#include <algorithm>

#include "ui/attributes.h"
#include "ui/backdrop.h"

namespace vp {
namespace {

constexpr std::size_t kNoteRoom = 78;  // from column 2, with a blank on each side
constexpr int kNoteColumn = 2;
constexpr std::size_t kShortestPath = 12;  // below this a shortened path says nothing

// One row starts at 24 and two start at 23, so the note ends on row 24.
int firstNoteRow(std::size_t rows) { return 25 - static_cast<int>(rows); }

void eraseNote(CallScreen p, std::string_view text) {
    std::vector<std::string> rows = noteRows(text, kNoteRoom);
    int row = firstNoteRow(rows.size());
    for (const std::string& part : rows) {
        ui::shadeArea(p.console(), row, row, kNoteColumn, kNoteColumn + static_cast<int>(part.size()) + 1);
        ++row;
    }
}

}  // namespace

std::vector<std::string> noteRows(std::string_view text, std::size_t width) {
    if (text.size() <= width) return {std::string(text)};
    // The colon may sit at index width - 1 at the latest, so that the first row, colon included,
    // still fits.
    std::size_t cut = text.rfind(": ", width - 1);
    std::size_t skip = 2;
    if (cut == std::string_view::npos || cut == 0) {
        cut = text.rfind(' ', width);
        skip = 1;
    }
    if (cut == std::string_view::npos || cut == 0) {
        // No usable break: cut in mid-word, skipping no character.
        cut = width;
        skip = 0;
    } else if (skip == 2) {
        ++cut;  // the colon stays with the first row
        skip = 1;
    }
    std::string rest(text.substr(std::min(text.size(), cut + skip)));
    // Two rows at most; text beyond the second is dropped.
    return {std::string(text.substr(0, cut)), rest.substr(0, width)};
}

void showNote(CallScreen p, std::string_view text, bool untilReply) {
    if (!p.call.note.empty()) eraseNote(p, p.call.note);
    p.call.note = std::string(text);
    p.call.noteUntilReply = untilReply;
    redrawNote(p);
}

void clearNote(CallScreen p) {
    if (!p.call.note.empty()) eraseNote(p, p.call.note);
    p.call.note.clear();
    p.call.noteUntilReply = false;
}

void redrawNote(CallScreen p) {
    if (p.call.note.empty()) return;
    std::vector<std::string> rows = noteRows(p.call.note, kNoteRoom);
    int row = firstNoteRow(rows.size());
    for (const std::string& part : rows)
        p.console().putText(row++, kNoteColumn, " " + part + " ", ui::colours::warning);
}

void noteSilence(CallScreen p) {
    if (p.call.modemLines.heardAnything()) return;
    std::string portNote = p.platform.serial().unansweredNote();
    showNote(p, portNote.empty() ? kNoResultCodes : std::string_view(portNote), true);
}

std::string problemLine(std::string_view device, std::string_view problem, std::size_t width) {
    std::string line = " " + std::string(problem) + " ";
    const std::string prefix = std::string(device) + ": ";
    if (line.size() <= width || device.empty() || problem.substr(0, prefix.size()) != prefix)
        return line.substr(0, width);
    // With width 80, a 60-character device and a 30-character reason, the line is 94 long and
    // reasonRoom 34. That leaves keep = 43, split 22 + 21 around the dots: 46 for the path and 34
    // for the rest make 80.
    const std::size_t reasonRoom = line.size() - device.size();  // the blanks, ": " and the reason
    // Past this test keep is at least 9, and the device is longer than keep, so the subtractions
    // below cannot wrap around.
    if (reasonRoom + kShortestPath > width) return line.substr(0, width);
    const std::size_t keep = width - reasonRoom - 3;  // path characters beside the "..."
    const std::size_t tail = keep / 2;
    std::string path =
        std::string(device.substr(0, keep - tail)) + "..." + std::string(device.substr(device.size() - tail));
    return " " + path + std::string(problem.substr(device.size())) + " ";
}

}  // namespace vp
