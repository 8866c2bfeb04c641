// The scrolling pick list, PICKLIST and PICKKEYS: PickList.
#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/input_kit.h"
#include "ui/window_manager.h"

namespace vp::ui {

// A text array the way the screens keep their lists: element i is texts[i - lower].
// The pick list shows items 1..count and help(current).
struct TextArray {
    std::span<const std::string> texts;
    int lower = 1;

    TextArray() = default;
    TextArray(const std::vector<std::string>& v, int lowerBound = 1) : texts(v), lower(lowerBound) {}
    TextArray(std::span<const std::string> s, int lowerBound = 1) : texts(s), lower(lowerBound) {}

    int upper() const { return lower + static_cast<int>(texts.size()) - 1; }
    std::string_view at(int i) const {
        if (i < lower || i > upper()) return {};
        return texts[static_cast<size_t>(i - lower)];
    }
};

// Where a pick stands. The caller keeps it so that the next pick shows the same page.
struct PickPosition {
    int current = 1;
    int barRow = 1;
    int hOffset = 1;
};

// A pick as PICKLIST takes it, passed by field name. hotColour 0: no hot letters coloured.
struct PickDescription {
    TextArray items = {};
    TextArray help = {};  // shown on the info line for the current item
    std::string_view heading = {};
    int count = 0;
    int hotColour = 0;
    bool scrollBars = false;
    int buttons = 0;  // 1: OK, 2: OK and CANCEL under the list
};

// Where an item of a hot list holds its "@" (from the third character on): the letter
// before it is hot and the "@" is not shown. npos when the item has none.
size_t hotMarkAt(std::string_view text);

// The keys that end a pick, by name. A pick given none ends on ESC and ENTER; OK buttons
// add ENTER and a click outside, CANCEL adds ESC.
struct PickKeys {
    bool esc = false;
    bool enter = false;
    bool del = false;
    bool ins = false;
    bool form = false;                // the list is a form: paging, leaving its ends and marking end the pick
    bool tab = false;                 // Tab and Shift-Tab
    bool mouseRelease = false;        // the button released on an item ends as ENTER
    bool outside = false;             // a click outside the window
    bool arrows = false;              // left and right end as Shift-Tab and Tab where nothing scrolls sideways
    bool doubleClick = false;         // with mouseRelease: only a second click on the same item
    std::array<bool, 11> function{};  // [1..10]: F1..F10

    bool none() const;
    bool operator==(const PickKeys&) const = default;
    // The kit's letter codes: "E", "R", "D", "I", "X", "T", "M", "O", "A", "C", "1".."9", "0" for F10.
    static PickKeys fromLetters(std::string_view letters);
    std::string letters() const;
};

// F-keys by number, for PickKeys::function.
constexpr std::array<bool, 11> functionKeys(std::initializer_list<int> numbers) {
    std::array<bool, 11> keys{};
    for (int n : numbers)
        if (n >= 1 && n <= 10) keys[static_cast<size_t>(n)] = true;
    return keys;
}

// A side menu's keys: ENTER or a double click picks, ESC goes back.
inline constexpr PickKeys menuKeys{.esc = true, .enter = true, .mouseRelease = true, .doubleClick = true};

// The scrolling pick list in the active window.
class PickList {
public:
    explicit PickList(WindowManager& wind) : wind_(wind) {}
    // With the input kit a pick can show and run its OK/CANCEL button row.
    PickList(WindowManager& wind, InputKit& input) : wind_(wind), input_(&input) {}

    // States which keys end the next pick and the marks it starts with.
    void PICKKEYS(const PickKeys& keys, std::string_view marks, int markColour, int keepDisplay);
    // Asked on every pass of the next pick while it waits for a key; true ends the pick
    // with End::watched (something besides the user wants the screen: a call ringing in).
    void PICKWATCH(std::function<bool()> watcher) { watcher_ = std::move(watcher); }

    // Runs the pick and returns what ended it. options: the option letters in; with "M"
    // the marks out (empty when nothing is marked).
    End PICKLIST(TextArray items, TextArray help, std::string_view heading, int count, std::string& options,
                 PickPosition& position, int hotColour, int scrollBars, int buttons);
    End PICKLIST(const PickDescription& pick, std::string& options, PickPosition& position) {
        return PICKLIST(pick.items, pick.help, pick.heading, pick.count, options, position, pick.hotColour,
                        pick.scrollBars ? 1 : 0, pick.buttons);
    }

private:
    WindowManager& wind_;
    InputKit* input_ = nullptr;
    PickKeys keys_;
    std::string marks_;
    int markColour_ = 0;
    bool keepDisplay_ = false;
    std::function<bool()> watcher_;
};

}  // namespace vp::ui
