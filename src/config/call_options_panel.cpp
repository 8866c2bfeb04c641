/*
 * Draws the five call switches and flips one of them for a function key, both through kRows, where
 * a row's place gives its screen line and its key alike.
 */
#include "config/call_options_panel.h"

#include <cstdint>

#include "flow/screen_layout.h"
#include "ui/edit_ends.h"
#include "ui/window_description.h"

namespace vp {
namespace {

struct PanelRow {
    const char* text;
    std::int16_t CallOptions::*option;
};

constexpr PanelRow kRows[] = {
    {"Redial:         No    F6 ", &CallOptions::useRedial},
    {"Note Taking:    No    F7 ", &CallOptions::useNotes},
    {"Keypad Tones:   No    F8 ", &CallOptions::useKeypadTones},
    {"Credit Card:    No    F9 ", &CallOptions::useCreditCard},
    {"Dial Prefix:    No    F10", &CallOptions::useDialPrefix},
};

}  // namespace

void drawCallOptions(ui::WindowManager& wind, const CallOptions& options) {
    wind.replaceWindow(Windows::popup, {.top = 9,
                                        .left = 49,
                                        .width = 29,
                                        .rows = 9,
                                        .colour = ui::colours::window,
                                        .border = ui::borders::shadowedSingle});
    wind.LINEWIND(2, ui::Line::twin);
    wind.COLRWIND(ui::colours::heading);
    wind.PRNTWIND("Option         Use?   Key", 1, 2);
    wind.COLRWIND(ui::colours::window);
    int row = 3;
    for (const PanelRow& r : kRows) {
        wind.PRNTWIND(r.text, row, 2);
        // The text starts in column 2, which puts its "No" in 18 and 19; "Yes" from column 17
        // covers that and the blank before it.
        if (options.*r.option == 1) wind.PRNTWIND("Yes", row, 17);
        ++row;
    }
    wind.DROPWIND(Windows::popup);  // the drawing stays under the next window in its place
}

void toggleCallOption(CallOptions& options, int functionKey) {
    // F6 is index 0 of kRows and F10 index 4; other keys would reach outside the table.
    if (functionKey < 6 || functionKey > 10) return;
    std::int16_t& v = options.*kRows[functionKey - 6].option;
    // Swaps 0 and 1, the two values an option is expected to hold; the panel shows Yes for 1
    // alone.
    v = static_cast<std::int16_t>(1 - v);
}

}  // namespace vp
