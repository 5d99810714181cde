// Opening and closing the library, windows, cover levels, hit tests and the display
// transfer primitives, on the virtual display.

#include "screen_fixture.h"

#include <cstdlib>
#include <functional>

using WindowTest = ScreenTest;

// The first window opened opens the library and destroying the last one closes it, so a WinOpen
// and WinDestroy pair makes a whole session. Both sessions here rely on that and never call
// LibClose themselves.
TEST_F(WindowTest, CloseGivesTheStartupScreenBackAndReopenCapturesAgain) {
    vp.setScreenText({"C:\\> dir", "", "  ☺ user text ░▒▓"}, 0x1E);
    vp.setCursor(5, 2, 6, 7);
    const std::string userScreen = vp.screenText();
    // With its frame, a 78 x 23 interior at (1, 1) covers columns 0 to 79 and rows 0 to 24. Every
    // cell of the user's screen is overwritten, so what comes back at the end can only be the copy
    // taken at the open.
    Window* w = WinOpen(1, 1, 78, 23);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(vp.cursorHidden());
    EXPECT_EQ(vp.text(0, 0, 3, 2), picture({"┌──", "│  "}));
    EXPECT_EQ(vp.cell(40, 24).attr, 0x70);
    ASSERT_EQ(WinDestroy(w), 0);
    EXPECT_FALSE(libIsOpen);
    EXPECT_FALSE(vp.acquired());
    EXPECT_EQ(vp.screenText(), userScreen);
    EXPECT_EQ(vp.cell(3, 2).attr, 0x1E);
    EXPECT_EQ(vp.cursorCol(), 5);
    EXPECT_EQ(vp.cursorRow(), 2);
    EXPECT_EQ(vp.cursorStart(), 6);
    EXPECT_EQ(vp.cursorEnd(), 7);

    // The screen changed between two sessions: the second one keeps the new screen.
    vp.setScreenText({"second session"}, 0x07);
    w = WinOpen(1, 1, 10, 2);
    ASSERT_NE(w, nullptr);
    WinDestroy(w);
    EXPECT_EQ(vp.rowText(0).substr(0, 14), "second session");
    // One acquire and one release per session; an unequal pair would mean the display was kept or
    // given back twice.
    EXPECT_EQ(vp.acquireCount(), 2);
    EXPECT_EQ(vp.releaseCount(), 2);
}

TEST_F(WindowTest, WithoutKeepingTheStartupScreenCloseLeavesBlanks) {
    vp.setScreenText({"gone"}, 0x4F);
    LibSetSetting(SET_KEEP_STARTUP_SCREEN, 0);
    Window* w = WinOpen(1, 1, 10, 2);
    ASSERT_NE(w, nullptr);
    WinDestroy(w);
    EXPECT_EQ(vp.rowText(0), std::string(80, ' '));
    // The blanks left behind carry 07h, not the 70h that SET_CLEAR_ATTR holds by default for the
    // library's own background.
    EXPECT_EQ(vp.cell(0, 0).attr, 0x07);
    EXPECT_EQ(vp.cell(79, 24).attr, 0x07);
}

TEST_F(WindowTest, StartupScreenAsBackgroundWhenNotCleared) {
    vp.setScreenText({"abcdefgh", "ijklmnop", "qrstuvwx"});
    LibSetSetting(SET_CLEAR_ON_OPEN, 0);
    Window* w = WinCreate(2, 1, 2, 1, 2, 1, nullptr, 0x07, 0, 1);
    ASSERT_NE(w, nullptr);
    Window* v = WinCreate(5, 1, 1, 1, 1, 1, nullptr, 0x07, 0, 1);
    WinHide(v); // recomposes the whole screen
    // The window at column 2 hides "kl". The "n" at column 5 was under v and is back after the
    // hide, which shows that the captured screen serves as the background when the screen is
    // composed again.
    EXPECT_EQ(vp.text(0, 0, 8, 3), picture({"abcdefgh", "ij  mnop", "qrstuvwx"}));
}

