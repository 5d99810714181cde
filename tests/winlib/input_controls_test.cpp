// Push buttons, check boxes and radio buttons on the virtual backend: drawing, label markers,
// properties, mouse tracking and activation, radio groups.

#include "input_fixture.h"

#include <string>

namespace {

// The window's interior starts at screen (1, 1), so content (x, y) is screen (x + 1, y + 1).
class ControlTest : public InputTest {
  protected:
    // A failed assertion in SetUp makes the test framework skip the test body, so the tests may
    // use w without checking it. The interior is 60 by 20 cells in attribute 0x70, and the edge
    // and colour checks below rest on these numbers.
    void SetUp() override {
        InputTest::SetUp();
        w = openWindow(1, 1, 60, 20, 0x70);
        ASSERT_NE(w, nullptr);
    }

    // Screen text of content cells (x .. x + width - 1, y).
    std::string contentText(int x, int y, int width) const {
        return vp.text(x + 1, y + 1, width, 1);
    }
    // Their attributes, two hex digits per cell without separators.
    std::string contentAttrs(int x, int y, int width) const {
        std::string attrs = vp.attrText(x + 1, y + 1, width, 1);
        std::erase(attrs, ' ');
        return attrs;
    }

    // A press on content cell (x, y), taken from the queue as the dialog loop would, then the
    // release scripted at (rx, ry) and the press dispatched: the code the next wait returns
    // (0 when nothing was posted).
    uint16_t pressDispatchRelease(int x, int y, int rx, int ry) {
        // The release has to be scripted before HotDispatch, because a button follows the mouse
        // from inside its press callback and decides there whether to post. MousePoll afterwards
        // takes in a release that no control consumed, as when the press hit nothing, and the loop
        // passes over such mouse events to find a posted code.
        vp.pushPress(1, x + 1, y + 1);
        Event ev;
        EXPECT_EQ(EventWait(&ev), EV_LEFT_DOWN);
        vp.pushRelease(1, rx + 1, ry + 1);
        HotDispatch(&ev);
        MousePoll();
        for (const Event& e : takeAll()) {
            if (!EventIsMouse(e.code)) {
                return e.code;
            }
        }
        return 0;
    }

