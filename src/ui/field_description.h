#pragma once
#include <string_view>

#include "ui/attributes.h"

namespace vp::ui {

// Type codes of a field, and the parts MAKEFLD takes off them.
namespace fieldcode {
constexpr int text = 7;        // taken as typed
constexpr int upperText = 17;  // letters turned to upper case
constexpr int lowerText = 27;  // letters turned to lower case
constexpr int date = 8;
constexpr int number = 30;            // without decimal formatting
constexpr int autoAdvance = 1000;     // added: a full field moves on to the next
constexpr int protect = 100;          // added: shown, not edited
constexpr int leaveEnds = 10000;      // added: leaving the field ends the editing
constexpr int leaveEndsBoth = 20000;  // added: both leave-ends-editing modes
constexpr int choice = 30000;         // added: a choice field
}  // namespace fieldcode

// One field as MAKEFLD takes it, passed by field name.
struct FieldDescription {
    int code = fieldcode::text;
    int row = 0, column = 0, width = 0;
    Attr normal = colours::field;   // not current
    Attr current = colours::field;  // being edited
    Attr pressed = colours::field;  // under a held mouse button; equal to normal: current
    std::string_view allowed = {};  // empty: any character
    std::string_view fill = {};     // first character, blank when empty
    int hotLetter = 0;              // choice fields: 1-based
    int choiceCursor = 0;           // choice fields: 1-based cursor place
    bool button = false;            // choice fields: shown as a button
};

// A one-line prompt box as INPTBOX takes it, passed by field name.
struct PromptDescription {
    std::string_view prompt = {};  // shown before the field; a leading "@" is dropped
    std::string_view type = {};    // "A" text, "U" capitals, "L" small letters, "D" date, "R" number
    int row = 0, column = 0, width = 0;
    Attr colour = colours::field;       // the box
    Attr fieldColour = colours::field;  // the field in it
    int buttons = 0;                    // 1: OK, 2: OK and CANCEL
    int boxKind = 0;
};

}  // namespace vp::ui
