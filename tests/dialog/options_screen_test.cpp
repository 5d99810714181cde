// The options screen on the virtual display: its picture, the Tab order, the keys and clicks
// on each kind of control, and the values that go in and come out.

#include "screen_fixture.h"

#include "testsupport/message_capture.h"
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

// Space and Enter on each kind of control: Enter is OK everywhere except on Cancel; Space
// works a group's item or a button, and is typed into a field.
TEST_F(OptionsScreenTest, SpaceAndEnterOnEachKindOfControl) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys; // after typing "a.txt" into the input-files field
        bool ok;
    } cases[] = {
        {"Enter in a field", {KEY_ENTER}, true},
        {"Enter in a group", {KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_ENTER}, true},
        {"Enter on OK", {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ENTER}, true},
        {"Space on OK", {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SPACE}, true},
        {"Enter on Cancel", {KEY_SHIFT_TAB, KEY_ENTER}, false},
        {"Space on Cancel", {KEY_SHIFT_TAB, KEY_SPACE}, false},
        {"Esc in a field", {KEY_ESC}, false},
        {"Esc in a group", {KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_ESC}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintOptions fresh;
        OptionTable table(fresh, true);
        OwningPtrArray<DynString> typed(1, 8);
        vp.pushText("a.txt");
        vp.pushKeys(c.keys);
        EXPECT_EQ(runOptionsScreen(table.set, typed), c.ok);
        EXPECT_EQ(typed.count(), c.ok ? 1 : 0);
        EXPECT_EQ(fixtureEscapes(), 0);
        EXPECT_FALSE(libIsOpen);
    }

    // Space in a group ticks the current check box or selects the current radio button; in
    // a field it is a typed blank (two names).
    vp.pushText("a.txt b.txt");
    vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_SPACE});
    for (int i = 0; i < 7; ++i) {
        vp.pushKey(KEY_SHIFT_TAB); // back past the input-files field to the page breaks
    }
    vp.pushKeys({KEY_DOWN, KEY_DOWN, KEY_SPACE, KEY_ENTER});
    EXPECT_TRUE(runScreen());
    EXPECT_EQ(nameList(), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(options.headers, 1);
    EXPECT_EQ(options.pageBreaks, 'f');
}

// A key that ends a field's editing but means nothing to the dialog leaves the focus there
// without editing: typed characters are ignored until a key the dialog knows.
TEST_F(OptionsScreenTest, KeysThatEndEditingAndMeanNothingLeaveTheFieldIdle) {
    vp.pushText("a.txt");
    vp.pushKey(KEY_CTRL_PGUP);
    vp.pushText("zz");
    vp.pushKeys({KEY_DOWN, KEY_CTRL_END}); // editing again, from the first position
    vp.pushText("b.txt");
    vp.pushKeys({KEY_CTRL_PGDN, KEY_SPACE, KEY_ENTER});
    EXPECT_TRUE(runScreen());
    EXPECT_EQ(nameList(), std::vector<std::string>{"b.txt"});
}

// Esc after changing fields, boxes and buttons leaves every setting and the name list as
// they were.
TEST_F(OptionsScreenTest, EscStoresNothing) {
    apply({"-FCourier", "-n"});
    vp.pushText("a.txt");
    vp.pushKeys({KEY_TAB});
    vp.pushText("Times");
    vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB, KEY_SPACE, KEY_DOWN, KEY_SPACE});
    vp.pushKeys({KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_SHIFT_TAB, KEY_DOWN, KEY_SPACE});
    vp.pushKey(KEY_ESC);
    EXPECT_FALSE(runScreen());
    EXPECT_TRUE(names.empty());
    EXPECT_STREQ(options.fontName.c_str(), "Courier");
    EXPECT_EQ(options.headers, 0);
    EXPECT_EQ(options.lineNumbers, 1);
    EXPECT_EQ(options.pageBreaks, 'n');
}

