#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "test_platform.h"
#include "ui/input_kit.h"

namespace vp::ui::testing {

// The test platform with a look at every idle pass (cursor, cells) while a form waits.
class WatchedPlatform : public test::TestPlatform {
public:
    void idle() override {
        if (onIdle) onIdle();
        TestPlatform::idle();
    }
    std::function<void()> onIdle;
};

// A started window kit and input kit, with keys and clicks scripted 50 ms apart so
// that each arrives after the field it is meant for has emptied the keyboard buffer.
class InputFixture : public ::testing::Test {
protected:
    InputFixture() {
        platform.patience = 5.0;
        wind.INITWIND(1, 1, 7, 0, 15);
        wind.INITMOUS(1);
        input.INITINPT(1, 1, 1, 1, 1);
    }

    void keys(std::initializer_list<int> codes) {
        for (int k : codes) {
            screen.pressAt(t, k);
            t += 0.05;
        }
    }
    void type(const std::string& cp437Text) {
        for (unsigned char c : cp437Text) keys({c});
    }
    void press(int row, int col) {
        screen.mouseAt(t, row, col, true);
        t += 0.05;
    }
    void release(int row, int col) {
        screen.mouseAt(t, row, col, false);
        t += 0.05;
    }
    void click(int row, int col) {
        press(row, col);
        release(row, col);
    }
    int beeps() const { return screen.beeps + static_cast<int>(screen.tones.size()); }

    // Screen 1 with codes, its fields of (code, row, column, width) in colours 112/31/79.
    struct Field {
        int code, row, column, width;
        std::string allowed = {};
    };
    void form(std::string_view codes, std::initializer_list<Field> fields) {
        input.INPTSCRN(1, 25, codes, 14);
        int k = 1;
        for (const Field& f : fields)
            input.MAKEFLD(1, k++, f.code, f.row, f.column, f.width, 112, 31, 79, f.allowed, "", 0, 0, 0);
    }
    struct Result {
        std::vector<std::string> values;
        int startField = 0, exitKey = 0, chosen = 0, onlyField = 0;
    };
    Result edit(std::vector<std::string> values, int startField = 1, std::string_view mode = "", int screenNo = 1) {
        Result r;
        r.values = std::move(values);
        EditResult ended = input.EDITFLDS(screenNo, r.values, {.field = startField, .mode = mode});
        r.startField = ended.field;
        r.exitKey = code(ended.end);
        r.chosen = ended.chosen;
        r.onlyField = ended.onlyField;
        return r;
    }

    WatchedPlatform platform;
    test::TestConsole& screen = platform.screen();
    WindowManager wind{platform};
    InputKit input{wind};
    double t = 0.1;
};

}  // namespace vp::ui::testing
