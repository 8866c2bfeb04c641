// The one-line prompt box and the button row.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/input_kit.h"

namespace vp::ui {

namespace {
// The type letter of a prompt box as a field type code; -1 when there is none.
int boxTypeCode(std::string_view type) {
    std::string t = fieldtext::upperText(type);
    // A digit with P is the zero-padded number with that many decimals: "2p" gives 12, while a
    // plain "2" gives 2.
    if (t.size() == 2 && t[1] == 'P' && t[0] >= '0' && t[0] <= '6') return 10 + (t[0] - '0');
    if (t.size() != 1) return -1;
    switch (t[0]) {
        case 'A': return fieldcode::text;
        case 'U': return fieldcode::upperText;
        case 'L': return fieldcode::lowerText;
        case 'D': return fieldcode::date;
        case 'R': return fieldcode::number;
        default: return t[0] >= '0' && t[0] <= '6' ? t[0] - '0' : -1;
    }
}

// Only the codes are folded, so letter has to be passed as a capital.
bool containsLetter(std::string_view codes, char letter) {
    return std::any_of(codes.begin(), codes.end(),
                       [&](char c) { return fieldtext::upper(static_cast<unsigned char>(c)) == letter; });
}

// Puts the kit state a box changes back however the box ends.
class BoxScope {
public:
    // The old mode and flag are saved in the initialiser list, before the body overwrites them.
    // While inBox_ is set, screenInRange accepts the box screen and BUTTONS builds its row there.
    BoxScope(WindowManager& wind, bool& inBox) : wind_(wind), inBox_(inBox), mode_(wind.callerMode()), was_(inBox) {
        wind_.setCallerMode(3);
        inBox_ = true;
    }
    ~BoxScope() {
        wind_.setCallerMode(mode_);
        inBox_ = was_;
    }
    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;

private:
    WindowManager& wind_;
    bool& inBox_;
    int mode_;
    bool was_;
};
// Marks the box's own editing, where the arrows at the ends and Up/Down are refused.
class BoxEditing {
public:
    // Keeps the earlier value rather than assuming false, so an inner scope does not switch off an
    // outer one.
    explicit BoxEditing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~BoxEditing() { flag_ = was_; }
    BoxEditing(const BoxEditing&) = delete;
    BoxEditing& operator=(const BoxEditing&) = delete;

private:
    bool& flag_;
    bool was_;
};
}  // namespace

// The order counts: editBox takes button 2 for CANCEL.
std::vector<std::string> okCancelLabels(int buttons) {
    if (buttons == 2) return {"OK", "CANCEL"};
    if (buttons == 1) return {"OK"};
    return {};
}

// Adds four characters and puts the label's first letter at position 3, the place BUTTONS gives as
// hot letter and cursor.
std::string buttonText(std::string_view label) { return "< " + std::string(label) + " >"; }

// Both settings serve one INPTBOX call, which clears them when it finishes.
void InputKit::BOXKEYS(std::string_view codes, std::string_view allowed) {
    boxCodes_ = codes;
    boxAllowed_ = allowed;
}

// Rebuilds a field's text from the screen cells. Fill characters at the end are taken as padding,
// so typed ones there are lost too; a field of nothing but fill gives an empty text.
std::string InputKit::fieldTextOnScreen(const InputScreen& s, int field) const {
    const FieldRecord& f = s.fields[static_cast<size_t>(field - 1)];
    std::string text;
    for (int c = 0; c < f.width; ++c) text += static_cast<char>(wind_.console().at(f.row, f.column + c).ch);
    size_t last = text.find_last_not_of(s.fill[static_cast<size_t>(field - 1)]);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// Leaves the window open on return; SHUTBOX removes it. A call made while it is still open goes on
// with the fields already there: prompt, type, place and colours are then ignored, and the
// starting text comes from the screen, not from answer.
void InputKit::INPTBOX(std::string_view prompt, std::string_view type, int row, int column, int width, int colour,
                       int fieldColour, std::string& answer, End& exitKey, int buttons, int /*boxKind*/) {
    if (buttons != 1 && buttons != 2) buttons = 0;
    const int remembered = wind_.activeWindow();
    Console& console = wind_.console();
    const CursorRecord savedCursor = console.saveCursor();
    BoxScope scope(wind_, inBox_);
    std::string codes = boxCodes_.empty() ? std::string("E") : boxCodes_;
    // With a CANCEL button Esc has to end the box whatever codes the caller chose; without E,
    // controlKey turns Esc into an undo.
    if (buttons == 2) codes += 'E';

    InputScreen& s = screens_[boxScreen];
    std::vector<std::string> values;
    bool reopened = wind_.WINDFREE(boxWindow) == 0 && s.screenLength != 0 && boxTextField_ >= 1 &&
                    boxTextField_ <= static_cast<int>(s.fields.size());
    if (reopened) {
        wind_.USEWIND(boxWindow);
        for (int k = 1; k <= static_cast<int>(s.fields.size()); ++k) values.push_back(fieldTextOnScreen(s, k));
    } else {
        int typeCode = boxTypeCode(type);
        if (typeCode < 0) wind_.KITERROR(KitFault::fieldCode);
        // One leading @ is not shown and not counted: "@Name" takes four columns.
        std::string shownPrompt(prompt.substr(!prompt.empty() && prompt[0] == '@' ? 1 : 0));
        int promptLength = static_cast<int>(shownPrompt.size());
        int boxWidth = width + promptLength;
        // "< OK >" and "< CANCEL >" take 16 columns and "< OK >" alone takes 6; two more leave
        // some room, and BUTTONS refuses a row wider than its box.
        if (buttons != 0) boxWidth = std::max(boxWidth, buttons == 2 ? 18 : 8);
        wind_.MAKEWIND(boxWindow, shownPrompt, row, column, boxWidth, buttons != 0 ? 2 : 1, colour, 0);
        const WindowRecord& box = wind_.record(boxWindow);
        const std::vector<std::string> labels = okCancelLabels(buttons);
        if (buttons != 0) {
            // Because inBox_ is set, this defines the box screen itself and returns without
            // editing. INPTSCRN must not follow it, as that would wipe the buttons again.
            BUTTONS(labels, box.top + 1, box.left, boxWidth, colour, 0, codes);
        } else {
            INPTSCRN(boxScreen, console.rows(), codes, fieldColour);
        }
        // The buttons hold the first numbers and the text field the next one, so it is 1, 2 or 3;
        // MAKEFLD accepts no gap in the numbering.
        boxTextField_ = buttons + 1;
        MAKEFLD(boxScreen, boxTextField_, typeCode + fieldcode::leaveEnds, box.top, box.left + promptLength, width,
                fieldColour, fieldColour, fieldColour, boxAllowed_, "", 0, 0, 0);
        // Values must stand in field order, button texts first, since the answer is read back by
        // boxTextField_.
        for (const std::string& label : labels) values.push_back(buttonText(label));
        values.push_back(answer);
    }
    exitKey = editBox(codes, values);
    // Copied after every ending, Esc and CANCEL included, so the caller has to go by exitKey.
    answer = values[static_cast<size_t>(boxTextField_ - 1)];
    if (remembered >= 0 && remembered != boxWindow) wind_.USEWIND(remembered);
    boxCodes_.clear();
    boxAllowed_.clear();
    console.restoreCursor(savedCursor);
}

// The box's field and buttons edited again and again until a key that ends the box; Tab
// and Shift-Tab go round them unless the codes ("T") let them end it.
End InputKit::editBox(std::string_view codes, std::vector<std::string>& values) {
    const bool tabs = containsLetter(codes, 'T');
    // The text field is number 3 only when two buttons come before it.
    const bool cancelButton = boxTextField_ == 3;
    const int n = static_cast<int>(screens_[boxScreen].fields.size());
    BoxEditing editing(boxEditing_);
    int start = boxTextField_;
    for (;;) {
        EditResult r = EDITFLDS(boxScreen, values, {.field = start, .mode = "U"});
        // The next round starts where this one stopped, unless Tab moves it below.
        start = r.field;
        End end = r.end;
        if (r.chosen != 0) return cancelButton && r.chosen == 2 ? End::esc : End::enter;
        if (end == End::up) end = End::backTab;  // box editing turned Shift-Tab and Tab into Up and Down
        if (end == End::down) end = End::tab;
        // Enter while on field 2 of a box with CANCEL counts as Esc; on the text field or OK it
        // accepts.
        if (end == End::enter) return cancelButton && start == 2 ? End::esc : End::enter;
        // This is a range over the End values, so one added between f1 and pgDn would end the box
        // as well.
        if (end == End::esc || end == End::outsideClick || (end >= End::f1 && end <= End::pgDn)) return end;
        if (end == End::backTab || end == End::tab) {
            if (tabs) return end;
            // Wraps at both ends: with three fields, Tab goes from 3 to 3 % 3 + 1 = 1 and
            // Shift-Tab from 1 to 3. A lone field is simply edited again.
            if (n > 1) start = end == End::tab ? start % n + 1 : (start == 1 ? n : start - 1);
        }
    }
}

// Does nothing when no box is open. The screen record stays filled; it is the freed window that
// makes the next INPTBOX build a new box.
void InputKit::SHUTBOX(int restore) {
    BoxScope scope(wind_, inBox_);
    if (wind_.WINDFREE(boxWindow) != 0) return;
    if (restore > 0)
        wind_.SHUTWIND(boxWindow, 1);
    else
        wind_.DROPWIND(boxWindow);
}

// Outside a box this edits the row at once and returns the picked button, or the one it stopped on
// when none was picked; lastExitKey_ tells how it ended.
int InputKit::BUTTONS(const std::vector<std::string>& labels, int row, int column, int width, int colour, int hotColour,
                      std::string_view keys) {
    int count = static_cast<int>(labels.size());
    if (count < 1 || count > 10) wind_.KITERROR(KitFault::numberOfEntries);
    std::vector<std::string> texts;
    int total = 0;
    for (const std::string& label : labels) {
        texts.push_back(buttonText(label));
        total += static_cast<int>(texts.back().size());
    }
    Console& console = wind_.console();
    if (column < 1 || column + width > 81 || row < 1 || row > console.rows() || total > width)
        wind_.KITERROR(KitFault::infoLinePlace);
    int gap = (width - total) / (count + 1);
    // Spare columns left by the division go to the edges. Width 42 with 16 columns of buttons
    // gives gap 8 and a start offset of 9, leaving 9 at the right. When the buttons fill the width
    // the second term is -1, and max keeps the offset at 0.
    int at = column + std::max(gap, width - gap * count - total - 1);
    const int screen = inBox_ ? boxScreen : buttonScreen;
    INPTSCRN(screen, console.rows(), keys, hotColour);
    int pressed = fieldtext::swapColours(colour);
    // A colour such as 8 swaps to 0, which MAKEFLD refuses, so the plain colour stands in.
    if (pressed == 0) pressed = colour;
    for (int i = 0; i < count; ++i) {
        int length = static_cast<int>(texts[static_cast<size_t>(i)].size());
        MAKEFLD(screen, i + 1, fieldcode::choice + fieldcode::text, row, at, length, colour, colour, pressed, "", "",
                hotColour >= 2 ? 3 : 0, 3, 1);
        at += length + gap;
    }
    if (inBox_) return 1;  // the prompt box edits its buttons along with its field

    std::string how = fieldtext::upperText(keys);
    BoxEditing editing(boxEditing_);
    // keys has two uses: exit codes for INPTSCRN above and, when it is the whole word VIEW, the
    // edit mode here.
    EditResult r = EDITFLDS(screen, texts, {.mode = how == "VIEW" ? "VIEW" : "U"});
    lastExitKey_ = r.end;
    return r.chosen != 0 ? r.chosen : r.field;
}

}  // namespace vp::ui
