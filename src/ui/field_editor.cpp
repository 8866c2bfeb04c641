// EDITFLDS: the fields painted, then each current in turn until a key or a click ends the
// editing. The keys and clicks of one field are in field_keys.cpp.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/edit_session.h"

namespace vp::ui {

namespace {
// The characters a field takes by its kind; empty means any.
std::string builtInAllowed(int type, char decimalPoint, int dateFormat) {
    if (fieldtext::isNumber(type)) return std::string("1234567890-") + decimalPoint;
    if (fieldtext::isDate(type)) return std::string("1234567890") + fieldtext::dateSeparator(dateFormat);
    return {};
}
}  // namespace

InputScreen& InputKit::checkedForEditing(int screen, int startField, int onlyField, size_t valueCount) {
    // The number is tested before it indexes screens_.
    if (!screenInRange(screen)) wind_.KITERROR(KitFault::screenNumber);
    InputScreen& s = screens_[static_cast<size_t>(screen)];
    int n = static_cast<int>(s.fields.size());
    if (s.screenLength == 0 || n == 0) wind_.KITERROR(KitFault::screenNumber);
    if (valueCount < s.fields.size()) wind_.KITERROR(KitFault::arrayDimension);
    // An onlyField of 0 is valid and stands for all fields; startField has to name a real one.
    if (startField < 1 || startField > n || onlyField < 0 || onlyField > n) wind_.KITERROR(KitFault::fieldNumber);
    if (s.screenLength != wind_.console().rows()) wind_.KITERROR(KitFault::screenLength);
    // Choice fields count here: a row of buttons is a screen the user can work in.
    if (std::none_of(s.fields.begin(), s.fields.end(), [](const FieldRecord& f) { return !f.isProtected(); }))
        wind_.KITERROR(KitFault::allFieldsProtected);
    return s;
}

EditResult InputKit::EDITFLDS(int screen, std::vector<std::string>& values, const EditStart& start) {
    InputScreen& s = checkedForEditing(screen, start.field, start.onlyField, values.size());
    // The session holds references to the screen and to the caller's texts, so it lives for this
    // one call.
    edit::Session session(wind_, options_, s, values, boxEditing_);
    return session.run(start);
}

namespace edit {

Session::Session(WindowManager& wind, const InputOptions& options, InputScreen& screen,
                 std::vector<std::string>& values, bool boxEditing)
    : wind_(wind), console_(wind.console()), options_(options), s_(screen), values_(values), boxEditing_(boxEditing) {}

void Session::paintField(int field, const std::string& text, int colour, bool current) {
    const FieldRecord& f = s_.fields[static_cast<size_t>(field - 1)];
    auto width = static_cast<size_t>(f.width);
    std::string shown;
    // A number or date too wide for its field shows as asterisks, since a cut one would read as
    // another value: 12345 in width 4 gives "****". Other texts are cut at the width or padded
    // with the field's fill character.
    if ((fieldtext::isNumber(f.type()) || fieldtext::isDate(f.type())) && text.size() > width)
        shown.assign(width, '*');
    else
        shown = text.substr(0, width) +
                std::string(width - std::min(width, text.size()), s_.fill[static_cast<size_t>(field - 1)]);
    MousePointerHidden hidden(console_);
    console_.putText(f.row, f.column, shown, static_cast<std::uint8_t>(colour));
    if (!f.isChoice()) return;
    int hot = f.hotPosition();
    if (hot >= 1 && hot <= f.width) {
        int hotColour = wind_.monochrome() ? fieldtext::swapColours(colour) : s_.highlightColour;
        console_.put(
            f.row, f.column + hot - 1,
            Cell{static_cast<std::uint8_t>(shown[static_cast<size_t>(hot - 1)]), static_cast<std::uint8_t>(hotColour)});
    }
    // Only the current choice field gets its end cells recoloured. Their characters are read back
    // from the console, so this has to follow the painting above. The background comes from the
    // field and the foreground from the button colour: 0x70 with 0x1E gives 0x7E.
    if (f.hotLetter >= 100 && current) {
        auto bracket = static_cast<std::uint8_t>((colour & 0xF0) | (wind_.buttonColour() & 0x0F));
        for (int c : {f.column, f.column + f.width - 1})
            console_.put(f.row, c, Cell{console_.at(f.row, c).ch, bracket});
    }
}

void Session::paintAll(int onlyField) {
    for (size_t k = 1; k <= s_.fields.size(); ++k)
        if (onlyField == 0 || onlyField == static_cast<int>(k))
            paintField(static_cast<int>(k), values_[k - 1], s_.fields[k - 1].normalColour, false);
}

void Session::showCursor(const FieldWork& w) {
    int offset = w.pos;
    // choiceCursor counts from 1 and is held inside the field: 9 in a field of width 6 gives
    // offset 5. At 0 the cursor follows the text position.
    if (w.f->isChoice() && w.f->choiceCursor > 0) offset = std::min(w.f->choiceCursor - 1, w.f->width - 1);
    console_.placeCursor(w.f->row, w.f->column + offset);
    console_.setCursorShape(w.insert ? CursorShape::underline : CursorShape::block);
}

// The field is current until a key or click ends the work on it.
Session::Outcome Session::editField(FieldWork& w) {
    // This start is repeated whenever workOnField comes back here after an undo or a refused text,
    // so the cursor place and insert mode are reset then too.
    w.pos = options_.cursorAtStart ? 0 : static_cast<int>(w.text.size());
    w.insert = true;
    w.firstKey = true;
    w.filledUp = false;
    paintField(w.field, w.text, w.f->currentColour, true);
    showCursor(w);
    // Keys typed ahead stay: a line typed past its end goes on in the next field.
    waitMouseUp();
    // Both mouse states are members and outlast a field, so each field starts by clearing them.
    mouseWasDown_ = false;
    pressedShown_ = 0;
    for (;;) {
        // A key goes before the mouse, which is looked at only when readKey gives 0. Such a pass
        // also idles, and it moves the cursor without repainting the field.
        int key = console_.readKey();
        Outcome outcome;
        if (key != 0)
            outcome = applyKey(w, key);
        else if (wind_.mousePresent())
            outcome = applyMouse(w);
        // The key or click may have shortened the text or moved past it. The position may stand
        // just after the last character but no further, and is put right before any return.
        w.pos = std::clamp(w.pos, 0, std::min(static_cast<int>(w.text.size()), w.f->width));
        if (outcome.kind != Outcome::stay) return outcome;
        if (key != 0) paintField(w.field, w.text, w.f->currentColour, true);
        showCursor(w);
        if (key == 0) wind_.platform().idle();
    }
}

// Steps in field number order and wraps at both ends: of 3 fields, forward from 3 is 1 and
// backward from 1 is 3. An unprotected field comes back as it is. checkedForEditing has made sure
// one exists, and the count of tries bounds the loop regardless.
int Session::skipProtected(int field, bool backward) const {
    int n = static_cast<int>(s_.fields.size());
    for (int tries = 0; tries < n && s_.fields[static_cast<size_t>(field - 1)].isProtected(); ++tries)
        field = backward ? (field == 1 ? n : field - 1) : field % n + 1;
    return field;
}

// Finds the nearest unprotected field in reading order, 0 when there is none on that side. With 80
// columns to a row, row 5 column 30 is 430 and row 6 column 1 is 481, so a lower row comes later.
int Session::neighbourInScreenOrder(int current, bool after) const {
    auto place = [&](int k) {
        const FieldRecord& f = s_.fields[static_cast<size_t>(k - 1)];
        return f.row * 80 + f.column;
    };
    int here = place(current), best = 0;
    for (int k = 1; k <= static_cast<int>(s_.fields.size()); ++k) {
        if (k == current || s_.fields[static_cast<size_t>(k - 1)].isProtected()) continue;
        int p = place(k);
        bool beyond = after ? p > here : p < here;
        // The test for 0 has to come first, as place(0) would index before the first field.
        bool nearer = best == 0 || (after ? p < place(best) : p > place(best));
        if (beyond && nearer) best = k;
    }
    return best;
}

// Up, Down and Enter go by field number and wrap around, while the tabs go by place on the screen
// and stay put at the first or last field. The result may be a protected field, which run then
// passes over.
int Session::nextField(int current, End end) const {
    int n = static_cast<int>(s_.fields.size());
    switch (end) {
        case End::up: return current == 1 ? n : current - 1;
        case End::ctrlHome: return 1;
        case End::ctrlEnd: return n;
        case End::backTab:
        case End::tab: {
            int k = neighbourInScreenOrder(current, end == End::tab);
            return k == 0 ? current : k;
        }
        default: return current % n + 1;  // enter, down, filledUp
    }
}

// Numbers leave their field normalised and only when they fit; dates only when valid.
bool Session::leaveCheck(const FieldRecord& f, std::string& text) const {
    if (fieldtext::isNumber(f.type())) {
        std::string t = fieldtext::normaliseNumber(text, f.type(), f.width, options_.decimalPoint);
        // The typed text is replaced only once the normalised one fits, so a refused number stays
        // as the user left it.
        if (static_cast<int>(t.size()) > f.width) return false;
        text = t;
        return true;
    }
    if (fieldtext::isDate(f.type())) return fieldtext::dateValid(text, f.width, options_.dateFormat);
    return true;
}

// One field is current until it is left with a valid text; ESC without "E" gives it back
// the text it came with.
Session::Outcome Session::workOnField(FieldWork& w) {
    const FieldRecord& f = *w.f;
    w.allowed = fieldtext::isText(f.type()) ? allowedCharacters(s_, f)
                                            : builtInAllowed(f.type(), options_.decimalPoint, options_.dateFormat);
    // Undo goes back to this trimmed and cut text, not to the raw value.
    const std::string entry =
        fieldtext::trim(values_[static_cast<size_t>(w.field - 1)]).substr(0, static_cast<size_t>(f.width));
    w.text = entry;
    for (;;) {
        Outcome outcome = editField(w);
        if (outcome.kind == Outcome::undo) {
            w.text = entry;
            continue;
        }
        // An undo skips this check, but every other outcome has to pass it, a move to another
        // field included. A refused text stays in w.text and is edited further after the beep.
        if (leaveCheck(f, w.text)) return outcome;
        wind_.KITBEEP();
    }
}

void Session::prepareTexts(int onlyField) {
    for (int k = 1; k <= static_cast<int>(s_.fields.size()); ++k) {
        if (onlyField != 0 && onlyField != k) continue;
        const FieldRecord& f = s_.fields[static_cast<size_t>(k - 1)];
        std::string& v = values_[static_cast<size_t>(k - 1)];
        // The prepared text goes into the caller's array, so even a "VIEW" run may change the
        // values.
        v = fieldtext::prepare(v, f.type(), f.width, options_.decimalPoint);
    }
}

EditResult Session::run(const EditStart& start) {
    const int n = static_cast<int>(s_.fields.size());
    EditResult result{.field = start.field, .onlyField = start.onlyField};
    prepareTexts(start.onlyField);
    paintAll(start.onlyField);
    std::string how = fieldtext::upperText(start.mode);
    // Viewing ends after the painting, before the cursor is saved or any key is read, and reports
    // the start field as onlyField.
    if (how == "VIEW") {
        result.onlyField = start.field;
        return result;
    }
    if (result.onlyField == 0) result.onlyField = n;

    const bool uMode = how == "U";
    CursorRecord savedCursor = console_.saveCursor();
    int current = skipProtected(start.field, false);
    for (;;) {
        // A fresh record for each turn keeps filledUp and the like from carrying over. Its pointer
        // goes into s_.fields, which must not be resized during the run.
        FieldWork w;
        w.field = current;
        w.f = &s_.fields[static_cast<size_t>(current - 1)];
        Outcome outcome = workOnField(w);
        // Stored before the outcome is judged, so each way out of the loop leaves the caller with
        // the latest text.
        values_[static_cast<size_t>(current - 1)] = w.text;
        paintField(current, w.text, w.f->normalColour, false);

        // The field chosen may differ from the current one; it is the one reported, and the end is
        // given as Enter.
        if (outcome.kind == Outcome::chosen) {
            result.chosen = result.field = outcome.field;
            result.end = End::enter;
            break;
        }
        // Leaving such a field ends the editing; it stays the field reported back.
        bool leaves = w.f->leavesEditing() || w.f->isChoice();
        if (outcome.kind == Outcome::moveTo) {
            current = outcome.field;
            if (!leaves) continue;
            result.field = current;
            break;
        }
        End end = outcome.end;
        // In "U" mode the tabs become Down and Up, so they follow field numbers instead of screen
        // places, and the caller sees them as 19 and 16.
        if (uMode && (end == End::backTab || end == End::tab)) end = end == End::tab ? End::down : End::up;
        // Kept from field to field: a click into a field that ends the editing reports how
        // the field before it was left.
        result.end = end;
        // This leans on the order of End: everything up to pgDn (12) covers F1 to F10, PgUp and
        // PgDn. Enter is 13 and moves on, unless the field is one whose leaving ends the editing.
        if (end == End::outsideClick || end <= End::pgDn || end == End::esc || leaves) {
            // A field that filled up reports filledUp in place of the end its outcome carried.
            if (leaves && w.filledUp) result.end = End::filledUp;
            result.field = current;
            break;
        }
        // Protected fields are passed over the way the move went: back after Up and Ctrl-End.
        current = skipProtected(nextField(current, end), end == End::up || end == End::ctrlEnd);
    }
    // Each break above comes through here, so the cursor saved before the first field is put back
    // however the editing ended.
    console_.restoreCursor(savedCursor);
    return result;
}

}  // namespace edit
}  // namespace vp::ui
