// PICKLIST and PICKKEYS, and how a pick starts: its keys, options, colours and first page.
#include "ui/pick_list.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "platform/text.h"
#include "ui/pick_session.h"

namespace vp::ui {

namespace {
// Ties a key letter to its PickKeys member, so that none(), fromLetters() and letters() work from
// one table; function keys are handled apart, by functionLetter.
struct Letter {
    char letter;
    bool PickKeys::*key;
};
constexpr Letter kLetters[] = {
    {'E', &PickKeys::esc},    {'R', &PickKeys::enter},       {'D', &PickKeys::del},          {'I', &PickKeys::ins},
    {'X', &PickKeys::form},   {'T', &PickKeys::tab},         {'M', &PickKeys::mouseRelease}, {'O', &PickKeys::outside},
    {'A', &PickKeys::arrows}, {'C', &PickKeys::doubleClick},
};
// F1 to F9 are '1' to '9' and F10 is '0', which keeps every key to one character.
constexpr char functionLetter(int n) { return n == 10 ? '0' : static_cast<char>('0' + n); }
}  // namespace

void PickList::PICKKEYS(const PickKeys& keys, std::string_view marks, int markColour, int keepDisplay) {
    keys_ = keys;
    marks_ = marks;
    markColour_ = markColour;
    keepDisplay_ = keepDisplay != 0;
}

// options brings the option letters in and, when marksOut() says so, takes the marks out: one
// character per item, or an empty string when all are blank. position is likewise both the start
// and the place reached.
End PickList::PICKLIST(TextArray items, TextArray help, std::string_view heading, int count, std::string& options,
                       PickPosition& position, int hotColour, int scrollBars, int buttons) {
    pick::Setup setup{items,    help,        std::string(heading), count,   options,
                      position, hotColour,   scrollBars,           buttons, keys_,
                      marks_,   markColour_, keepDisplay_,         input_,  std::move(watcher_)};
    pick::Session session(wind_, setup);
    End result = session.run();
    if (session.marksOut()) {
        const std::string& marks = session.marks();
        bool blank = std::all_of(marks.begin(), marks.end(), [](char c) { return c == ' '; });
        options = blank ? std::string() : marks;
    }
    position = session.position();
    // Every pick states its own keys, marks and watcher.
    keys_ = {};
    marks_.clear();
    watcher_ = nullptr;
    return result;
}

bool PickKeys::none() const {
    for (const Letter& l : kLetters)
        if (this->*l.key) return false;
    return std::none_of(function.begin(), function.end(), [](bool on) { return on; });
}

// Case does not matter, and letters not in the table are ignored: "re0" sets enter, esc and F10.
PickKeys PickKeys::fromLetters(std::string_view letters) {
    PickKeys k;
    for (char raw : letters) {
        char c = upperAscii(raw);
        for (int n = 1; n <= 10; ++n)
            if (c == functionLetter(n)) k.function[static_cast<size_t>(n)] = true;
        for (const Letter& l : kLetters)
            if (c == l.letter) k.*l.key = true;
    }
    return k;
}

// Writes the keys in table order, function keys last, so what fromLetters read as "0re" comes back
// as "ER0".
std::string PickKeys::letters() const {
    std::string out;
    for (const Letter& l : kLetters)
        if (this->*l.key) out += l.letter;
    for (int n = 1; n <= 10; ++n)
        if (function[static_cast<size_t>(n)]) out += functionLetter(n);
    return out;
}

// An "@" among the first two characters is plain text: "A@B" has no hot mark, while "Sa@ve" has
// one at index 2.
size_t hotMarkAt(std::string_view text) { return text.size() > 2 ? text.find('@', 2) : std::string_view::npos; }

namespace pick {

PickKeys keysWithButtons(PickKeys k, int buttons) {
    // Tested before the buttons add their keys: a caller who names none gets ESC and Enter, so the
    // pick can be ended.
    if (k.none()) k.esc = k.enter = true;
    if (buttons == 1 || buttons == 2) k.enter = k.outside = true;
    if (buttons == 2) k.esc = true;
    return k;
}

Options parseOptions(std::string_view letters) {
    Options o;
    for (char raw : letters) {
        switch (upperAscii(raw)) {
            case 'A': o.search = true; break;
            case 'M': o.mark = true; break;
            case 'S': o.pointer = true; break;
            case 'L': o.noBar = true; break;
            case 'V': o.view = true; break;
            case 'N': o.unbar = true; break;
            default: break;
        }
    }
    return o;
}

Colours pickColours(int window, int hotColour, int markColour, bool monochrome) {
    Colours c;
    c.window = static_cast<std::uint8_t>(window);
    c.normal = static_cast<std::uint8_t>(window & 127);
    // Bit 3 would land in bit 7 when the halves change places and make the bar blink or brighten.
    // Window 0x1F becomes 0x17, which gives bar 0x71.
    int plain = window & 0x77;  // bits 3 and 7 cleared
    c.bar = static_cast<std::uint8_t>(((plain & 0x0F) << 4) | (plain >> 4));
    c.hot = hotColour != 0;
    int hot = hotColour & 15;
    if (monochrome) {
        c.hotNormal = c.bar;
        c.hotBar = c.normal;
    } else {
        // The hot letter keeps the background it stands on: with window 0x1F and hot colour 14 it
        // is 0x1E on a normal row and 0x7E on the bar.
        c.hotNormal = static_cast<std::uint8_t>((window & 0x70) | hot);
        c.hotBar = static_cast<std::uint8_t>((c.bar & 0x70) | hot);
    }
    c.mark = markColour & (monochrome ? 7 : 15);
    return c;
}

// Runs from row 2 at the first item to visible - 1 at the last, just inside the arrows: with 10
// rows and 21 items, item 11 gives 240 / 40 = 6. count must be above 1, which vBar_ ensures.
int verticalThumb(int current, int visible, int count) {
    // floor((current - 1) * (visible - 3) / (count - 1) + 2.5), all terms positive
    return (2 * (current - 1) * (visible - 3) + 5 * (count - 1)) / (2 * (count - 1));
}

// The same rounding sideways, from column 2 at offset 1 to width - 3 at the largest offset.
// largest must be above 1; hBar_ is set only for items wider than the text area, which makes it at
// least 2.
int horizontalThumb(int offset, int width, int largest) {
    return (2 * (offset - 1) * (width - 5) + 5 * (largest - 1)) / (2 * (largest - 1));
}

// The order matters: prepareItems needs the frame, count, keys and colours that checkAndFrame
// sets, and placeStart needs the checked count and position.
Session::Session(WindowManager& wind, const Setup& s) : wind_(wind), console_(wind.console()) {
    checkAndFrame(s);
    prepareItems(s);
    placeStart();
}

void Session::checkAndFrame(const Setup& s) {
    if (wind_.activeWindow() < 0) wind_.KITERROR(KitFault::noActiveWindow);
    const WorkingArea& a = wind_.area();
    frame_ = Frame{a.top, a.left, a.width, a.rows, a.borderCode >= 100};
    buttons_ = (s.buttons == 1 || s.buttons == 2) ? s.buttons : 0;
    keepDisplay_ = s.keepDisplay;
    watcher_ = s.watcher;
    if (buttons_ != 0) {
        // The list's box gives up four rows to the window. In a window of 12 rows, numbered from
        // 0, it takes rows 1 to 8, row 9 stays clear, the buttons stand on row 10 and the window's
        // own last row is 11.
        if (a.rows - 4 < 3) wind_.KITERROR(KitFault::windowWidthRows);
        if (!keepDisplay_) wind_.BOXWIND(1, 3, a.width - 6, a.rows - 4, 1);
        WorkingArea box{a.top + 1, a.left + 3, a.width - 6, a.rows - 4, a.attribute, 1, 0};
        wind_.overrideArea(box);  // dividers and prints go to the box until USEWIND at the end
        frame_ = Frame{box.top, box.left, box.width, box.rows, false};
    }
    if (s.items.lower > 1 || s.items.upper() < s.count) wind_.KITERROR(KitFault::arrayDimension);
    if (s.count < 1) wind_.KITERROR(KitFault::numberOfEntries);
    // Four columns go to the borders, the mark and the closing blank, so a width of 5 leaves one
    // for text.
    if (frame_.width < (buttons_ == 2 ? 11 : 5) || frame_.visible() < 1) wind_.KITERROR(KitFault::windowWidthRows);
    count_ = s.count;
    help_ = s.help;
    heading_ = s.heading;
    keys_ = keysWithButtons(s.keys, buttons_);
    // Taken from the caller's keys, not from keys_ with its additions, as focusButtons appends the
    // button row's own letters.
    keyLetters_ = s.keys.letters();
    input_ = s.input;
    opt_ = parseOptions(s.options);
    marking_ = opt_.mark && !opt_.pointer && !opt_.noBar;
    colours_ = pickColours(a.attribute, s.hotColour, s.markColour, wind_.monochrome());
    // Marks whose length differs from the item count are dropped, and all items start unmarked.
    marks_ = static_cast<int>(s.marks.size()) == count_ ? std::string(s.marks)
                                                        : std::string(static_cast<size_t>(count_), ' ');
    pos_ = s.position;
}

namespace {

int upperLetter(unsigned char c) { return static_cast<unsigned char>(upperAscii(static_cast<char>(c))); }

// An item with a hot colour: the letter before an "@" (from the third character on) is
// hot and the "@" is not shown; otherwise the first letter, and the text must fit.
Item hotItem(std::string_view text, int textWidth, bool& tooLong) {
    Item item;
    item.shown = text;
    size_t at = hotMarkAt(text);
    if (at != std::string_view::npos) {
        item.shown.erase(at, 1);
        // "Sa@ve" has its "@" at 2, so it shows as "Save" with index 1, the "a", as the hot
        // letter.
        item.hotIndex = static_cast<int>(at) - 1;
    } else {
        // Only a text without "@" is refused for its length; one with it is cut to the width
        // below.
        tooLong = static_cast<int>(text.size()) > textWidth;
        item.hotIndex = 0;
    }
    if (static_cast<int>(item.shown.size()) > textWidth) item.shown.resize(static_cast<size_t>(textWidth));
    // An index of -1 means no letter to highlight, as for an empty text or a hot letter lost in
    // the cut.
    if (item.hotIndex >= static_cast<int>(item.shown.size())) item.hotIndex = -1;
    if (item.hotIndex >= 0)
        item.hot = upperLetter(static_cast<unsigned char>(item.shown[static_cast<size_t>(item.hotIndex)]));
    return item;
}

Item plainItem(std::string_view text) {
    Item item;
    item.shown = text;
    if (!text.empty()) item.hot = upperLetter(static_cast<unsigned char>(text[0]));
    return item;
}

}  // namespace

void Session::prepareItems(const Setup& s) {
    // One entry more than the count, so that items are indexed from 1 as in the caller's array.
    items_.assign(static_cast<size_t>(count_) + 1, Item{});
    int textWidth = frame_.width - 4;
    for (int i = 1; i <= count_; ++i) {
        std::string_view text = s.items.at(i);
        Item& item = items_[static_cast<size_t>(i)];
        // "-" is a divider only in a list that fits its window, below item 1 and above the last
        // row; elsewhere it is an ordinary item. With item 1 never a divider, settle has somewhere
        // to stop.
        if (text == "-" && count_ <= visible() && i >= 2 && i < visible()) {
            item.separator = true;
        } else if (colours_.hot) {
            bool tooLong = false;
            item = hotItem(text, textWidth, tooLong);
            if (tooLong) wind_.KITERROR(KitFault::textTooLong);
        } else {
            item = plainItem(text);
        }
        // A hot list never scrolls sideways, so its "@" does not count.
        bool hidesAt = colours_.hot && !item.separator && hotMarkAt(text) != text.npos;
        int length = static_cast<int>(text.size()) - (hidesAt ? 1 : 0);
        longest_ = std::max(longest_, length);
    }
    if (keys_.form && count_ > visible()) wind_.KITERROR(KitFault::numberOfEntries);
    sideways_ = longest_ > textWidth;
    // The offset that brings the end of the longest text to the right edge: length 30 in a frame
    // 20 wide gives 15, and the 16 text columns then show characters 15 to 30.
    largest_ = longest_ - frame_.width + 5;
    if (pos_.hOffset < 1 || pos_.hOffset > largest_) pos_.hOffset = 1;
    bool bars = s.scrollBars > 0 && !keys_.form;
    vBar_ = bars && count_ > 1 && visible() > 1;
    hBar_ = bars && sideways_;
}

void Session::placeStart() {
    int vis = visible();
    int& cur = pos_.current;
    int& bar = pos_.barRow;
    if (cur < 1 || cur > count_) {
        cur = 1;
        bar = 1;
    } else if (count_ <= vis && cur <= vis) {
        bar = cur;
    } else if (count_ - cur < vis && count_ > vis) {
        // Near the end the bar is pushed down until the last page is full: with 10 rows, item 95
        // of 100 needs at least row 5, showing 91 to 100.
        bar = std::max(bar, cur - count_ + vis);
        bar = std::min({bar, vis, cur});  // the top item stays at 1 or more
    } else {
        if (bar < 1 || bar > vis) bar = 1;
        // Item 3 asked for on row 7 would put the top of the page above item 1, so it goes to row
        // 3.
        if (cur <= vis) bar = std::min(bar, cur);
    }
}

void Session::drawStart() {
    drawScrollBars();
    showButtons();
    drawHeading();
    if (opt_.pointer) marks_[static_cast<size_t>(pos_.current - 1)] = static_cast<char>(175);
    if (!keepDisplay_) drawPage(false);
    // A start on a separator moves on to an item; moveBy has then done the afterMove itself.
    if (isSeparator(pos_.current) && moveBy(1)) return;
    afterMove();
}

End Session::run() {
    drawStart();
    // A view paints once and returns End::none without reading a key.
    if (opt_.view) {
        if (barDrawn()) drawRow(pos_.current, pos_.barRow, true);
        result_ = End::none;
        return finish();
    }
    drawRow(pos_.current, pos_.barRow, true);
    bool mouse = wind_.mousePresent();
    for (;;) {
        // Every key typed counts, a burst of arrows as much as one at a time.
        int k = console_.readKey();
        // A pass handles one thing: a waiting key comes before the mouse button, and the wheel is
        // read only when there is neither.
        if (k == 0 && mouse && console_.mouse().leftDown) {
            if (followMouse()) break;
        } else if (k != 0) {
            if (!handleKey(k)) wind_.KITBEEP();
            if (ended()) break;
        } else if (int notches = console_.takeWheel()) {
            wheel(notches);
        }
        // Asked after each pass that did not end the pick, whether or not there was input.
        if (watcher_ && watcher_()) {
            end(End::watched);
            break;
        }
        wind_.platform().idle();
    }
    return finish();
}

End Session::finish() {
    if (opt_.pointer || opt_.unbar) drawRow(pos_.current, pos_.barRow, false);
    // Ends the overrideArea set for the list's box, so later output goes to the whole window
    // again.
    if (buttons_ != 0) wind_.USEWIND(wind_.activeWindow());
    return result_.value_or(End::none);
}

}  // namespace pick
}  // namespace vp::ui
