// The keys and clicks of the field being edited: what each does to its text, and which end
// the work on it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keys.h"
#include "ui/edit_session.h"

namespace vp::ui::edit {

namespace {
constexpr int escEndsBit = 13;      // the "E" of the screen's code letters
constexpr int firstPrintable = 14;  // character codes below it are control keys
// Ctrl letters from 14 on would reach the list and the log as control bytes (the code
// page's pictures on them mean nothing to a terminal that shows the file): refused as text.
constexpr int firstText = 0x20;

bool hasBit(std::uint32_t mask, int bit) { return (mask >> bit & 1u) != 0; }

}  // namespace

void Session::refuse(bool always) {
    if (always || options_.beepOnRefusal) wind_.KITBEEP();
}

void Session::waitMouseUp() {
    if (!wind_.mousePresent()) return;
    while (console_.mouse().leftDown) wind_.platform().idle();
}

// The keys that end the work on a field the same way in text and choice fields; nothing
// for the keys that are not among them.
std::optional<Session::Outcome> Session::controlKey(const FieldWork& w, int key) {
    const std::uint32_t mask = s_.codesMask;
    if (key == key::esc) return hasBit(mask, escEndsBit) ? ending(End::esc) : Outcome{Outcome::undo};
    if (key == key::tab) return ending(End::tab);
    if (key == key::shiftTab) return ending(End::backTab);
    if (key == key::enter) return ending(End::enter);
    for (int n = 1; n <= 10; ++n)
        if (key == key::f(n)) return endingIf(hasBit(mask, n), functionKey(n));
    if (key == key::pgUp || key == key::pgDn) {
        End end = key == key::pgUp ? End::pgUp : End::pgDn;  // bits 11 and 12 end with 11 and 12
        return endingIf(hasBit(mask, code(end)), end);
    }
    // Inside the prompt box and the button row these, and the arrows at the ends, always beep.
    const struct {
        int key;
        End end;
    } moves[] = {
        {key::up, End::up}, {key::down, End::down}, {key::ctrlHome, End::ctrlHome}, {key::ctrlEnd, End::ctrlEnd}};
    for (const auto& m : moves)
        if (key == m.key) return endingIf(!boxEditing_, m.end, true);
    bool atStart = w.pos == 0 || w.f->isChoice();
    bool atEnd = w.pos >= static_cast<int>(w.text.size()) || w.f->isChoice();
    if ((key == key::left && atStart) || (key == key::right && atEnd))
        return endingIf(!boxEditing_, key == key::left ? End::backTab : End::tab, true);
    return std::nullopt;
}

// An end the key may make here, or a refusal that keeps the field current.
Session::Outcome Session::endingIf(bool allowed, End end, bool alwaysBeep) {
    if (allowed) return ending(end);
    refuse(alwaysBeep);
    return {};
}

Session::Outcome Session::applyChoiceKey(FieldWork& w, int key) {
    if (std::optional<Outcome> control = controlKey(w, key)) return *control;
    if (key >= firstPrintable && key <= 255 && key != 127) {
        // A typed letter picks the choice field whose hot letter it is.
        unsigned char typed = fieldtext::upper(static_cast<unsigned char>(key));
        for (size_t k = 0; k < s_.fields.size(); ++k) {
            const FieldRecord& f = s_.fields[k];
            int hot = f.hotPosition();
            const std::string& label = values_[k];
            if (!f.isChoice() || hot < 1 || hot > static_cast<int>(label.size())) continue;
            if (fieldtext::upper(static_cast<unsigned char>(label[static_cast<size_t>(hot - 1)])) == typed)
                return toField(Outcome::chosen, static_cast<int>(k) + 1);
        }
    }
    refuse(key < firstPrintable);
    return Outcome{};
}

Session::Outcome Session::applyKey(FieldWork& w, int key) {
    bool first = w.firstKey;
    w.firstKey = false;
    if (w.f->isChoice()) return applyChoiceKey(w, key);
    if (std::optional<Outcome> control = controlKey(w, key)) return *control;
    int length = static_cast<int>(w.text.size());
    switch (key) {
        case key::home: w.pos = 0; return {};
        case key::end: w.pos = length; return {};
        case key::left: --w.pos; return {};
        case key::right: ++w.pos; return {};
        case key::ins: w.insert = !w.insert; return {};
        case key::del:
            if (w.pos < length) w.text.erase(static_cast<size_t>(w.pos), 1);
            return {};
        case key::backspace:
            if (w.pos == 0) {
                refuse(true);
                return {};
            }
            w.text.erase(static_cast<size_t>(--w.pos), 1);
            return {};
        case key::ctrlE:
            w.text.clear();
            w.pos = 0;
            return {};
        default: break;
    }
    if (key < firstText) {
        refuse(true);
        return {};
    }
    if (key > 255 || key == 127) {
        refuse();
        return {};
    }
    return typeCharacter(w, static_cast<unsigned char>(key), first);
}

Session::Outcome Session::typeCharacter(FieldWork& w, unsigned char c, bool first) {
    bool clears = first && options_.firstKeyClears;
    if (clears && c == ' ') {
        w.text.clear();
        w.pos = 0;
        return {};
    }
    int type = w.f->type();
    if (type == fieldcode::upperText) c = fieldtext::upper(c);
    if (type == fieldcode::lowerText) c = fieldtext::lower(c);
    if (!w.allowed.empty() && w.allowed.find(static_cast<char>(c)) == std::string::npos) {
        refuse();
        return {};
    }
    std::string text = clears ? std::string() : w.text;
    int pos = clears ? 0 : w.pos;
    if (fieldtext::isNumber(type)) {
        bool pointAllowed = fieldtext::decimals(type) != 0 && text.find(options_.decimalPoint) == std::string::npos;
        if ((c == '-' && pos != 0) || (c == static_cast<unsigned char>(options_.decimalPoint) && !pointAllowed)) {
            refuse();
            return {};
        }
    }
    int length = static_cast<int>(text.size());
    if (w.insert ? length >= w.f->width : pos >= w.f->width) {
        refuse();
        return {};
    }
    if (w.insert || pos >= length)
        text.insert(static_cast<size_t>(pos), 1, static_cast<char>(c));
    else
        text[static_cast<size_t>(pos)] = static_cast<char>(c);
    w.text = text;
    w.pos = pos + 1;
    if (w.f->autoAdvances() && w.pos >= w.f->width) {
        w.filledUp = true;
        return ending(End::enter);
    }
    return {};
}

void Session::showPressed(const FieldWork& w, int field, bool pressed) {
    if (field == 0) return;
    const FieldRecord& f = s_.fields[static_cast<size_t>(field - 1)];
    const std::string& text = field == w.field ? w.text : values_[static_cast<size_t>(field - 1)];
    int colour = field == w.field ? f.currentColour : f.normalColour;
    if (pressed) colour = f.pressedColour == f.normalColour ? f.currentColour : f.pressedColour;
    paintField(field, text, colour, field == w.field);
}

// Pressed fields follow the held button; a release picks, moves or ends.
Session::Outcome Session::applyMouse(FieldWork& w) {
    MouseState m = console_.mouse();
    int under = fieldAt(s_, m);
    if (m.leftDown) {
        mouseWasDown_ = true;
        if (under != pressedShown_) {
            showPressed(w, pressedShown_, false);
            showPressed(w, under, true);
            pressedShown_ = under;
        }
        return {};
    }
    if (!mouseWasDown_) return {};
    mouseWasDown_ = false;
    showPressed(w, pressedShown_, false);
    pressedShown_ = 0;
    if (under == 0) return s_.outsideClickEnds ? ending(End::outsideClick) : Outcome{};
    if (s_.fields[static_cast<size_t>(under - 1)].isChoice()) return toField(Outcome::chosen, under);
    if (under == w.field) {
        w.pos = std::clamp(m.col - w.f->column, 0, static_cast<int>(w.text.size()));
        w.firstKey = false;
        return {};
    }
    return toField(Outcome::moveTo, under);
}

}  // namespace vp::ui::edit