TEST_F(WindowTest, ScreenThatCannotOpenIsAFailureTheCallerSees) {
    vp.setScreenText({"untouched"});
    vp.failAcquire("no terminal here");
    lastError = 0;
    EXPECT_EQ(WinOpen(1, 1, 10, 2), nullptr);
    EXPECT_EQ(lastError, ERR_NO_SCREEN);
    // The library is opened inside WinOpen, yet the error is recorded under WinOpen's own
    // operation code, the call the user made.
    EXPECT_EQ(errorOp, OP_WIN_OPEN);
    EXPECT_STREQ(LibScreenProblem(), "no terminal here");
    EXPECT_FALSE(libIsOpen);
    EXPECT_EQ(vp.rowText(0).substr(0, 9), "untouched");
}

TEST_F(WindowTest, DisplayTooSmallForTheBiosRowRule) {
    // Ten rows: the BIOS rule gives 25, which the display cannot show.
    VirtualPlatform small(80, 10);
    setPlatform(&small);
    EXPECT_EQ(WinOpen(1, 1, 10, 2), nullptr);
    EXPECT_EQ(lastError, ERR_NO_SCREEN);
    EXPECT_STREQ(LibScreenProblem(), "the terminal is 80 x 10, the screen needs 80 x 25");
    EXPECT_FALSE(small.acquired());
    // The local display ends with this function, before TearDown runs, so the selection goes back
    // to vp, which lives as long as the fixture.
    setPlatform(&vp);
}

TEST_F(WindowTest, WindowThatDoesNotFitClosesTheLibraryAgain) {
    VirtualPlatform narrow(70, 20);
    narrow.setScreenText({"user"});
    setPlatform(&narrow);
    // The options screen needs 80 x 25; on 70 x 20 its window does not fit.
    EXPECT_EQ(WinOpen(1, 1, 78, 23), nullptr);
    // The error is about the window and not the screen: the library did open on 70 x 20, and the
    // window then needed columns up to 79 and rows up to 24. As no other window exists, the failed
    // call has to close the library again.
    EXPECT_EQ(lastError, ERR_DOES_NOT_FIT);
    EXPECT_FALSE(libIsOpen);
    EXPECT_FALSE(narrow.acquired());
    EXPECT_EQ(narrow.rowText(0).substr(0, 4), "user");
    setPlatform(&vp);
}

// The BIOS byte holds the number of rows less one, so 42 gives 43 rows. The bytes 10 and 60 would
// give 11 and 61 rows, outside the accepted range, and the screen falls back to 25.
TEST_F(WindowTest, ScreenSizeFromTheVideoState) {
    struct {
        uint8_t mode, biosRows;
        uint16_t displayRows;
        uint16_t expectRows;
        uint8_t cursorStart;
    } cases[] = {
        {3, 42, 43, 43, 6},  // 43-line mode
        {3, 10, 25, 25, 6},  // a byte below the rule's range
        {3, 60, 25, 25, 6},  // 61 rows is above it
        {7, 49, 50, 25, 11}, // monochrome: 25 rows whatever the byte says
    };
    for (auto c : cases) {
        VirtualPlatform p(80, c.displayRows);
        p.setVideoModeValue(c.mode);
        p.setBiosRowsByte(c.biosRows);
        setPlatform(&p);
        Window* w = WinOpen(1, 1, 10, 2);
        ASSERT_NE(w, nullptr) << int(c.biosRows);
        EXPECT_EQ(screenRows, c.expectRows) << int(c.biosRows);
        EXPECT_EQ(screenCols, 80);
        EXPECT_EQ(w->view->cursorStart, c.cursorStart);
        // Modes 3 and 7 are text modes already, so opening must not set a mode.
        EXPECT_TRUE(p.modesSet().empty());
        WinDestroy(w);
        EXPECT_EQ(screenRows, 0); // read again at the next open
        // p is destroyed at the end of each pass, so vp is selected again first.
        setPlatform(&vp);
    }
    // A graphics mode at start-up: text mode 3 is set, and set back at the end.
    vp.setVideoModeValue(0x13);
    Window* w = WinOpen(1, 1, 10, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vp.modesSet(), std::vector<uint8_t>{3});
    WinDestroy(w);
    // The list gathers every mode set so far: 3 from the open, then 13h from the close.
    EXPECT_EQ(vp.modesSet(), (std::vector<uint8_t>{3, 0x13}));
}

