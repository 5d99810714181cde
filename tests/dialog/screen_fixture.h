#pragma once
// A fixture for the options screen on the virtual display: the real option table over a
// PrintOptions record, the screen run with scripted keys and mouse clicks, and the library's
// program-wide state (settings, hooks, queues, insert mode) put back after each test.
//
// While the screen runs, every time it waits for input with nothing left in the script the
// next "pause" runs: it may look at the display and script more input. When no pause is left
// the fixture presses Esc, so a test that goes wrong ends instead of waiting forever.

#include "dialog/options_screen.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "options/print_options.h"
#include "testsupport/input_queues.h"
#include "winlib/virtual_platform.h"
#include "winlib/winlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The virtual display with clicks whose release comes while the program follows the press,
// as a hand on a real mouse does: the button stays down for a few status queries after the
// press, then comes up where it went down; at the latest before the next key is read.
class ClickPlatform : public VirtualPlatform {
  public:
    using VirtualPlatform::VirtualPlatform;

    // A left click on screen cell (col, row). Script one click at a time, with nothing but
    // keys after it (mouse steps scripted back to back reach the driver together).
    void click(int col, int row) {
        if (!pending_.empty()) {
            ADD_FAILURE() << "a click is scripted before the previous one was released";
        }
        pushPress(1, col, row);
        pending_.push_back({col, row});
    }

    uint16_t mouseState(int16_t& x, int16_t& y) override {
        uint16_t status = VirtualPlatform::mouseState(x, y);
        if ((status & 1) && !pending_.empty() && ++downQueries_ > 3) {
            releasePending();
            status = VirtualPlatform::mouseState(x, y);
        }
        return status;
    }

    bool consoleRead(uint8_t& ch) override {
        int16_t x = 0, y = 0;
        if ((mouse().state(x, y) & 1) && !pending_.empty()) {
            releasePending();
        }
        return VirtualPlatform::consoleRead(ch);
    }

  private:
    void releasePending() {
        mouse().release(1, pending_.front().first, pending_.front().second);
        pending_.erase(pending_.begin());
        downQueries_ = 0;
    }

    std::vector<std::pair<int, int>> pending_; // cells of the clicks not yet released
    int downQueries_ = 0;
};

class OptionsScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::copy(std::begin(LibSettings), std::end(LibSettings), savedSettings_);
        savedGet_ = hookGetEvent;
        savedUnget_ = hookUngetEvent;
        savedDispatch_ = hookDispatch;
        setPlatform(&vp);
        testsupport::drainInputQueues();
        vp.onScriptEnd([this] {
            if (next_ < pauses_.size()) {
                pauses_[next_++]();
            } else {
                ++escapes_;
                vp.pushKey(KEY_ESC);
            }
        });
    }

    void TearDown() override {
        vp.onScriptEnd(nullptr);
        while (firstWindow) {
            WinDestroy(lastWindow);
        }
        if (libIsOpen) {
            LibClose();
        }
        if (mouseEventsOn) {
            MouseStop();
        }
        testsupport::drainInputQueues();
        setPlatform(nullptr);
        std::copy(std::begin(savedSettings_), std::end(savedSettings_), LibSettings);
        screenCols = screenRows = 0;
        hookGetEvent = savedGet_;
        hookUngetEvent = savedUnget_;
        hookDispatch = savedDispatch_;
        insertMode = false;
    }

    // Applies command-line words to the table (built on first use).
    void apply(const std::vector<std::string>& words) {
        for (const std::string& w : words) {
            ASSERT_TRUE(applyOption(table().set, w.c_str())) << w;
        }
    }

    OptionTable& table() {
        if (!table_) {
            table_ = std::make_unique<OptionTable>(options, trays);
        }
        return *table_;
    }

    // Something to do at the next wait for input (in the order added).
    void atPause(std::function<void()> f) { pauses_.push_back(std::move(f)); }
    // Keys to press at the next wait.
    void keysAtPause(std::vector<uint16_t> keys) {
        atPause([this, keys] { vp.pushKeys(keys); });
    }

    // Runs the screen; the keys and clicks already scripted are played first.
    bool runScreen() {
        bool ok = runOptionsScreen(table().set, names);
        EXPECT_FALSE(libIsOpen) << "the screen was not given back";
        return ok;
    }

    // Esc presses the fixture made because no pause was left.
    int fixtureEscapes() const { return escapes_; }

    // The typed names, in order.
    std::vector<std::string> nameList() const {
        std::vector<std::string> out;
        for (const DynString* name : names) {
            out.emplace_back(name->c_str());
        }
        return out;
    }

    // The texts of the runs of cells shown in `attr`, in screen order.
    std::vector<std::string> runsIn(uint8_t attr) const {
        std::vector<std::string> runs;
        for (int row = 0; row < 25; ++row) {
            bool inRun = false;
            for (int col = 0; col < 80; ++col) {
                bool hit = vp.cell(col, row).attr == attr;
                if (hit && !inRun) {
                    runs.emplace_back();
                }
                if (hit) {
                    runs.back() += vp.text(col, row, 1, 1);
                }
                inRun = hit;
            }
        }
        return runs;
    }
    // The label of the control with the focus (labels, group titles and button faces are
    // bright white on green while focused); several runs are joined by "|".
    std::string focusedLabel() const {
        std::string out;
        for (const std::string& r : runsIn(0x2F)) {
            out += (out.empty() ? "" : "|") + r;
        }
        return out;
    }
    // The label of a group's highlighted item (bright white on cyan, as is its mark).
    std::string highlightedItem() const {
        std::vector<std::string> runs = runsIn(0x3F);
        return runs.empty() ? "" : runs.back();
    }
    // The attributes of every screen cell, row by row.
    std::vector<uint8_t> attributes() const {
        std::vector<uint8_t> out;
        for (int row = 0; row < 25; ++row) {
            for (int col = 0; col < 80; ++col) {
                out.push_back(vp.cell(col, row).attr);
            }
        }
        return out;
    }

    // Screen cell of a window content cell: the window's interior starts at (1, 1).
    static int screenCol(int contentCol) { return contentCol + 1; }
    static int screenRow(int contentRow) { return contentRow + 1; }
    // Clicks on content cell (col, row).
    void clickContent(int col, int row) { vp.click(screenCol(col), screenRow(row)); }

    ClickPlatform vp;
    PrintOptions options;
    bool trays = true;
    OwningPtrArray<DynString> names{1, 8};

  private:
    std::unique_ptr<OptionTable> table_;
    std::vector<std::function<void()>> pauses_;
    size_t next_ = 0;
    int escapes_ = 0;
    uint16_t savedSettings_[LIB_SETTING_COUNT];
    GetEventHook savedGet_ = nullptr;
    EventHook savedUnget_ = nullptr;
    EventHook savedDispatch_ = nullptr;
};
