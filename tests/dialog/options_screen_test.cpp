// The options screen on the virtual display: its picture, the Tab order, the keys and clicks
// on each kind of control, and the values that go in and come out.

#include "screen_fixture.h"

#include "testsupport/run_program.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ScreenPicture : public OptionsScreenTest, public ::testing::WithParamInterface<bool> {};

// The whole screen as it first shows, against a golden picture; then the colours of the
// cells that carry the look: frame, title, labels at rest and focused, fields, the painted
// group areas and the buttons.
TEST_P(ScreenPicture, MatchesTheGoldenPicture) {
    trays = GetParam();
    std::string shown;
    std::vector<uint8_t> attrs;
    atPause([&] {
        shown = vp.screenText();
        attrs = attributes();
        vp.pushKey(KEY_ESC);
    });
    EXPECT_FALSE(runScreen());

    const std::string golden = std::string(QUILLET_TEST_DATA) + "/dialog/options_screen_" +
                               (trays ? "trays" : "no_trays") + ".txt";
    if (std::getenv("QUILLET_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << shown << "\n";
    }
    EXPECT_EQ(shown + "\n", testsupport::readFile(golden));

    struct Probe {
        int col, row; // screen cell
        uint8_t attr;
        const char* what;
    };
    std::vector<Probe> probes = {
        {0, 0, 0x7F, "frame corner"},
        {40, 0, 0x70, "title"},
        {10, 5, 0x70, "label at rest"},
        {3, 3, 0x2F, "focused label"},
        {15, 3, 0x1F, "input-files field"},
        {54, 3, 0x1F, "its last cell"},
        {55, 3, 0x70, "after it"},
        {15, 5, 0x1F, "font name field"},
        {3, 8, 0x30, "check box"},
        {32, 14, 0x30, "check-box area's right edge"},
        {33, 8, 0x70, "right of the check-box area"},
        {17, 22, 0x20, "OK face"},
        {24, 22, 0x70, "OK shadow"},
        {57, 22, 0x20, "Cancel face"},
    };
    if (trays) {
        probes.push_back({13, 20, 0x30, "paper-size area"});
        probes.push_back({37, 20, 0x30, "tray area's right edge"});
        probes.push_back({63, 18, 0x30, "page-breaks area's right edge"});
    } else {
        probes.push_back({25, 20, 0x30, "page-breaks area's right edge"});
        probes.push_back({26, 20, 0x70, "right of it"});
    }
    for (const Probe& p : probes) {
        EXPECT_EQ(attrs.at(size_t(p.row * 80 + p.col)), p.attr) << p.what;
    }
}

INSTANTIATE_TEST_SUITE_P(TrayOptions, ScreenPicture, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Shown" : "Hidden";
                         });

class TabOrder : public OptionsScreenTest, public ::testing::WithParamInterface<bool> {};

// Tab visits every control in creation order from the input-files field round to it again;
// Shift-Tab goes the other way.
TEST_P(TabOrder, TabAndShiftTabVisitEveryControl) {
    trays = GetParam();
    std::vector<std::string> order = {
        "Name",   "Size",      "Line height",           "Options",   "Left", "Right", "Top",
        "Bottom", "Tab size ", "Gray Bar - Lines/Bar:", "Output to", "From", "To"};
    if (trays) {
        order.insert(order.end(), {"Paper size", "Tray Selection"});
    }
    order.insert(order.end(), {"Page breaks", "   OK   ", " Cancel ", "Input files"});

    std::vector<std::string> forward, backward;
    forward.push_back("start");
    for (size_t i = 0; i < order.size(); ++i) {
        atPause([&] {
            forward.back() = focusedLabel();
            forward.push_back("");
            vp.pushKey(KEY_TAB);
        });
    }
    for (size_t i = 0; i < order.size(); ++i) {
        atPause([&] {
            backward.push_back(focusedLabel());
            vp.pushKey(KEY_SHIFT_TAB);
        });
    }
    atPause([&] {
        backward.push_back(focusedLabel());
        vp.pushKey(KEY_ESC);
    });
    EXPECT_FALSE(runScreen());
    EXPECT_EQ(fixtureEscapes(), 0);

    // Forward: the input-files field first, then the table order ending with it again.
    forward.pop_back();
    std::vector<std::string> expectForward = {"Input files"};
    expectForward.insert(expectForward.end(), order.begin(), order.end() - 1);
    EXPECT_EQ(forward, expectForward);
    std::vector<std::string> expectBackward(order.rbegin(), order.rend());
    expectBackward.push_back(order.back());
    EXPECT_EQ(backward, expectBackward);
}

INSTANTIATE_TEST_SUITE_P(TrayOptions, TabOrder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Shown" : "Hidden";
                         });

// Up/Left and Down/Right move through a group's items, wrapping at both ends; in an edit
// field they only start its editing again.
TEST_F(OptionsScreenTest, ArrowsMoveInsideAGroupAndWrap) {
    std::vector<std::string> seen;
    auto look = [&](uint16_t key) {
        atPause([&, key] {
            seen.push_back(highlightedItem());
            vp.pushKey(key);
        });
    };
    vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB}); // the check boxes
    look(KEY_UP);
    look(KEY_DOWN);
    look(KEY_RIGHT);
    look(KEY_LEFT);
    look(KEY_LEFT);
    look(KEY_SPACE);
    atPause([&] {
        seen.push_back(highlightedItem());
        // Back to the font size field: Up and Left only restart its editing.
        vp.pushKeys({KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_UP, KEY_LEFT});
        vp.pushText("9");
        vp.pushKey(KEY_ENTER);
    });
    EXPECT_TRUE(runScreen());
    EXPECT_EQ(seen, (std::vector<std::string>{"Headers/footers", "Display help", "Headers/footers",
                                              "Line numbering", "Headers/footers", "Display help",
                                              "Display help"}));
    EXPECT_EQ(options.showHelp, 1);
    // The size field's editing restarted on its first position each time: "9" replaced "1".
    EXPECT_EQ(options.fontSize, 90);
}

} // namespace
