#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ui/input_kit.h"

namespace vp::ui::edit {

// One run of EDITFLDS over a checked screen: its state lives from the start of the editing
// to its end. The texts are the caller's, edited in place.
class Session {
public:
    Session(WindowManager& wind, const InputOptions& options, InputScreen& screen, std::vector<std::string>& values,
            bool boxEditing);
    EditResult run(const EditStart& start);

private:
    // What a key or a click did to the field being edited: nothing that ends the work on
    // it, an end the editing may end with, or one of the editor's own outcomes.
    struct Outcome {
        enum Kind { stay, ended, undo, moveTo, chosen };
        Kind kind = stay;
        End end = End::none;  // with ended
        int field = 0;        // with moveTo and chosen: the field clicked or picked
    };
    static Outcome ending(End end) { return {Outcome::ended, end}; }
    static Outcome toField(Outcome::Kind kind, int field) { return {kind, End::none, field}; }

    // The field current now.
    struct FieldWork {
        int field = 0;
        const FieldRecord* f = nullptr;
        std::string text;
        std::string allowed;  // empty: any character
        int pos = 0;
        bool insert = true;
        bool firstKey = true;
        bool filledUp = false;
    };

    // Painting (field_editor.cpp).
    void prepareTexts(int onlyField);
    void paintField(int field, const std::string& text, int colour, bool current);
    void paintAll(int onlyField);
    void showCursor(const FieldWork& w);

    // The work on one field (field_editor.cpp).
    Outcome workOnField(FieldWork& w);
    Outcome editField(FieldWork& w);
    bool leaveCheck(const FieldRecord& f, std::string& text) const;
    int skipProtected(int field, bool backward) const;
    int neighbourInScreenOrder(int current, bool after) const;
    int nextField(int current, End end) const;

    // Keys and clicks (field_keys.cpp).
    Outcome applyKey(FieldWork& w, int key);
    std::optional<Outcome> controlKey(const FieldWork& w, int key);
    Outcome endingIf(bool allowed, End end, bool alwaysBeep = false);
    Outcome applyChoiceKey(FieldWork& w, int key);
    Outcome typeCharacter(FieldWork& w, unsigned char c, bool first);
    Outcome applyMouse(FieldWork& w);
    void showPressed(const FieldWork& w, int field, bool pressed);
    void waitMouseUp();
    void refuse(bool always = false);

    WindowManager& wind_;
    Console& console_;
    const InputOptions& options_;
    InputScreen& s_;
    std::vector<std::string>& values_;  // values_[k - 1] is the text of field k
    const bool boxEditing_;             // prompt box or button row: arrows at the ends refused
    bool mouseWasDown_ = false;
    int pressedShown_ = 0;
};

}  // namespace vp::ui::edit
