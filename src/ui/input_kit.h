// The kit's input screens, fields, prompt box and button row: InputKit.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/edit_ends.h"
#include "ui/field_description.h"
#include "ui/window_manager.h"

namespace vp::ui {

// Set by INITINPT, passed by field name; one set for the whole program.
struct InputOptions {
    int dateFormat = 1;           // 1, 2: month first; 3-5: day first
    char decimalPoint = '.';      // '.' or ','
    bool cursorAtStart = false;   // a field's cursor starts before its text, not after it
    bool firstKeyClears = false;  // a character typed first replaces the whole text
    bool beepOnRefusal = false;   // a key a field refuses sounds KITBEEP
};

// Flag bits of FieldRecord::word.
namespace fieldflag {
constexpr std::uint16_t allowedPosition = 0x03FF;  // 1-based position of the length byte
constexpr std::uint16_t autoAdvance = 1u << 11;
constexpr std::uint16_t leaveEnds1 = 1u << 12;
constexpr std::uint16_t leaveEnds2 = 1u << 13;
constexpr std::uint16_t choice = 1u << 14;
}  // namespace fieldflag

// The twelve bytes of a field, kept as named members.
struct FieldRecord {
    int code = 0;  // type code, +100 when protected
    int row = 0, column = 0, width = 0;
    int normalColour = 0;
    std::uint16_t word = 0;
    int currentColour = 0;
    int pressedColour = 0;
    int hotLetter = 0;     // choice fields: 1-based, +100 for a button
    int choiceCursor = 0;  // choice fields: 1-based cursor place, 0 = normal

    int type() const { return code % 100; }
    bool isProtected() const { return code >= 100; }
    bool isChoice() const { return (word & fieldflag::choice) != 0; }
    bool leavesEditing() const { return (word & (fieldflag::leaveEnds1 | fieldflag::leaveEnds2)) != 0; }
    bool autoAdvances() const { return (word & fieldflag::autoAdvance) != 0; }
    int allowedAt() const { return word & fieldflag::allowedPosition; }
    int hotPosition() const { return hotLetter >= 100 ? hotLetter - 100 : hotLetter; }  // 1-based, 0 none
};

struct InputScreen {
    int screenLength = 0;  // 0: not set up
    std::uint32_t codesMask = 0;
    bool outsideClickEnds = false;
    int highlightColour = 0;
    std::vector<FieldRecord> fields;  // field 1 first
    std::string allowedText;          // length byte + characters per restricted field
    std::string fill;                 // one fill character per field
    int editableCount = 0;
};

// The field under the mouse pointer that takes clicks (choice fields and fields not
// protected); 0 for none.
int fieldAt(const InputScreen& s, const MouseState& m);
// The characters a restricted text field takes; empty for any.
std::string allowedCharacters(const InputScreen& s, const FieldRecord& f);

// The labels of the OK and CANCEL buttons of a prompt box or a pick: none, "OK", or both.
std::vector<std::string> okCancelLabels(int buttons);
// A label as its button shows it: "< OK >".
std::string buttonText(std::string_view label);

// Where EDITFLDS starts and what it edits, passed by field name.
struct EditStart {
    int field = 1;               // current first (a protected one passes it on)
    std::string_view mode = {};  // "U": Tab and Shift-Tab end as Down and Up; "VIEW": paint only
    int onlyField = 0;           // 0: every field
};

// How EDITFLDS ended.
struct EditResult {
    End end = End::none;
    // The field current at the end: the one left when it ends the editing (a leave-ends-
    // editing or choice field), the one picked.
    int field = 0;
    int chosen = 0;     // the choice field picked; 0 none
    int onlyField = 0;  // the fields edited: 0 comes back as their count, VIEW as the start field
};

// Type code as MAKEFLD decodes it.
struct DecodedCode {
    bool valid = false;
    int type = 0;  // 0-8, 10-17, 27, 30, 40
    bool isProtected = false;
    std::uint16_t flags = 0;
};
DecodedCode decodeFieldCode(int code);
bool widthFits(int type, int width);  // the width range of a type code

// Prepared field texts and checks (pure, for the editor and its tests).
namespace fieldtext {
bool isText(int type);    // 7, 17, 27
bool isNumber(int type);  // 0-6, 10-16, 30, 40
bool isDate(int type);    // 8
int decimals(int type);   // -1 for 30 and 40: no decimal formatting
unsigned char upper(unsigned char c);
unsigned char lower(unsigned char c);
std::string upperText(std::string_view text);  // every letter through upper()
int swapColours(int colour);                   // foreground and background exchanged
std::string trim(std::string_view text);
std::string normaliseNumber(std::string_view text, int type, int width, char decimalPoint);  // NUMFMT
bool dateValid(std::string_view text, int width, int dateFormat);
char dateSeparator(int dateFormat);
std::string prepare(std::string_view text, int type, int width, char decimalPoint);  // trim, case, NUMFMT
}  // namespace fieldtext

// The kit's input windows and fields over the window manager.
class InputKit {
public:
    static constexpr int maxFields = 150;
    static constexpr int boxScreen = 12;
    static constexpr int buttonScreen = 10;
    static constexpr int boxWindow = 21;

