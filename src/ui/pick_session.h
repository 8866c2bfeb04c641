#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/pick_list.h"

namespace vp::ui::pick {

// The keys a pick ends on: those given, or ESC and ENTER, and those its buttons add.
PickKeys keysWithButtons(PickKeys given, int buttons);

// The option letters of PICKLIST.
struct Options {
    bool search = false, mark = false, pointer = false, noBar = false, view = false, unbar = false;
};
Options parseOptions(std::string_view letters);

// The area the pick draws in: the active window's working area, or the box inside it.
struct Frame {
    int top = 0, left = 0, width = 0, rows = 0;
    bool titleBar = false;
    int visible() const { return rows - 2; }
};

struct Colours {
    std::uint8_t window = 0, normal = 0, bar = 0, hotNormal = 0, hotBar = 0;
    int mark = 0;  // 0: the mark column takes the row's own attribute
    bool hot = false;
};
Colours pickColours(int window, int hotColour, int markColour, bool monochrome);

// One item as the pick shows it.
struct Item {
    std::string shown;  // without the "@" of a hot letter
    int hotIndex = -1;  // position in shown of the coloured letter, -1 none
    int hot = 0;        // upper-cased hot letter, 0 none
    bool separator = false;
};

// Thumb positions of the scroll bars, in whole-number arithmetic.
int verticalThumb(int current, int visible, int count);
int horizontalThumb(int offset, int width, int largest);

struct Setup {
    TextArray items, help;
    std::string heading;
    int count = 0;
    std::string_view options;
    PickPosition position;
    int hotColour = 0, scrollBars = 0, buttons = 0;
    PickKeys keys;
    std::string_view marks;
    int markColour = 0;
    bool keepDisplay = false;
    InputKit* input = nullptr;  // runs the button row; none: no buttons are shown
    std::function<bool()> watcher = {};
};

// One run of PICKLIST: its state lives from the start of the pick to its end.
class Session {
public:
    Session(WindowManager& wind, const Setup& setup);
    End run();
    const PickPosition& position() const { return pos_; }
    const std::string& marks() const { return marks_; }
    bool marksOut() const { return opt_.mark; }

private:
    enum class Edge { outside, top, right, bottom, left, inside };
    struct Where {
        Edge edge = Edge::outside;
        int row = 0, col = 0;
    };

    // Starting (pick_list.cpp).
    void checkAndFrame(const Setup& s);
    void prepareItems(const Setup& s);
    void placeStart();
    void drawStart();
    End finish();
    bool ended() const { return result_.has_value(); }
    bool end(End result) {
        result_ = result;
        return true;
    }

    // Keys and moves (pick_keys.cpp). Each returns whether the key did anything.
    bool handleKey(int key);
    bool keyDown(bool keyboard);
    bool keyUp(bool keyboard);
    bool keyHome();
    bool arrowKey(bool toLeft);
    bool tabKey(bool forward);
    bool insDelKey(bool ins);
    bool characterKey(int ch);
    bool markKey(bool mark);
    void markAll();
    bool search(int ch);
    bool moveBy(int step, bool pageDirty = false);
    int settle(int target, int step) const;
    bool scrollBy(int step);
    void wheel(int notches);
    void afterMove();

    // Mouse (pick_mouse.cpp).
    bool followMouse();
    Where locate(const MouseState& m) const;
    int act(const Where& w, bool pressedOnVBar, bool pressedOnHBar, bool& onItem);
    int verticalTrack(int row);
    int horizontalTrack(int col);
    bool release(bool onItem);
    void waitTicks(int ticks);

    // The OK/CANCEL row under the list box (pick_buttons.cpp).
    void showButtons();
    bool focusButtons();
    int runButtons(std::string_view keys);
    int buttonUnder() const;
    void drawBoxTop(std::string_view piece);

    // Drawing (pick_draw.cpp).
    void put(int row, int col, std::string_view text, std::uint8_t attr);
    void putCells(int row, int col, const std::vector<Cell>& cells);
    void drawRow(int item, int row, bool withBar);
    void drawMarkCell(int item);
    void drawPage(bool withBar);
    void drawHeading();
    void drawScrollBars();
    void drawThumbs();
    std::uint8_t markAttr(std::uint8_t rowAttr) const;

    int visible() const { return frame_.visible(); }
    int topItem() const { return pos_.current - pos_.barRow + 1; }
    bool isSeparator(int i) const { return i >= 1 && i <= count_ && items_[static_cast<size_t>(i)].separator; }
    bool barDrawn() const { return !opt_.noBar; }

    WindowManager& wind_;
    Console& console_;
    Frame frame_;
    PickKeys keys_;
    Options opt_;
    Colours colours_;
    bool marking_ = false;
    std::vector<Item> items_;  // [1..count]
    std::string marks_;        // one per item, from item 1
    TextArray help_;
    std::string heading_;
    int count_ = 0;
    PickPosition pos_;
    int longest_ = 0, largest_ = 1;
    bool sideways_ = false, vBar_ = false, hBar_ = false;
    int buttons_ = 0;
    InputKit* input_ = nullptr;
    std::string keyLetters_;  // the keys given, handed on to the button row
    bool keepDisplay_ = false;
    std::function<bool()> watcher_;
    int vThumb_ = 0, hThumb_ = 0;  // 0: not drawn yet
    std::optional<End> result_;
    int lastClickItem_ = 0;  // the double-click memory
    std::uint32_t lastClickTick_ = 0;
};

}  // namespace vp::ui::pick