TEST_F(WindowTest, GraphicsScreenTypesFallBackToText) {
    for (int type : {3, 8, 9}) {
        LibSetSetting(SET_SCREEN_TYPE, uint16_t(type));
        Window* w = WinOpen(1, 1, 10, 2);
        ASSERT_NE(w, nullptr);
        // Here lastError is set although the call succeeds: the window is made in text mode and
        // the error only tells why the requested type was not used. Types 3 and 8 report the
        // missing font, 9 an unknown screen type.
        EXPECT_EQ(lastError, type > 8 ? ERR_SCREEN_TYPE : ERR_NO_FONT);
        EXPECT_EQ(vp.text(0, 0, 2, 1), "┌─");
        WinDestroy(w);
    }
}

TEST_F(WindowTest, FatalStartupFailuresEndWithStatusOne) {
    // This style runs the test again in a child process, where the statement below sets the hook;
    // the hook of the parent process stays as it was.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook's result of 1 must end the process from within WinOpen. Should WinOpen return
    // instead, the exit with 0 makes the expectation fail.
    EXPECT_EXIT(
        {
            modeSetHook = [](uint16_t, uint16_t) -> int16_t { return 1; };
            WinOpen(1, 1, 10, 2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(WindowTest, FitsAndSizeErrors) {
    Frame f = frameOf(0x0000);
    struct {
        int left, top, width, height;
        const Frame* frame;
        uint16_t error; // 0: fits
    } cases[] = {
        {1, 1, 78, 23, &f, 0}, // frame touching all four screen edges
        {0, 1, 10, 2, &f, ERR_DOES_NOT_FIT},
        {1, 0, 10, 2, &f, ERR_DOES_NOT_FIT},
        {1, 1, 79, 23, &f, ERR_DOES_NOT_FIT},
        {0, 0, 80, 25, nullptr, 0}, // no frame: the whole screen
        {1, 1, 0, 2, &f, ERR_BAD_SIZE},
        {1, 1, 2, 0, nullptr, ERR_BAD_SIZE},
    };
    // Without this window, each case would open and close the library anew. It is never shown, and
    // it also serves below as the only window that may remain in the list.
    Window* keep = WinCreate(5, 5, 1, 1, 1, 1, nullptr, 0x07, 0, 0); // holds the library open
    for (auto c : cases) {
        lastError = 0;
        // The content size is kept at 1 or more, so that a zero width or height is the only bad
        // size in its case. A zero content height is tried by itself after the loop.
        Window* w = WinCreate(c.left, c.top, c.width, c.height, std::max(c.width, 1),
                              std::max(c.height, 1), c.frame, 0x07, 0, 0);
        EXPECT_EQ(lastError, c.error)
            << c.left << "," << c.top << " " << c.width << "x" << c.height;
        EXPECT_EQ(w != nullptr, c.error == 0);
        if (w) {
            WinDestroy(w);
        }
    }
    EXPECT_EQ(WinCreate(1, 1, 3, 3, 3, 0, nullptr, 0x07, 0, 0), nullptr);
    EXPECT_EQ(lastError, ERR_BAD_SIZE);
    // A shadow needs its row and column on the screen too.
    f.shadowSides = 0x04;
    // The same window fits without a shadow. Its frame ends at column 79 and row 24, so a shadow
    // to the right and below would need column 80 and row 25.
    EXPECT_EQ(WinCreate(1, 1, 78, 23, 78, 23, &f, 0x07, 0, 0), nullptr);
    EXPECT_EQ(lastError, ERR_DOES_NOT_FIT);
    EXPECT_NE(firstWindow, nullptr);
    // Failed creations must leave nothing linked: the list still starts and ends with the one
    // window made before the loop.
    EXPECT_EQ(firstWindow, keep);
    EXPECT_EQ(lastWindow, keep);
}

TEST_F(WindowTest, OperationsOnADestroyedWindowRecordErrorEight) {
    // Keeps the library open after w is destroyed, so the errors below come from the handle and
    // not from a closed library.
    Window* keep = WinOpen(40, 10, 5, 2);
    Window* w = WinOpen(1, 1, 10, 2);
    ASSERT_EQ(WinDestroy(w), 0);
    using Op = std::function<int()>;
    std::pair<uint16_t, Op> ops[] = {
        {OP_WIN_DESTROY, [&] { return WinDestroy(w); }},
        {OP_WIN_SHOW, [&] { return WinShow(w); }},
        {OP_WIN_HIDE, [&] { return WinHide(w); }},
        {OP_WIN_SET_TITLE, [&] { return WinSetTitle(w, "x"); }},
        {OP_WIN_SET_FILL_ATTR, [&] { return WinSetFillAttr(w, 0x07); }},
        {OP_WIN_WRITE, [&] { return WinWrite(w, "x"); }},
        {OP_WIN_GOTO_XY, [&] { return WinGotoXY(w, 0, 0); }},
        {OP_WIN_SCROLL_VIEW, [&] { return WinScrollView(w, VIEW_DOWN, 1); }},
        {OP_WIN_SET_ATTR_RECT, [&] { return WinSetAttrRect(w, 0, 0, 0, 0, 0x07); }},
        {OP_WIN_DRAW_BOX, [&] { return WinDrawBox(w, 0, 0, 0, 1, 1); }},
    };
    // Both error variables are reset before each call, since a success does not clear them and an
    // earlier operation's values could otherwise pass for this one's.
    for (auto& [op, call] : ops) {
        lastError = 0;
        errorOp = 0;
        EXPECT_EQ(call(), -1);
        EXPECT_EQ(lastError, ERR_BAD_WINDOW) << op;
        EXPECT_EQ(errorOp, op);
    }
    EXPECT_EQ(WinIsValid(keep), 1);
    EXPECT_EQ(WinIsValid(w), 0);
    EXPECT_EQ(WinIsValid(nullptr), 0);
}

TEST_F(WindowTest, ShowHideAndFillAttr) {
    LibSetSetting(SET_SHOW_ON_OPEN, 0);
    LibSetSetting(SET_CLEAR_CHAR, '.');
    Window* w = WinOpen(1, 1, 3, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(vp.text(0, 0, 5, 3), picture({".....", ".....", "....."}));
    EXPECT_EQ(WinShow(w), 0);
    EXPECT_EQ(WinShow(w), 0); // already visible: nothing changes
    EXPECT_EQ(vp.text(0, 0, 5, 3), picture({"┌───┐", "│   │", "└───┘"}));
    EXPECT_EQ(WinHide(w), 0);
    EXPECT_EQ(WinHide(w), 0);
    EXPECT_EQ(vp.text(0, 0, 5, 3), picture({".....", ".....", "....."}));
    EXPECT_EQ(WinSetFillAttr(w, 0x1E), 0x70);
    // The attribute is cut to 8 bits, so 171h is stored as 71h; the return value is the one set
    // before, 1Eh.
    EXPECT_EQ(WinSetFillAttr(w, 0x171), 0x1E);
    EXPECT_EQ(w->view->fillAttr, 0x71);
}

TEST_F(WindowTest, HandlerRefusesShowAndDestroy) {
    Window* w = WinCreate(1, 1, 3, 1, 3, 1, nullptr, 0x07, 0, 0);
    // A lambda that captures nothing can be stored as a plain function pointer, hence the static
    // counter. It is set to 0 separately because a static keeps its value if the test is repeated
    // in one process.
    static int calls;
    calls = 0;
    w->view->eventHandler = [](Window*, uint16_t code, uint16_t phase, int16_t, int16_t, int16_t,
                               int16_t) -> int16_t {
        ++calls;
        return code == 5 || (code == 1 && phase == 1) ? 42 : 0;
    };
    lastError = 0;
    EXPECT_EQ(WinShow(w), -1);
    EXPECT_EQ(lastError, 0); // a refusal is not an error
    EXPECT_FALSE(w->view->visible);
    // WinDestroy passes the handler's 42 on to its caller, while WinShow above turns the same
    // refusal into -1.
    EXPECT_EQ(WinDestroy(w), 42);
    EXPECT_EQ(WinIsValid(w), 1);
    // Must be cleared before the test ends: TearDown destroys windows until the list is empty, and
    // a handler that keeps refusing would make that loop endless.
    w->view->eventHandler = nullptr;
    EXPECT_EQ(WinDestroy(w), 0);
    // One call from the show and one from the refused destroy; the last destroy runs without a
    // handler.
    EXPECT_EQ(calls, 2);
}

// Cover level 0 means nothing lies above the window, 1 that only its frame ring is overlapped, 2
// that its interior is too.
TEST_F(WindowTest, CoverLevelsAndContentWritesUnderAnUpperWindow) {
    LibSetSetting(SET_CLEAR_CHAR, '.');
    Frame f = frameOf(0x0000);
    Window* low = WinCreate(1, 1, 8, 3, 8, 3, &f, 0x07, 0, 1);
    // Shares its frame column with low's: only the frame ring is overlapped; its corner
    // merges into low's edge.
    Window* ring = WinCreate(10, 1, 3, 1, 3, 1, &f, 0x07, 0, 1);
    EXPECT_EQ(low->view->coverLevel, 1);
    // Takes columns 4 and 5 of screen row 2, which is row 1 of low's content. The "d" and "e"
    // written there later are therefore kept off the display.
    Window* high = WinCreate(4, 2, 2, 1, 2, 1, nullptr, 0x1F, 0, 1); // over low's interior
    EXPECT_EQ(low->view->coverLevel, 2);
    EXPECT_EQ(ring->view->coverLevel, 0);
    EXPECT_EQ(high->view->coverLevel, 0);
    WinPutStringAt(low, 0, 1, "abcdefgh", 0x07);
    // Cells under the upper window stay as they are on the display.
    EXPECT_EQ(vp.text(0, 0, 10, 5), picture({
                                        "┌────────┬",
                                        "│        │",
                                        "│abc  fgh├",
                                        "│        │",
                                        "└────────┘",
                                    }));
    EXPECT_EQ(vp.cell(4, 2).attr, 0x1F);
    ASSERT_EQ(WinHide(high), 0);
    EXPECT_EQ(low->view->coverLevel, 1);
    // The two hidden letters appear now, so the write stored them in the window's content even
    // though the display did not show them.
    EXPECT_EQ(vp.text(1, 2, 8, 1), "abcdefgh");
    ASSERT_EQ(WinDestroy(ring), 0);
    EXPECT_EQ(low->view->coverLevel, 0);
}

TEST_F(WindowTest, ContentUnderATintingShadowTakesTheShadowAttribute) {
    Window* low = WinCreate(1, 1, 10, 3, 10, 3, nullptr, 0x07, 0, 1);
    Frame f = frameOf(FRAME_NONE);
    f.shadowSides = 0x04;
    f.shadowAttr = 0x08;
    // The shadow is shifted one cell right and down, so it falls on columns 3 to 5 of screen row
    // 2. Text written there by low shows its own characters but takes attribute 08h.
    Window* high = WinCreate(2, 1, 3, 1, 3, 1, &f, 0x1F, 0, 1); // shadow on low's row 1
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low->view->coverLevel, 2);
    WinPutStringAt(low, 0, 1, "0123456789", 0x4E);
    EXPECT_EQ(vp.text(1, 2, 10, 1), "0123456789");
    EXPECT_EQ(vp.attrText(1, 2, 6, 1), "4E 4E 08 08 08 4E");
}

TEST_F(WindowTest, HitTests) {
    Frame f = frameOf(0x0000);
    f.shadowSides = 0x04;
    f.shadowAttr = 0x08;
    Window* a = WinCreate(2, 2, 4, 2, 4, 2, &f, 0x07, 0, 1);
    // With its frame b spans columns 3 to 8 and rows 2 to 5. Its shadow takes column 9 from row 3
    // to 6 and row 6 from column 4 to 9, which leaves (9, 2) and (3, 6) untouched.
    Window* b = WinCreate(4, 3, 4, 2, 4, 2, &f, 0x07, 0, 1);
    Window* hidden = WinCreate(20, 10, 2, 2, 2, 2, &f, 0x07, 0, 0);
    EXPECT_EQ(WinAtPoint(1, 1), a);         // a frame cell
    EXPECT_EQ(WinAtPoint(5, 4), b);         // covered by both: the upper one
    EXPECT_EQ(WinAtPoint(9, 6), b);         // b's tinting shadow corner
    EXPECT_EQ(WinAtPoint(9, 2), nullptr);   // the untouched cell beside b's shadow
    EXPECT_EQ(WinAtPoint(21, 11), nullptr); // hidden windows are not hit
    EXPECT_EQ(WinAtPoint(50, 20), nullptr);
    uint16_t kind = 0;
    // The kind tells which part was hit: 1000h for the vertical strip and 2000h for the horizontal
    // one, each with the shadow attribute added.
    EXPECT_EQ(WinAtCell(9, 5, a, kind), b); // b's vertical strip
    EXPECT_EQ(kind, 0x1000 + 0x08);
    EXPECT_EQ(WinAtCell(6, 6, a, kind), b); // b's horizontal strip
    EXPECT_EQ(kind, 0x2000 + 0x08);
    // WinAtPoint finds nothing at this cell, but WinAtCell still names b and marks the cell as
    // untouched with 4000h.
    EXPECT_EQ(WinAtCell(9, 2, a, kind), b);
    EXPECT_EQ(kind, 0x4000);
    EXPECT_EQ(WinIsSelfOrChild(a, a), 1);
    EXPECT_EQ(WinIsSelfOrChild(a, b), 0);
    (void)hidden;
}

TEST_F(WindowTest, DestroyingTheCursorWindowLeavesNoOwner) {
    // Holds the library open, so the hidden cursor at the end follows from losing its owner and
    // not from closing the screen.
    Window* keep = WinOpen(40, 10, 5, 2);
    Window* w = WinOpen(1, 1, 10, 2);
    cursorWindow = w;
    CursorUpdate();
    EXPECT_FALSE(vp.cursorHidden());
    WinDestroy(w);
    EXPECT_EQ(cursorWindow, nullptr);
    EXPECT_TRUE(vp.cursorHidden());
    (void)keep;
}

TEST_F(WindowTest, DisplayFillsInBlocksAndTintsStopAtTheRowEnd) {
    ASSERT_NE(WinOpen(1, 1, 10, 2), nullptr);
    static std::vector<uint32_t> moves;
    moves.clear();
    // The hook is global and TearDown does not reset it, so it is saved here and put back right
    // after the fill.
    MoveCellsHook saved = moveCellsHook;
    moveCellsHook = [](Cell* dst, const Cell* src, uint32_t n) {
        moves.push_back(n);
        ScrMoveCells(dst, src, n);
    };
    ScrFill(videoMem, 2000, 'x', 0x07);
    moveCellsHook = saved;
    // 2000 cells, a full 80 x 25 screen, are moved as 15 blocks of 128 (1920 cells) and a last one
    // of 80.
    std::vector<uint32_t> expected(15, 128);
    expected.push_back(80);
    EXPECT_EQ(moves, expected);

    // Two rows of 80 cells, so that a tint running past the first row would show up in cell 80.
    std::vector<Cell> row(160, Cell{' ', 0x07});
    // Ten cells are asked for from column 77, but only 77, 78 and 79 are left in the row. The mask
    // FFh replaces the whole attribute.
    ScrTintCells(row.data(), 77, 0, 80, 0x70, 0xFF, 10);
    EXPECT_EQ(row[76].attr, 0x07);
    EXPECT_EQ(row[77].attr, 0x70);
    EXPECT_EQ(row[79].attr, 0x70);
    EXPECT_EQ(row[80].attr, 0x07); // the next row is not touched
}
