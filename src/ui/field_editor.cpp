// EDITFLDS: painting the fields and editing them with the keyboard and the mouse.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "ui/input_kit.h"

namespace vp::ui {

namespace {
// The states a key leaves a field with are the codes the editing ends with (ui/edit_ends.h),
// and these of the editor's own.
constexpr int stateUndo = 27;       // ESC without "E": the field gets its text back
constexpr int stateEscEnds = 28;    // ESC with "E": the editing ends with ends::esc
constexpr int escEndsBit = 13;      // the "E" of the screen's code letters
constexpr int firstPrintable = 14;  // character codes below it are control keys
// Ctrl letters from 14 on would reach the list and the log as control bytes (the PC's
// pictures on them mean nothing to a terminal that shows the file): refused as text.
constexpr int firstText = 0x20;
constexpr int stateMoveTo = 300;  // the mouse picked another field
constexpr int stateChosen = 301;  // a choice field was picked

bool hasBit(std::uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }

int hotPosition(const FieldRecord& f) { return f.hotLetter >= 100 ? f.hotLetter - 100 : f.hotLetter; }

}  // namespace

struct InputKit::Editing {
    InputScreen& s;
    std::vector<std::string>& values;
    bool uMode = false;
    int chosen = 0;
    bool mouseWasDown = false;
    int pressedShown = 0;
};

struct InputKit::FieldWork {
    int field = 0;
    const FieldRecord* f = nullptr;
    std::string text;
    std::string allowed;  // empty: any character
    int pos = 0;
    bool insert = true;
    bool firstKey = true;
    bool filledUp = false;
    int moveTo = 0;
};

void InputKit::paintField(const InputScreen& s, int field, const std::string& text, int colour, bool current) {
    const FieldRecord& f = s.fields[static_cast<size_t>(field - 1)];
    auto width = static_cast<size_t>(f.width);
    std::string shown;
    if ((fieldtext::isNumber(f.type()) || fieldtext::isDate(f.type())) && text.size() > width)
        shown.assign(width, '*');
    else
        shown = text.substr(0, width) + std::string(width - std::min(width, text.size()), s.fill[static_cast<size_t>(field - 1)]);
    Console& console = wind_.console();
    MousePointerHidden hidden(console);
    console.putText(f.row, f.column, shown, static_cast<std::uint8_t>(colour));
    if (!f.isChoice()) return;
    int hot = hotPosition(f);
    if (hot >= 1 && hot <= f.width) {
        int hotColour = wind_.monochrome() ? fieldtext::swapColours(colour) : s.highlightColour;
        console.put(f.row, f.column + hot - 1, Cell{static_cast<std::uint8_t>(shown[static_cast<size_t>(hot - 1)]),
                                                    static_cast<std::uint8_t>(hotColour)});
    }
    if (f.hotLetter >= 100 && current) {
        auto bracket = static_cast<std::uint8_t>((colour & 0xF0) | (wind_.buttonColour() & 0x0F));
        for (int c : {f.column, f.column + f.width - 1})
            console.put(f.row, c, Cell{console.at(f.row, c).ch, bracket});
    }
}

void InputKit::paintAll(const InputScreen& s, const std::vector<std::string>& values, int onlyField) {
    for (size_t k = 1; k <= s.fields.size(); ++k)
        if (onlyField == 0 || onlyField == static_cast<int>(k))
            paintField(s, static_cast<int>(k), values[k - 1], s.fields[k - 1].normalColour, false);
}

void InputKit::refuse(bool always) {
    if (always || options_.beepOnRefusal) wind_.KITBEEP();
}

void InputKit::showCursor(const FieldWork& w) {
    Console& console = wind_.console();
    int offset = w.pos;
    if (w.f->isChoice() && w.f->choiceCursor > 0) offset = std::min(w.f->choiceCursor - 1, w.f->width - 1);
    console.placeCursor(w.f->row, w.f->column + offset);
    console.setCursorShape(w.insert ? CursorShape::underline : CursorShape::block);
}

void InputKit::waitMouseUp() {
    if (!wind_.mousePresent()) return;
    while (wind_.console().mouse().leftDown) wind_.platform().idle();
}

// The keys that end the work on a field the same way in text and choice fields.
int InputKit::controlState(Editing& e, FieldWork& w, int key, bool& handled) {
    handled = true;
    const std::uint32_t mask = e.s.codesMask;
    if (key == key::esc) return hasBit(mask, escEndsBit) ? stateEscEnds : stateUndo;
    if (key == key::tab) return ends::tab;
    if (key == key::shiftTab) return ends::backTab;
    if (key == key::enter) return ends::enter;
    for (int n = 1; n <= 10; ++n)
        if (key == key::f(n)) {
            if (hasBit(mask, n)) return ends::fKey(n);
            refuse();
            return 0;
        }
    if (key == key::pgUp || key == key::pgDn) {
        int bit = key == key::pgUp ? ends::pgUp : ends::pgDn;  // bits 11 and 12 end with 11 and 12
        if (hasBit(mask, bit)) return bit;
        refuse();
        return 0;
    }
    const struct {
        int key, state;
    } moves[] = {
        {key::up, ends::up}, {key::down, ends::down}, {key::ctrlHome, ends::ctrlHome}, {key::ctrlEnd, ends::ctrlEnd}};
    for (const auto& m : moves)
        if (key == m.key) {
            if (!boxEditing_) return m.state;
            refuse(true);
            return 0;
        }
    bool atStart = w.pos == 0 || w.f->isChoice();
    bool atEnd = w.pos >= static_cast<int>(w.text.size()) || w.f->isChoice();
    if ((key == key::left && atStart) || (key == key::right && atEnd)) {
        if (!boxEditing_) return key == key::left ? ends::backTab : ends::tab;
        refuse(true);
        return 0;
    }
    handled = false;
    return 0;
}

int InputKit::applyChoiceKey(Editing& e, FieldWork& w, int key) {
    bool handled = false;
    int state = controlState(e, w, key, handled);
    if (handled) return state;
    if (key >= firstPrintable && key <= 255 && key != 127) {
        // A typed letter picks the choice field whose hot letter it is.
        unsigned char typed = fieldtext::upper(static_cast<unsigned char>(key));
        for (size_t k = 0; k < e.s.fields.size(); ++k) {
            const FieldRecord& f = e.s.fields[k];
            int hot = hotPosition(f);
            const std::string& label = e.values[k];
            if (!f.isChoice() || hot < 1 || hot > static_cast<int>(label.size())) continue;
            if (fieldtext::upper(static_cast<unsigned char>(label[static_cast<size_t>(hot - 1)])) == typed) {
                e.chosen = static_cast<int>(k) + 1;
                return stateChosen;
            }
        }
    }
    refuse(key < firstPrintable);
    return 0;
}

namespace {
// The characters a field takes by its kind; empty means any.
std::string builtInAllowed(int type, char decimalPoint, int dateFormat) {
    if (fieldtext::isNumber(type)) return std::string("1234567890-") + decimalPoint;
    if (fieldtext::isDate(type)) return std::string("1234567890") + fieldtext::dateSeparator(dateFormat);
    return {};
}
}  // namespace

int InputKit::applyKey(Editing& e, FieldWork& w, int key) {
    bool first = w.firstKey;
    w.firstKey = false;
    if (w.f->isChoice()) return applyChoiceKey(e, w, key);
    bool handled = false;
    int state = controlState(e, w, key, handled);
    if (handled) return state;
    int length = static_cast<int>(w.text.size());
    switch (key) {
        case key::home: w.pos = 0; return 0;
        case key::end: w.pos = length; return 0;
        case key::left: --w.pos; return 0;
        case key::right: ++w.pos; return 0;
        case key::ins: w.insert = !w.insert; return 0;
        case key::del:
            if (w.pos < length) w.text.erase(static_cast<size_t>(w.pos), 1);
            return 0;
        case key::backspace:
            if (w.pos == 0) {
                refuse(true);
                return 0;
            }
            w.text.erase(static_cast<size_t>(--w.pos), 1);
            return 0;
        case key::ctrlE:
            w.text.clear();
            w.pos = 0;
            return 0;
        default: break;
    }
    if (key < firstText) {
        refuse(true);
        return 0;
    }
    if (key > 255 || key == 127) {
        refuse();
        return 0;
    }
    return typeCharacter(w, static_cast<unsigned char>(key), first);
}

int InputKit::typeCharacter(FieldWork& w, unsigned char c, bool first) {
    bool clears = first && options_.firstKeyClears;
    if (clears && c == ' ') {
        w.text.clear();
        w.pos = 0;
        return 0;
    }
    int type = w.f->type();
    if (type == fieldcode::upperText) c = fieldtext::upper(c);
    if (type == fieldcode::lowerText) c = fieldtext::lower(c);
    if (!w.allowed.empty() && w.allowed.find(static_cast<char>(c)) == std::string::npos) {
        refuse();
        return 0;
    }
    std::string text = clears ? std::string() : w.text;
    int pos = clears ? 0 : w.pos;
    if (fieldtext::isNumber(type)) {
        bool pointAllowed = fieldtext::decimals(type) != 0 && text.find(options_.decimalPoint) == std::string::npos;
        if ((c == '-' && pos != 0) || (c == static_cast<unsigned char>(options_.decimalPoint) && !pointAllowed)) {
            refuse();
            return 0;
        }
    }
    int length = static_cast<int>(text.size());
    if (w.insert ? length >= w.f->width : pos >= w.f->width) {
        refuse();
        return 0;
    }
    if (w.insert || pos >= length)
        text.insert(static_cast<size_t>(pos), 1, static_cast<char>(c));
    else
        text[static_cast<size_t>(pos)] = static_cast<char>(c);
    w.text = text;
    w.pos = pos + 1;
    if (w.f->autoAdvances() && w.pos >= w.f->width) {
        w.filledUp = true;
        return ends::enter;
    }
    return 0;
}

// Pressed fields follow the held button; a release picks, moves or ends.
int InputKit::applyMouse(Editing& e, FieldWork& w) {
    MouseState m = wind_.console().mouse();
    auto showPressed = [&](int field, bool pressed) {
        if (field == 0) return;
        const FieldRecord& f = e.s.fields[static_cast<size_t>(field - 1)];
        const std::string& text = field == w.field ? w.text : e.values[static_cast<size_t>(field - 1)];
        int colour = field == w.field ? f.currentColour : f.normalColour;
        if (pressed) colour = f.pressedColour == f.normalColour ? f.currentColour : f.pressedColour;
        paintField(e.s, field, text, colour, field == w.field);
    };
    int under = FLDATXY(screenNumberOf(e.s));
    if (m.leftDown) {
        e.mouseWasDown = true;
        if (under != e.pressedShown) {
            showPressed(e.pressedShown, false);
            showPressed(under, true);
            e.pressedShown = under;
        }
        return 0;
    }
    if (!e.mouseWasDown) return 0;
    e.mouseWasDown = false;
    showPressed(e.pressedShown, false);
    e.pressedShown = 0;
    if (under == 0) return e.s.outsideClickEnds ? ends::outsideClick : 0;
    if (e.s.fields[static_cast<size_t>(under - 1)].isChoice()) {
        e.chosen = under;
        return stateChosen;
    }
    if (under == w.field) {
        w.pos = std::clamp(m.col - w.f->column, 0, static_cast<int>(w.text.size()));
        w.firstKey = false;
        return 0;
    }
    w.moveTo = under;
    return stateMoveTo;
}

int InputKit::screenNumberOf(const InputScreen& s) const {
    return static_cast<int>(&s - screens_.data());
}

// Steps c and d: the field is current until a key or click ends the work on it.
int InputKit::editField(Editing& e, FieldWork& w) {
    Console& console = wind_.console();
    w.pos = options_.cursorAtStart ? 0 : static_cast<int>(w.text.size());
    w.insert = true;
    w.firstKey = true;
    w.filledUp = false;
    paintField(e.s, w.field, w.text, w.f->currentColour, true);
    showCursor(w);
    // Keys typed ahead stay: a line typed past its end goes on in the next field.
    waitMouseUp();
    e.mouseWasDown = false;
    e.pressedShown = 0;
    for (;;) {
        int key = console.readKey();
        int state = 0;
        if (key != 0)
            state = applyKey(e, w, key);
        else if (wind_.mousePresent())
            state = applyMouse(e, w);
        w.pos = std::clamp(w.pos, 0, std::min(static_cast<int>(w.text.size()), w.f->width));
        if (state != 0) return state;
        if (key != 0) paintField(e.s, w.field, w.text, w.f->currentColour, true);
        showCursor(w);
        if (key == 0) wind_.platform().idle();
    }
}

int InputKit::skipProtected(const InputScreen& s, int field, bool backward) const {
    int n = static_cast<int>(s.fields.size());
    for (int tries = 0; tries < n && s.fields[static_cast<size_t>(field - 1)].isProtected(); ++tries)
        field = backward ? (field == 1 ? n : field - 1) : field % n + 1;
    return field;
}

int InputKit::neighbourInScreenOrder(const InputScreen& s, int current, bool after) const {
    auto place = [&](int k) {
        const FieldRecord& f = s.fields[static_cast<size_t>(k - 1)];
        return f.row * 80 + f.column;
    };
    int here = place(current), best = 0;
    for (int k = 1; k <= static_cast<int>(s.fields.size()); ++k) {
        if (k == current || s.fields[static_cast<size_t>(k - 1)].isProtected()) continue;
        int p = place(k);
        bool beyond = after ? p > here : p < here;
        bool nearer = best == 0 || (after ? p < place(best) : p > place(best));
        if (beyond && nearer) best = k;
    }
    return best;
}

int InputKit::nextField(const Editing& e, int current, int state, bool& backward) const {
    int n = static_cast<int>(e.s.fields.size());
    backward = state == ends::up || state == ends::ctrlEnd;
    switch (state) {
        case ends::up: return current == 1 ? n : current - 1;
        case ends::ctrlHome: return 1;
        case ends::ctrlEnd: return n;
        case ends::backTab:
        case ends::tab: {
            int k = neighbourInScreenOrder(e.s, current, state == ends::tab);
            return k == 0 ? current : k;
        }
        default: return current % n + 1;  // enter, down, filledUp
    }
}

// Numbers leave their field normalised and only when they fit; dates only when valid.
bool InputKit::leaveCheck(const FieldRecord& f, std::string& text) const {
    if (fieldtext::isNumber(f.type())) {
        std::string t = fieldtext::normaliseNumber(text, f.type(), f.width, options_.decimalPoint);
        if (static_cast<int>(t.size()) > f.width) return false;
        text = t;
        return true;
    }
    if (fieldtext::isDate(f.type())) return fieldtext::dateValid(text, f.width, options_.dateFormat);
    return true;
}

InputScreen& InputKit::checkedForEditing(int screen, int startField, int onlyField, size_t valueCount) {
    if (!screenInRange(screen)) wind_.KITERROR(KitFault::screenNumber);
    InputScreen& s = screens_[static_cast<size_t>(screen)];
    int n = static_cast<int>(s.fields.size());
    if (s.screenLength == 0 || n == 0) wind_.KITERROR(KitFault::screenNumber);
    if (valueCount < s.fields.size()) wind_.KITERROR(KitFault::arrayDimension);
    if (startField < 1 || startField > n || onlyField < 0 || onlyField > n) wind_.KITERROR(KitFault::fieldNumber);
    if (s.screenLength != wind_.console().rows()) wind_.KITERROR(KitFault::screenLength);
    // Choice fields count here: a row of buttons is a screen the user can work in.
    if (std::none_of(s.fields.begin(), s.fields.end(), [](const FieldRecord& f) { return !f.isProtected(); }))
        wind_.KITERROR(KitFault::allFieldsProtected);
    return s;
}

// Steps b to g: one field is current until it is left with a valid text.
int InputKit::workOnField(Editing& e, FieldWork& w) {
    const FieldRecord& f = *w.f;
    w.allowed = fieldtext::isText(f.type()) ? allowedFor(e.s, f)
                                            : builtInAllowed(f.type(), options_.decimalPoint, options_.dateFormat);
    const std::string entry =
        fieldtext::trim(e.values[static_cast<size_t>(w.field - 1)]).substr(0, static_cast<size_t>(f.width));
    w.text = entry;
    for (;;) {
        e.chosen = 0;
        int state = editField(e, w);
        if (state == stateUndo) {
            w.text = entry;
            continue;
        }
        if (leaveCheck(f, w.text)) return state;
        wind_.KITBEEP();
    }
}

void InputKit::EDITFLDS(int screen, int& startField, std::string_view mode, int& onlyField, int& exitKey,
                        std::vector<std::string>& values, int& chosen) {
    InputScreen& s = checkedForEditing(screen, startField, onlyField, values.size());
    const int n = static_cast<int>(s.fields.size());
    exitKey = 0;
    chosen = 0;
    for (int k = 1; k <= n; ++k) {
        if (onlyField != 0 && onlyField != k) continue;
        const FieldRecord& f = s.fields[static_cast<size_t>(k - 1)];
        std::string& v = values[static_cast<size_t>(k - 1)];
        v = fieldtext::prepare(v, f.type(), f.width, options_.decimalPoint);
    }
    paintAll(s, values, onlyField);
    std::string how = fieldtext::upperText(mode);
    if (how == "VIEW") {
        onlyField = startField;
        return;
    }
    if (onlyField == 0) onlyField = n;

    Editing e{s, values};
    e.uMode = how == "U";
    Console& console = wind_.console();
    CursorRecord savedCursor = console.saveCursor();
    bool backward = false;
    int current = skipProtected(s, startField, backward);
    for (;;) {
        FieldWork w;
        w.field = current;
        w.f = &s.fields[static_cast<size_t>(current - 1)];
        int state = workOnField(e, w);
        values[static_cast<size_t>(current - 1)] = w.text;
        paintField(s, current, w.text, w.f->normalColour, false);

        if (state == stateChosen) {
            chosen = startField = e.chosen;
            exitKey = ends::enter;
            break;
        }
        // Leaving such a field ends the editing; it stays the field reported back.
        bool leaves = w.f->leavesEditing() || w.f->isChoice();
        if (state == stateMoveTo) {
            current = w.moveTo;
            if (!leaves) continue;
            startField = current;
            break;
        }
        if (e.uMode && (state == ends::backTab || state == ends::tab))
            state = state == ends::tab ? ends::down : ends::up;
        exitKey = state == stateEscEnds ? ends::esc : state;
        if (state == ends::outsideClick || exitKey <= ends::pgDn || exitKey == ends::esc || leaves) {
            if (leaves && w.filledUp) exitKey = ends::filledUp;
            startField = current;
            break;
        }
        int next = nextField(e, current, state, backward);
        current = skipProtected(s, next, backward);
    }
    console.restoreCursor(savedCursor);
}

}  // namespace vp::ui