    explicit InputKit(WindowManager& wind) : wind_(wind) {}

    void INITINPT(const InputOptions& options);
    void INITINPT(int dateFormat, int decimalPoint, int cursorAtStart, int firstKeyClears, int beepOnRefusal);
    void INPTSCRN(int screen, int screenLength, std::string_view codes, int highlightColour);
    void MAKEFLD(int screen, int field, int code, int row, int column, int width, int normalColour, int currentColour,
                 int pressedColour, std::string_view allowed, std::string_view fill, int hotLetter, int choiceCursor,
                 int buttonFlag);
    void MAKEFLD(int screen, int field, const FieldDescription& f) {
        MAKEFLD(screen, field, f.code, f.row, f.column, f.width, f.normal, f.current, f.pressed, f.allowed, f.fill,
                f.hotLetter, f.choiceCursor, f.button ? 1 : 0);
    }
    // values[k - 1] is the text of field k, edited in place; a picked choice ends with End::enter.
    EditResult EDITFLDS(int screen, std::vector<std::string>& values, const EditStart& start = {});
    void INPTBOX(std::string_view prompt, std::string_view type, int row, int column, int width, int colour,
                 int fieldColour, std::string& answer, End& exitKey, int buttons, int boxKind);
    End INPTBOX(const PromptDescription& box, std::string& answer) {
        End exitKey = End::none;
        INPTBOX(box.prompt, box.type, box.row, box.column, box.width, box.colour, box.fieldColour, answer, exitKey,
                box.buttons, box.boxKind);
        return exitKey;
    }
    void BOXKEYS(std::string_view codes, std::string_view allowed);
    void SHUTBOX(int restore);
    // The button current at the end; lastExitKey() tells how it ended (End::enter: pressed).
    int BUTTONS(const std::vector<std::string>& labels, int row, int column, int width, int colour, int hotColour,
                std::string_view keys);
    int FLDATXY(int screen) const;

    const InputOptions& options() const { return options_; }
    const InputScreen& screen(int number) const { return screens_.at(static_cast<size_t>(number)); }
    End lastExitKey() const { return lastExitKey_; }

private:
    InputScreen& usableScreen(int screen);
    bool screenInRange(int screen) const;
    void removeAllowed(InputScreen& s, int field);
    InputScreen& checkedForEditing(int screen, int startField, int onlyField, size_t valueCount);
    std::string fieldTextOnScreen(const InputScreen& s, int field) const;
    End editBox(std::string_view codes, std::vector<std::string>& values);

    WindowManager& wind_;
    InputOptions options_{};
    bool initialised_ = false;
    std::array<InputScreen, 13> screens_{};
    std::string boxCodes_, boxAllowed_;
    bool inBox_ = false;       // INPTBOX at work: screen 12 usable
    bool boxEditing_ = false;  // prompt box or button row: arrows at the ends refused
    End lastExitKey_ = End::none;
    int boxTextField_ = 0;
};

}  // namespace vp::ui