// Every control starts from the record (numbers with two decimals, flags ticked, letters
// selected), and OK stores what was typed, ticked and selected.
TEST_F(OptionsScreenTest, ValuesGoInAndComeOut) {
    apply({"-s14", "-H11.5", "-L1", "-b", "-pa", "-i2", "-Pi", "-oout.ps", "-G3"});
    std::string shown;
    atPause([&] {
        shown = vp.screenText();
        vp.pushText("one.txt  two.txt three.txt");
        // Font name: overwrite with a longer name; size: 9 over 14 leaves "94": clear first.
        vp.pushKeys({KEY_TAB});
        vp.pushText("Helvetica");
        vp.pushKeys({KEY_TAB, KEY_CTRL_HOME});
        vp.pushText("9");
        // Untick "Both headers & numbers", tick "Word Wrapping".
        vp.pushKeys({KEY_TAB, KEY_TAB, KEY_DOWN, KEY_DOWN, KEY_SPACE, KEY_DOWN, KEY_DOWN, KEY_DOWN,
                     KEY_SPACE});
        // Left margin 1.25; tab size 4; first page 3.
        vp.pushKeys({KEY_TAB, KEY_CTRL_HOME});
        vp.pushText("1.25");
        vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB});
        vp.pushText("4");
        vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB});
        vp.pushText("3");
        // Paper: Legal (a group's first item is current at the start, whatever is selected).
        vp.pushKeys({KEY_TAB, KEY_TAB, KEY_DOWN, KEY_SPACE, KEY_ENTER});
    });
    EXPECT_TRUE(runScreen());

    for (const char* expect :
         {"Name  Quillet ", "Size  14 ", "Line height  11.50 ", "Left  1.00 ", "Right  0.75 ",
          "Top  0.45 ", "Gray Bar - Lines/Bar:  3 ", "Output to  out.ps ", "To  999 ",
          "[X]Both headers & numbers", "(•)A4", "(•)Select Tray Two", "(•)Ignore form feeds"}) {
        EXPECT_NE(shown.find(expect), std::string::npos) << expect;
    }
    EXPECT_EQ(nameList(), (std::vector<std::string>{"one.txt", "two.txt", "three.txt"}));
    EXPECT_STREQ(options.fontName.c_str(), "Helvetica");
    EXPECT_EQ(options.fontSize, 9);
    EXPECT_FLOAT_EQ(options.lineHeight, 11.5f);
    EXPECT_FLOAT_EQ(options.leftMargin, 1.25f);
    EXPECT_EQ(options.headersAndNumbers, 0);
    EXPECT_EQ(options.wordWrap, 1);
    EXPECT_EQ(options.tabSize, 4);
    EXPECT_EQ(options.firstPage, 3);
    EXPECT_EQ(options.lastPage, 999);
    EXPECT_EQ(options.paperSize, 'g');
    EXPECT_EQ(options.paperTray, '2');
    EXPECT_EQ(options.pageBreaks, 'i');
    EXPECT_STREQ(options.outputName.c_str(), "out.ps");
    EXPECT_EQ(options.topMargin, 0.45f);
}

// An emptied field leaves its setting unchanged; so does a field whose value was too long
// to show whole, or had more decimals than it shows, as long as it is not edited.
TEST_F(OptionsScreenTest, EmptiedAndUntouchedFieldsKeepTheirSettings) {
    const std::string longName = "/tmp/reports/quarterly/summary-final.ps";
    apply({"-o" + longName, "-FCourier-Bold", "-s11", "-T0.6", "-H12.345", "-t10"});
    std::string shown, emptied;
    atPause([&] {
        shown = vp.screenText();
        vp.pushText("a.txt");
        // Empty the font name, size and top margin fields (Ctrl+Home clears a field).
        vp.pushKeys({KEY_TAB, KEY_CTRL_HOME, KEY_TAB, KEY_CTRL_HOME});
        vp.pushKeys({KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_TAB, KEY_CTRL_HOME});
    });
    atPause([&] {
        emptied = vp.text(screenCol(9), screenRow(4), 67, 1) + "|" +
                  vp.text(screenCol(44), screenRow(8), 8, 1);
        vp.pushKey(KEY_ENTER);
    });
    EXPECT_TRUE(runScreen());
    EXPECT_EQ(emptied,
              "Name                          Size       Line height  12.35        |Top     ");
    EXPECT_NE(shown.find("Output to  " + longName.substr(0, 28) + " "), std::string::npos);
    EXPECT_NE(shown.find("Tab size   1 "), std::string::npos);
    EXPECT_EQ(options.fontSize, 11);
    EXPECT_FLOAT_EQ(options.topMargin, 0.6f);
    EXPECT_STREQ(options.outputName.c_str(), longName.c_str());
    EXPECT_STREQ(options.fontName.c_str(), "Courier-Bold");
    EXPECT_EQ(options.lineHeight, 12.345f);
    EXPECT_EQ(options.tabSize, 10);

    // Edited, the cut text is what the user sees and what is stored.
    PrintOptions again;
    OptionTable table(again, true);
    ASSERT_TRUE(applyOption(table.set, "-t10"));
    OwningPtrArray<DynString> typed(1, 8);
    for (int i = 0; i < 9; ++i) {
        vp.pushKey(KEY_TAB); // tab size
    }
    vp.pushText("3");
    vp.pushKey(KEY_ENTER);
    EXPECT_TRUE(runOptionsScreen(table.set, typed));
    EXPECT_EQ(again.tabSize, 3);
}

