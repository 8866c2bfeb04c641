// The pick list's OK and CANCEL buttons, under its own box, run as the input kit's button row.
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "ui/pick_session.h"

namespace vp::ui::pick {

namespace {
std::string repeated(const std::string& piece, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) line += piece;
    return line;
}
}  // namespace

// Two rows below the box's bottom line, from two columns left of it, four columns wider.
int Session::runButtons(std::string_view keys) {
    return input_->BUTTONS(okCancelLabels(buttons_), frame_.top + frame_.rows + 1, frame_.left - 2, frame_.width + 4,
                           colours_.window, 0, keys);
}

void Session::showButtons() {
    if (buttons_ != 0 && input_ != nullptr) runButtons("VIEW");
}

int Session::buttonUnder() const {
    if (buttons_ == 0 || input_ == nullptr) return 0;
    return input_->FLDATXY(InputKit::buttonScreen);
}

void Session::drawBoxTop(std::string_view piece) {
    put(0, 1, repeated(std::string(piece), frame_.width - 2), colours_.window);
}

// The buttons keep the focus while clicks land beside both them and the list; a pressed
// button ends the pick, anything else hands the focus back.
bool Session::focusButtons() {
    const CursorRecord saved = console_.saveCursor();
    console_.hideCursor();
    drawBoxTop(cp437("─"));
    const std::string keys = keyLetters_ + (buttons_ == 2 ? "TOEO" : "TO");
    int button = 0;
    End exitKey = End::none;
    do {
        button = runButtons(keys);
        exitKey = input_->lastExitKey();
    } while (exitKey == End::outsideClick && locate(console_.mouse()).edge == Edge::outside);
    drawBoxTop(cp437("▀"));
    console_.restoreCursor(saved);
    if (exitKey == End::enter) end(button == 1 ? End::enter : End::esc);
    return true;
}

}  // namespace vp::ui::pick