    Window* w = nullptr;
};

// The eight-character label gives a width of 9 and a height of 2: one extra column and one extra
// row hold the shadow. In the attribute strings 07 is the face, 78 the shadow and 70 the window
// showing through, as in the lower left corner, where the shadow starts one cell in.
TEST_F(ControlTest, ButtonGeometryAndLooks) {
    Control* b = BtnCreate(w, "   OK   ", 10, 5, 0xDFFF, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CtlGet(b, PROP_WIDTH), 9);
    EXPECT_EQ(CtlGet(b, PROP_HEIGHT), 2);
    EXPECT_EQ(CtlGet(b, PROP_FLAGS), 0x221);
    EXPECT_EQ(CtlGet(b, PROP_GROUP), 0);
    EXPECT_EQ(contentText(10, 5, 9), "   OK   ▄");
    EXPECT_EQ(contentText(10, 6, 9), " ▀▀▀▀▀▀▀▀");
    EXPECT_EQ(contentAttrs(10, 5, 9), "070707070707070778");
    EXPECT_EQ(contentAttrs(10, 6, 9), "707878787878787878");

    // Pressed, the face moves one column right over the shadow's column, while column 10 and the
    // row below go back to the window's 70.
    CtlSet(b, PROP_PRESSED, 1, 1);
    EXPECT_EQ(contentText(10, 5, 9), "    OK   ");
    EXPECT_EQ(contentText(10, 6, 9), "         ");
    EXPECT_EQ(contentAttrs(10, 5, 9), "700707070707070707");
    EXPECT_EQ(contentAttrs(10, 6, 9), "707070707070707070");

    CtlSet(b, PROP_PRESSED, 0, 0);
    CtlSet(b, PROP_FOCUSED, 1, 1);
    EXPECT_EQ(contentText(10, 5, 9), "   OK   ▄");
    EXPECT_EQ(contentAttrs(10, 5, 2), "0F0F");
    CtlSet(b, PROP_DISABLED, 1, 1);
    EXPECT_EQ(contentAttrs(10, 5, 2), "7878");
}

TEST_F(ControlTest, CheckBoxAndRadioDrawing) {
    uint16_t wrap = 0;
    Control* c = CheckBoxCreate(w, "Word Wrapping", 2, 2, 0, 0, &wrap);
    ASSERT_NE(c, nullptr);
    // Three cells for the brackets and mark plus 13 for the label make 16. The 17-cell read below
    // also takes in one cell past the control, which must stay blank.
    EXPECT_EQ(CtlGet(c, PROP_WIDTH), 16);
    EXPECT_EQ(CtlGet(c, PROP_HEIGHT), 1);
    EXPECT_EQ(CtlGet(c, PROP_GROUP), 0xFFFF);
    EXPECT_EQ(CtlGet(c, PROP_FLAGS), 0x121);
    EXPECT_EQ(contentText(2, 2, 17), "[ ]Word Wrapping ");
    EXPECT_EQ(CtlSet(c, PROP_CHECKED, 1, 1), 0);
    EXPECT_EQ(contentText(2, 2, 16), "[X]Word Wrapping");
    EXPECT_EQ(wrap, 1);

    Control* r = RadioCreate(w, "Letter", 2, 4, 0, 1, 0, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(contentText(2, 4, 9), "( )Letter");
    CtlSet(r, PROP_CHECKED, 1, 1);
    EXPECT_EQ(contentText(2, 4, 9), "(•)Letter");
    CtlSet(r, PROP_FOCUSED, 1, 1);
    EXPECT_EQ(contentAttrs(2, 4, 4), "707F707F");
}

struct MarkerCase {
    const char* label;
    const char* shown;
    int hotStart, hotEnd;
    char first; // LabelStrip's answer
};

class LabelMarkers : public ControlTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(LabelMarkers, AreStrippedAndHighlighted) {
    const MarkerCase& m = GetParam();
    int n = static_cast<int>(std::string(m.shown).size());
    EXPECT_EQ(LabelLength(m.label), n);
    char buf[32];
    // 99 is no expected answer, so a LabelStrip that left either variable unset would fail even
    // where 0 is expected.
    uint16_t start = 99, end = 99;
    EXPECT_EQ(LabelStrip(buf, m.label, &start, &end), m.first);
    EXPECT_STREQ(buf, m.shown);
    EXPECT_EQ(start, m.hotStart);
    EXPECT_EQ(end, m.hotEnd);

    Control* c = CheckBoxCreate(w, m.label, 0, 0, 0, 0, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(contentText(3, 0, n), m.shown);
    std::string attrs = contentAttrs(3, 0, n);
    for (int i = 0; i < n; ++i) {
        bool hot = i >= m.hotStart && i < m.hotEnd;
        EXPECT_EQ(attrs.substr(static_cast<size_t>(2 * i), 2), hot ? "7F" : "70") << i;
    }
}

// A pair of markers encloses the highlight: "~Wrap~ on" shows 7 cells with cells 0 to 3
// highlighted. A doubled marker gives one literal ~ and no highlight, and the unclosed one in
// "Ab~c" highlights the c that follows it, cell 2.
INSTANTIATE_TEST_SUITE_P(Labels, LabelMarkers,
                         ::testing::Values(MarkerCase{"~O~K", "OK", 0, 1, 'O'},
                                           MarkerCase{"O~~K", "O~K", 0, 0, 0},
                                           MarkerCase{"Ab~c", "Abc", 2, 3, 'c'},
                                           MarkerCase{"~Wrap~ on", "Wrap on", 0, 4, 'W'},
                                           MarkerCase{"plain", "plain", 0, 0, 0}));

TEST_F(ControlTest, MarkerZeroTurnsMarkersOff) {
    LibSetSetting(SET_LABEL_MARKER, 0);
    EXPECT_EQ(LabelLength("a~b"), 3);
    char buf[8];
    uint16_t start = 0, end = 0;
    EXPECT_EQ(LabelStrip(buf, "a~b", &start, &end), 0);
    EXPECT_STREQ(buf, "a~b");
}

TEST_F(ControlTest, RadioGroupsAreExclusiveThroughCtlSet) {
    uint16_t b1 = 0, b2 = 0, b3 = 0, other = 0;
    // The sixth argument is the group: 1 for the first three, 2 for the last. Checking r1 and then
    // r4 leaves both set, so the clearing seen after r2 is checked comes from the shared group and
    // not from sharing a window.
    Control* r1 = RadioCreate(w, "One", 0, 0, 0, 1, 0, &b1);
    Control* r2 = RadioCreate(w, "Two", 0, 1, 0, 1, 0, &b2);
    Control* r3 = RadioCreate(w, "Three", 0, 2, 0, 1, 0, &b3);
    Control* r4 = RadioCreate(w, "Other", 0, 3, 0, 2, 0, &other);
    CtlSet(r1, PROP_CHECKED, 1, 1);
    CtlSet(r4, PROP_CHECKED, 1, 1);
    EXPECT_EQ(b1, 1);
    CtlSet(r2, PROP_CHECKED, 1, 1);
    EXPECT_EQ(CtlGet(r1, PROP_CHECKED), 0);
    EXPECT_EQ(b1, 0);
    EXPECT_EQ(b2, 1);
    EXPECT_EQ(b3, 0);
    // r1 was cleared by a call on r2, so its changed text shows that the other member of the group
    // is redrawn as well.
    EXPECT_EQ(contentText(0, 0, 3), "( )");
    EXPECT_EQ(contentText(0, 1, 3), "(•)");
    EXPECT_EQ(CtlGet(r3, PROP_CHECKED), 0);
    EXPECT_EQ(CtlGet(r4, PROP_CHECKED), 1) << "another group is left alone";
    EXPECT_EQ(other, 1);
}

TEST_F(ControlTest, PropertiesAndTheirErrors) {
    Control* b = BtnCreate(w, "Go", 4, 4, 0x1234, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(CtlGet(b, PROP_KIND), CTL_BUTTON);
    EXPECT_EQ(CtlGet(b, PROP_X), 4);
    EXPECT_EQ(CtlGet(b, PROP_VALUE), 0x1234);
    EXPECT_EQ(CtlGet(b, 11), 220);
    EXPECT_EQ(CtlGet(b, 24), 0x78) << "shadow attribute slot";
    // The call returns the old 78 and stores 0x1F4E & 0xFF = 4E.
    EXPECT_EQ(CtlSet(b, 24, 0x1F4E, 0), 0x78);
    EXPECT_EQ(CtlGet(b, 24), 0x4E) << "attribute properties keep the low byte";
    EXPECT_EQ(CtlGet(b, 40), 0) << "spare";

    // A read-only property: nothing changes, but the control is still redrawn first.
    vp.setCell(5, 5, Cell{'?', 0x07});
    // Content (4, 4) is screen (5, 5). The ? goes both onto the screen and into the window, so the
    // G read there later must come from the control's own redraw.
    WinPutCellAt(w, 4, 4, '?', 0x07);
    lastError = 0;
    EXPECT_EQ(CtlSet(b, PROP_HEIGHT, 7, 1), -1);
    EXPECT_EQ(lastError, ERR_BAD_PROPERTY);
    EXPECT_EQ(errorOp, OP_CTL_SET);
    EXPECT_EQ(CtlGet(b, PROP_HEIGHT), 2);
    EXPECT_EQ(contentText(4, 4, 2), "Go");

    EXPECT_EQ(CtlGet(b, 0), -1);
    EXPECT_EQ(CtlGet(b, 43), -1);
    EXPECT_EQ(lastError, ERR_BAD_PROPERTY);
    EXPECT_EQ(errorOp, OP_CTL_GET);
    Control bogus;
    EXPECT_EQ(CtlGet(&bogus, PROP_KIND), -1);
    EXPECT_EQ(lastError, ERR_BAD_CONTROL);
    EXPECT_EQ(CtlSet(nullptr, PROP_FOCUSED, 1, 0), -1);
    EXPECT_EQ(lastError, ERR_BAD_CONTROL);
}

TEST_F(ControlTest, CreationErrors) {
    EXPECT_EQ(BtnCreate(w, "   OK   ", 52, 0, 1, 0), nullptr) << "9 wide from 52 passes 60";
    EXPECT_EQ(lastError, ERR_CONTROL_NO_ROOM);
    EXPECT_EQ(errorOp, OP_BTN_CREATE);
    // 51 + 9 = 60 ends exactly at the interior's edge and fits; one column further is refused. Row
    // 19 is the last of 20, so a control two rows high no longer fits there.
    EXPECT_NE(BtnCreate(w, "   OK   ", 51, 0, 1, 0), nullptr);
    EXPECT_EQ(BtnCreate(w, "x", 0, 19, 1, 0), nullptr) << "two rows high";
    EXPECT_EQ(CheckBoxCreate(w, "x", -1, 0, 1, 0, nullptr), nullptr);
    EXPECT_EQ(lastError, ERR_CONTROL_NO_ROOM);
    EXPECT_EQ(errorOp, OP_CHECK_BOX_CREATE);
    Window* gone = openWindow(70, 2, 5, 3);
    WinDestroy(gone);
    EXPECT_EQ(RadioCreate(gone, "x", 0, 0, 1, 1, 0, nullptr), nullptr);
    EXPECT_EQ(lastError, ERR_BAD_WINDOW);
    EXPECT_EQ(errorOp, OP_RADIO_CREATE);
}

struct TrackCase {
    const char* name;
    int pressX, pressY;
    int releaseX, releaseY;
    bool posts;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonTracking : public ControlTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(ButtonTracking, PostsOnlyForAReleaseOnTheButton) {
    const TrackCase& t = GetParam();
    startMouse(0, 0);
    ASSERT_NE(BtnCreate(w, "   OK   ", 10, 5, 0xDFFF, 0), nullptr);
    EXPECT_EQ(pressDispatchRelease(t.pressX, t.pressY, t.releaseX, t.releaseY),
              t.posts ? 0xDFFF : 0);
    EXPECT_EQ(contentText(10, 5, 9), "   OK   ▄") << "the face is back out";
}

// The button covers columns 10 to 18 of rows 5 and 6, shadow included, so (15, 6) counts as on it.
// Press and release must both fall inside; column 30 lies outside.
INSTANTIATE_TEST_SUITE_P(Clicks, ButtonTracking,
                         ::testing::Values(TrackCase{"OnAndOn", 11, 5, 12, 5, true},
                                           TrackCase{"OnTheShadowRow", 15, 6, 15, 6, true},
                                           TrackCase{"OnThenOff", 11, 5, 30, 5, false},
                                           TrackCase{"OffThenOn", 30, 5, 11, 5, false}),
                         [](const ::testing::TestParamInfo<TrackCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(ControlTest, ClickBetweenPollsDoesNotActivate) {
    startMouse(0, 0);
    ASSERT_NE(BtnCreate(w, "   OK   ", 10, 5, 0xDFFF, 0), nullptr);
    vp.pushClick(1, 12, 6);
    Event down;
    // Both events are taken out before the press is dispatched, so the button is already up when
    // the callback looks at the mouse. Dispatch still returns 1, as a region was found and called,
    // but no code is posted.
    ASSERT_EQ(EventWait(&down), EV_LEFT_DOWN);
    Event up;
    ASSERT_EQ(EventTake(&up), EV_LEFT_UP);
    EXPECT_EQ(HotDispatch(&down), 1);
    EXPECT_EQ(EventTake(&up), 0) << "nothing posted";
}

TEST_F(ControlTest, DisabledButtonIgnoresTheMouse) {
    startMouse(0, 0);
    Control* b = BtnCreate(w, "   OK   ", 10, 5, 0xDFFF, 0);
    CtlSet(b, PROP_DISABLED, 1, 1);
    EXPECT_EQ(pressDispatchRelease(11, 5, 11, 5), 0);
}

TEST_F(ControlTest, ClicksToggleCheckBoxesAndCheckRadios) {
    startMouse(0, 0);
    uint16_t wrap = 0, a = 0, b = 0;
    Control* c = CheckBoxCreate(w, "Wrap", 2, 2, 0x77, 0, &wrap);
    Control* ra = RadioCreate(w, "A", 2, 4, 0x61, 3, 0, &a);
    Control* rb = RadioCreate(w, "B", 2, 5, 0x62, 3, 0, &b);
    CtlSet(ra, PROP_CHECKED, 1, 1);

    // The press on the closing bracket and the release on the label both lie in the control, which
    // sets wrap to 1 and posts 0x77. The second click toggles it back and posts the same code.
    EXPECT_EQ(pressDispatchRelease(4, 2, 5, 2), 0x77);
    EXPECT_EQ(wrap, 1);
    EXPECT_EQ(contentText(2, 2, 3), "[X]");
    EXPECT_EQ(pressDispatchRelease(2, 2, 2, 2), 0x77);
    EXPECT_EQ(wrap, 0);
    EXPECT_EQ(CtlGet(c, PROP_PRESSED), 0);

    // (3, 5) is B's mark. This click clears A, since both are in group 3, and clicking B again
    // posts its code without changing anything.
    EXPECT_EQ(pressDispatchRelease(3, 5, 3, 5), 0x62);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(contentText(2, 4, 3), "( )");
    EXPECT_EQ(pressDispatchRelease(3, 5, 3, 5), 0x62) << "a checked radio stays checked";
    EXPECT_EQ(CtlGet(rb, PROP_CHECKED), 1);
    EXPECT_EQ(pressDispatchRelease(3, 4, 20, 4), 0) << "released elsewhere";
    EXPECT_EQ(CtlGet(ra, PROP_CHECKED), 0);
}

} // namespace