// Clicks: on a field's label the field takes the focus; on a group row that item becomes
// current (and a click on the box itself works it); on a group's title the group takes the
// focus keeping its current item; OK and Cancel end the screen.
TEST_F(OptionsScreenTest, ClicksMoveTheFocusAndWorkTheControls) {
    std::vector<std::string> seen; // focused label / highlighted item after each click
    auto thenClick = [&](int col, int row, std::vector<uint16_t> keys = {}) {
        atPause([&, col, row, keys] {
            seen.push_back(focusedLabel() + "/" + highlightedItem());
            vp.pushKeys(keys);
            clickContent(col, row);
        });
    };
    vp.pushText("a.txt");
    clickContent(40, 4); // the "Size" label
    vp.pushText("7");    // over the "1" of 10
    thenClick(10, 8);    // the "Line numbering" row on its label: current, and ticked
    thenClick(30, 10);   // the "Rotate ..." row right of its label: current, not ticked
    thenClick(5, 6, {KEY_DOWN, KEY_TAB}); // "Shrink ..." current, then the "Options" title
    thenClick(18, 21, {KEY_SPACE});       // tick "Shrink ...", then OK
    EXPECT_TRUE(runScreen());
    EXPECT_EQ(fixtureEscapes(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"Size/", "Options/Line numbering",
                                              "Options/Rotate to landscape mode",
                                              "Options/Shrink 2 pages to 1 sheet"}));
    EXPECT_EQ(options.fontSize, 70);
    EXPECT_EQ(options.lineNumbers, 1);
    EXPECT_EQ(options.landscape, 0);
    EXPECT_EQ(options.twoUp, 1);
    EXPECT_EQ(nameList(), std::vector<std::string>{"a.txt"});
}

TEST_F(OptionsScreenTest, CancelClickedStoresNothing) {
    trays = false;
    vp.pushText("b.txt");
    clickContent(4, 7); // tick "Headers/footers"
    std::string ticked;
    atPause([&] {
        ticked = vp.text(screenCol(3), screenRow(7), 18, 1);
        clickContent(58, 21); // Cancel
    });
    EXPECT_FALSE(runScreen());
    EXPECT_EQ(fixtureEscapes(), 0);
    EXPECT_EQ(ticked, "[X]Headers/footers");
    EXPECT_EQ(options.headers, 0);
    EXPECT_TRUE(names.empty());
}

// Without a screen of at least 80 x 25 nothing is drawn and one line says why.
TEST_F(OptionsScreenTest, NoScreenOrTooSmallEndsWithOneLine) {
    struct Case {
        uint16_t cols, rows;
        const char* failure; // acquire fails with this
        const char* line;
    } cases[] = {
        {80, 25, "standard input and output must be a terminal",
         "Error: Cannot open the options screen: standard input and output must be a "
         "terminal\n"},
        {70, 30, "",
         "Error: Cannot open the options screen: the terminal is 70 x 30, it needs "
         "at least 80 x 25\n"},
        {80, 24, "",
         "Error: Cannot open the options screen: the terminal is 80 x 24, it needs "
         "at least 80 x 25\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        VirtualPlatform small(c.cols, c.rows);
        small.setScreenText({"the user's screen"});
        small.failAcquire(c.failure);
        setPlatform(&small);
        testsupport::MessageCapture capture;
        EXPECT_FALSE(runScreen());
        EXPECT_EQ(capture.text(), c.line);
        EXPECT_EQ(small.rowText(0).substr(0, 17), "the user's screen");
        EXPECT_FALSE(small.acquired());
        EXPECT_TRUE(small.modesSet().empty());
    }
    setPlatform(&vp);
}

} // namespace
