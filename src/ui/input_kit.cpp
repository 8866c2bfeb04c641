// Input screens and their field definitions.
#include "ui/input_kit.h"

#include <algorithm>

namespace vp::ui {

namespace {
// Keeps the definitions of input screens and finds the field under the mouse. The calls build on
// each other: INITINPT sets the options, INPTSCRN empties a screen and gives it its length and
// exit codes, and MAKEFLD then adds or replaces fields one by one. INPTSCRN and MAKEFLD report a
// fault when the step before them was left out. Fields are numbered from 1, with their fill
// characters in a parallel list. The allowed characters of a screen's fields share one packed
// string, into which each field's word holds a position.
constexpr std::string_view codeAlphabet = " 1234567890UDE";
}

// Unusable values are replaced without a fault: a date format outside 1 to 5 becomes 1, and any
// point other than a comma becomes a full stop.
void InputKit::INITINPT(const InputOptions& options) {
    options_ = options;
    if (options_.dateFormat < 1 || options_.dateFormat > 5) options_.dateFormat = 1;
    if (options_.decimalPoint != ',') options_.decimalPoint = '.';
    initialised_ = true;
}

// The switches count as on only above 0; for decimalPoint that means a full stop, otherwise a
// comma.
void InputKit::INITINPT(int dateFormat, int decimalPoint, int cursorAtStart, int firstKeyClears, int beepOnRefusal) {
    INITINPT({.dateFormat = dateFormat,
              .decimalPoint = decimalPoint > 0 ? '.' : ',',
              .cursorAtStart = cursorAtStart > 0,
              .firstKeyClears = firstKeyClears > 0,
              .beepOnRefusal = beepOnRefusal > 0});
}

// The box screen can be defined only while a BoxScope is active.
bool InputKit::screenInRange(int screen) const {
    return (screen >= 1 && screen <= 10) || (screen == boxScreen && inBox_);
}

InputScreen& InputKit::usableScreen(int screen) {
    // Length 0 marks a screen not yet defined. The range test has to come first, as it guards the
    // index.
    if (!screenInRange(screen) || screens_[static_cast<size_t>(screen)].screenLength == 0)
        wind_.KITERROR(KitFault::screenNumber);
    return screens_[static_cast<size_t>(screen)];
}

void InputKit::INPTSCRN(int screen, int screenLength, std::string_view codes, int highlightColour) {
    if (!initialised_) wind_.KITERROR(KitFault::inputNotInitialised);
    if (!screenInRange(screen)) wind_.KITERROR(KitFault::screenNumber);
    std::string upper = fieldtext::upperText(codes);
    InputScreen& s = screens_[static_cast<size_t>(screen)];
    // Drops every field of the earlier definition, so this must come before the screen's MAKEFLD
    // calls.
    s = InputScreen{};
    s.screenLength = screenLength;
    // A letter's place in codeAlphabet is its bit in the mask: the digits and 0 fill 1 to 10, and
    // E is 13, the bit controlKey tests for Esc.
    s.codesMask = WindowManager::LETRMASK(upper, codeAlphabet);
    s.outsideClickEnds = upper.find('O') != std::string::npos;
    s.highlightColour = highlightColour;
}

void InputKit::removeAllowed(InputScreen& s, int field) {
    FieldRecord& f = s.fields[static_cast<size_t>(field - 1)];
    int at = f.allowedAt();
    if (at == 0) return;
    // An entry is a length byte followed by its characters. With entries of 3 and 2 characters at
    // positions 1 and 5, removing the first takes out 4 bytes and the second moves to 1.
    int removed = static_cast<unsigned char>(s.allowedText[static_cast<size_t>(at - 1)]) + 1;
    s.allowedText.erase(static_cast<size_t>(at - 1), static_cast<size_t>(removed));
    f.word &= static_cast<std::uint16_t>(~fieldflag::allowedPosition);
    for (FieldRecord& other : s.fields) {
        int p = other.allowedAt();
        // The word also holds the field's flags, so only its position bits are replaced.
        if (p > at) other.word = static_cast<std::uint16_t>((other.word & ~fieldflag::allowedPosition) | (p - removed));
    }
}

std::string allowedCharacters(const InputScreen& s, const FieldRecord& f) {
    int at = f.allowedAt();
    if (at == 0) return {};
    int length = static_cast<unsigned char>(s.allowedText[static_cast<size_t>(at - 1)]);
    // The position counts from 1 and names the length byte, so as an index from 0 it is already
    // the first character.
    return s.allowedText.substr(static_cast<size_t>(at), static_cast<size_t>(length));
}

// Defines a new field at count + 1 or replaces an existing one; numbers cannot be skipped. All
// checks stand before the first change to the screen.
void InputKit::MAKEFLD(int screen, int field, int code, int row, int column, int width, int normalColour,
                       int currentColour, int pressedColour, std::string_view allowed, std::string_view fill,
                       int hotLetter, int choiceCursor, int buttonFlag) {
    InputScreen& s = usableScreen(screen);
    int count = static_cast<int>(s.fields.size());
    if (field < 1 || field > maxFields || field > count + 1) wind_.KITERROR(KitFault::fieldNumber);
    DecodedCode d = decodeFieldCode(code);
    if (!d.valid) wind_.KITERROR(KitFault::fieldCode);
    if (!widthFits(d.type, width)) wind_.KITERROR(KitFault::fieldWidth);
    if (row < 1 || row > s.screenLength || column < 1 || column + width > 80) wind_.KITERROR(KitFault::fieldPosition);
    if (normalColour == 0 || currentColour == 0 || pressedColour == 0) wind_.KITERROR(KitFault::fieldColour);

    bool choice = (d.flags & fieldflag::choice) != 0;
    // For number, date, protected and choice fields the allowed characters are ignored without a
    // fault.
    bool restricted = fieldtext::isText(d.type) && !d.isProtected && !choice && !allowed.empty();
    if (restricted) {
        // The length has to fit the single byte in front of the characters.
        if (allowed.size() > 255) wind_.KITERROR(KitFault::fieldAllowedCharacters);
        size_t kept = s.allowedText.size();
        if (field <= count) {
            const FieldRecord& old = s.fields[static_cast<size_t>(field - 1)];
            if (old.allowedAt() != 0)
                kept -= static_cast<unsigned char>(s.allowedText[static_cast<size_t>(old.allowedAt() - 1)]) + 1u;
        }
        // Counts the text as it will be once a replaced field's entry is gone, and keeps positions
        // below 1024, since they share the word with the flags.
        if (kept + 1 + allowed.size() >= 1024) wind_.KITERROR(KitFault::allAllowedCharacters);
    }

    FieldRecord f;
    f.code = d.type + (d.isProtected ? 100 : 0);
    f.row = row;
    f.column = column;
    f.width = width;
    f.normalColour = normalColour;
    f.word = d.flags;
    f.currentColour = currentColour;
    f.pressedColour = pressedColour;
    if (choice) {
        f.hotLetter = hotLetter + (buttonFlag > 0 ? 100 : 0);
        f.choiceCursor = choiceCursor;
    }
    char fillChar = fill.empty() ? ' ' : fill[0];

    if (field <= count) {
        const FieldRecord& old = s.fields[static_cast<size_t>(field - 1)];
        // The old field leaves the count here and the new one joins it below, so a change between
        // editable and protected keeps it right.
        if (!old.isProtected() && !old.isChoice()) --s.editableCount;
        // Has to run before the record is overwritten, because the old word tells which entry to
        // free.
        removeAllowed(s, field);
        s.fields[static_cast<size_t>(field - 1)] = f;
        s.fill[static_cast<size_t>(field - 1)] = fillChar;
    } else {
        s.fields.push_back(f);
        s.fill.push_back(fillChar);
    }
    if (!d.isProtected && !choice) ++s.editableCount;
    if (restricted) {
        FieldRecord& stored = s.fields[static_cast<size_t>(field - 1)];
        // Taken before the append, so it points at the length byte about to be added.
        int position = static_cast<int>(s.allowedText.size()) + 1;
        s.allowedText += static_cast<char>(allowed.size());
        s.allowedText += allowed;
        stored.word = static_cast<std::uint16_t>(stored.word | position);
    }
}

// Goes by where the mouse is now, pressed or not; 0 also stands for no mouse or an undefined
// screen.
int InputKit::FLDATXY(int screen) const {
    if (screen < 1 || screen > boxScreen || !wind_.mousePresent()) return 0;
    const InputScreen& s = screens_[static_cast<size_t>(screen)];
    if (s.screenLength == 0) return 0;
    return fieldAt(s, wind_.platform().console().mouse());
}

// Where fields overlap, the lowest number wins. Protected fields are passed over unless they are
// choices.
int fieldAt(const InputScreen& s, const MouseState& m) {
    for (size_t i = 0; i < s.fields.size(); ++i) {
        const FieldRecord& f = s.fields[i];
        if (f.isProtected() && !f.isChoice()) continue;
        if (m.row == f.row && m.col >= f.column && m.col < f.column + f.width) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace vp::ui
