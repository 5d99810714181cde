// Writing into windows, teletype output, cursor and view movement, rectangles, boxes and
// the hardware cursor, on the virtual display.

#include "screen_fixture.h"

#include <vector>

// Checks writing, scrolling, cursor movement and drawing by comparing two views of the result: the
// window's own content cells and the picture on the virtual display. Windows from plain() have
// their interior at display cell (1, 1), so visible column c and row r are expected at (1 + c, 1 +
// r), less any scroll offset. contentRow() reads the content directly and so also sees cells
// scrolled out of view. Settings, hooks, cursorWindow and lastError are globals that the calls
// under test read or set, so tests set them before the call that depends on them.
class WritingTest : public ScreenTest {
  protected:
    // An unframed, visible window at (1, 1) of the given interior and content sizes.
    Window* plain(int width, int height, int contentWidth, int contentHeight, uint8_t fill = 0x07) {
        return WinCreate(1, 1, width, height, contentWidth, contentHeight, nullptr, fill, 0, 1);
    }
    // The content is stored row by row with contentWidth cells per row, not the visible width. The
    // row is not range-checked, so it must lie inside the content.
    static std::string contentRow(const Window* w, int row) {
        std::string s;
        for (int c = 0; c < w->view->contentWidth; ++c) {
            s += char(w->content[row * w->view->contentWidth + c].ch);
        }
        return s;
    }
};

TEST_F(WritingTest, TeletypeLineFeedAndCursor) {
    Window* w = plain(10, 3, 10, 3);
    ASSERT_EQ(WinGotoXY(w, 3, 0), 0);
    // The count includes the line feed: two letters, one line feed, two letters.
    EXPECT_EQ(WinWrite(w, "ab\ncd"), 5);
    EXPECT_EQ(contentRow(w, 0), "   ab     ");
    EXPECT_EQ(contentRow(w, 1), "cd        ");
    EXPECT_EQ(w->view->cursorCol, 2);
    EXPECT_EQ(w->view->cursorRow, 1);
    EXPECT_EQ(vp.text(1, 1, 10, 2), picture({"   ab     ", "cd        "}));
    // Carriage return and backspace move without writing.
    WinWrite(w, "\rX\bY");
    // The carriage return goes to column 0, X lands there, backspace steps back onto it and Y
    // replaces it; the d in column 1 is untouched.
    EXPECT_EQ(contentRow(w, 1), "Yd        ");
}

TEST_F(WritingTest, WrapAndOverwriteOnTheLastRow) {
    Window* w = plain(4, 2, 4, 2);
    WinWrite(w, "abcdefgh");
    EXPECT_EQ(contentRow(w, 0), "abcd");
    // On the last row without scrolling the cursor returns to column 0 of that row.
    EXPECT_EQ(contentRow(w, 1), "efgh");
    EXPECT_EQ(w->view->cursorCol, 0);
    EXPECT_EQ(w->view->cursorRow, 1);
    WinWrite(w, "XY");
    EXPECT_EQ(contentRow(w, 1), "XYgh");

    // Without wrapping the cursor stays in the last column.
    LibSetSetting(SET_WRAP_AT_LINE_END, 0);
    WinGotoXY(w, 2, 0);
    WinWrite(w, "123");
    // 1 goes to column 2 and 2 to column 3, where the cursor stays, so 3 overwrites the 2.
    EXPECT_EQ(contentRow(w, 0), "ab13");
    EXPECT_EQ(w->view->cursorCol, 3);
    EXPECT_EQ(w->view->cursorRow, 0);

    // Backspace at the start of the content does nothing.
    WinGotoXY(w, 0, 0);
    WinPutChar(w, '\b');
    EXPECT_EQ(w->view->cursorCol, 0);
    EXPECT_EQ(w->view->cursorRow, 0);
}

TEST_F(WritingTest, ScrollAtEndBlanksTheLastRowInTheFillAttribute) {
    LibSetSetting(SET_SCROLL_AT_END, 1);
    Window* w = plain(3, 2, 3, 2, 0x1E);
    WinWrite(w, "ab\ncd\n");
    EXPECT_EQ(vp.text(1, 1, 3, 2), picture({"cd ", "   "}));
    EXPECT_EQ(vp.attrText(1, 2, 3, 1), "1E 1E 1E");
    // The cursor is at the start of the last row, so ghi fills it and the wrap scrolls it up,
    // leaving j on the fresh row.
    WinWrite(w, "ghij");
    EXPECT_EQ(vp.text(1, 1, 3, 2), picture({"ghi", "j  "}));
}

TEST_F(WritingTest, GotoXYScrollsTheViewJustEnough) {
    LibSetSetting(SET_CLEAR_CHAR, '.');
    Window* w = plain(3, 2, 8, 5);
    // Row r holds one repeated letter with a star in column r, so the visible text reveals both
    // the horizontal and the vertical scroll position.
    for (int r = 0; r < 5; ++r) {
        WinPutStringAt(w, 0, r, std::string(8, char('a' + r)).replace(r, 1, "*").c_str(), 0x07);
    }
    EXPECT_EQ(vp.text(0, 0, 5, 4), picture({".....", ".*aa.", ".b*b.", "....."}));
    lastError = 0;
    EXPECT_EQ(WinGotoXY(w, 8, 0), -1);
    EXPECT_EQ(lastError, ERR_CURSOR_OUTSIDE);
    EXPECT_EQ(errorOp, OP_WIN_GOTO_XY);
    ASSERT_EQ(WinGotoXY(w, 6, 4), 0);
    // The target becomes the last visible cell: 6 - 3 + 1 = 4 across and 4 - 2 + 1 = 3 down.
    EXPECT_EQ(w->view->scrollCol, 4);
    EXPECT_EQ(w->view->scrollRow, 3);
    EXPECT_EQ(vp.text(0, 0, 5, 4), picture({".....", ".ddd.", ".*ee.", "....."}));
    ASSERT_EQ(WinGotoXY(w, 0, 0), 0);
    EXPECT_EQ(vp.text(1, 1, 3, 2), picture({"*aa", "b*b"}));
}

TEST_F(WritingTest, ScrollViewStaysInsideTheContent) {
    Window* exact = plain(3, 2, 3, 2);
    // 1 means the view had no room to move, 0 that it moved, and -1 that the direction is unknown.
    EXPECT_EQ(WinScrollView(exact, VIEW_DOWN, 1), 1);
    EXPECT_EQ(WinScrollView(exact, 99, 1), -1);
    WinDestroy(exact);

    Window* w = plain(2, 1, 4, 3);
    WinPutStringAt(w, 0, 1, "wxyz", 0x07);
    // Static because the handler captures nothing, and cleared because a static outlives one run
    // of the test.
    static std::vector<int> notes;
    notes.clear();
    w->view->eventHandler = [](Window*, uint16_t code, uint16_t, int16_t a, int16_t b, int16_t,
                               int16_t) -> int16_t {
        if (code == 8) {
            notes.push_back(a);
            notes.push_back(b);
        }
        return 0;
    };
    EXPECT_EQ(WinScrollView(w, VIEW_DOWN, 1), 0);
    EXPECT_EQ(WinScrollView(w, VIEW_RIGHT, 2), 0);
    EXPECT_EQ(WinScrollView(w, VIEW_RIGHT, 1), 1);
    // The view is at column 2, so 3 to the left is refused outright instead of being cut to 2; the
    // text below still starts at y.
    EXPECT_EQ(WinScrollView(w, VIEW_LEFT, 3), 1);
    EXPECT_EQ(vp.text(1, 1, 2, 1), "yz");
    // Column and row deltas, not positions: (0, 1) for the move down and (2, 0) for the move
    // right. The refused moves send nothing.
    EXPECT_EQ(notes, (std::vector<int>{0, 1, 2, 0}));
}

TEST_F(WritingTest, MoveCursorAndTheMovedHook) {
    Window* w = plain(4, 2, 4, 2);
    static std::vector<uint16_t> codes;
    codes.clear();
    CursorMovedHook saved = cursorMovedHook;
    cursorMovedHook = [](Window*, uint16_t code) -> int16_t {
        codes.push_back(code);
        return 0;
    };
    // Here 1 means moved and 0 refused, the reverse of WinScrollView. A step that would leave the
    // content is refused whole, as with 2 up from row 1.
    EXPECT_EQ(WinMoveCursor(w, CURSOR_RIGHT, 3), 1);
    EXPECT_EQ(WinMoveCursor(w, CURSOR_RIGHT, 1), 0);
    EXPECT_EQ(WinMoveCursor(w, CURSOR_DOWN, 1), 1);
    EXPECT_EQ(WinMoveCursor(w, CURSOR_DOWN, 1), 0);
    EXPECT_EQ(WinMoveCursor(w, CURSOR_UP, 2), 0);
    EXPECT_EQ(WinMoveCursor(w, CURSOR_LEFT, 4), 0);
    WinWrite(w, "\nq");
    WinGotoXY(w, 1, 1);
    // The hook is global, so it is put back before later code can call into this test's lambda.
    cursorMovedHook = saved;
    // 10 and 11 come from the moves right and down; the refused moves add none, and the last three
    // come from WinWrite and WinGotoXY.
    EXPECT_EQ(codes, (std::vector<uint16_t>{10, 11, 9, 10, 9}));
}

TEST_F(WritingTest, AttrRectAndDrawBoxErrors) {
    Window* w = plain(6, 4, 6, 4);
    // The two calls differ only for a negative first corner. The box results are those an unsigned
    // comparison would give: -1 as col0 exceeds col1, while -1 as col1 lies past the last column.
    struct {
        int col0, row0, col1, row1;
        uint16_t rectError, boxError;
    } cases[] = {
        {3, 0, 1, 2, ERR_RECT_ORDER, ERR_BOX_ORDER}, // col1 < col0
        {0, 2, 1, 1, ERR_RECT_ORDER, ERR_BOX_ORDER},
        {0, 0, 6, 1, ERR_RECT_OUTSIDE, ERR_RECT_OUTSIDE},
        {0, 0, 1, 4, ERR_RECT_OUTSIDE, ERR_RECT_OUTSIDE},
        {-1, 0, 1, 1, ERR_RECT_OUTSIDE, ERR_BOX_ORDER}, // a negative corner
        {0, 0, -1, 1, ERR_RECT_OUTSIDE, ERR_RECT_OUTSIDE},
    };
    for (auto c : cases) {
        lastError = 0;
        EXPECT_EQ(WinSetAttrRect(w, c.col0, c.row0, c.col1, c.row1, 0x4F), -1);
        EXPECT_EQ(lastError, c.rectError)
            << c.col0 << "," << c.row0 << "-" << c.col1 << "," << c.row1;
        EXPECT_EQ(errorOp, OP_WIN_SET_ATTR_RECT);
        lastError = 0;
        EXPECT_EQ(WinDrawBox(w, 0, c.col0, c.row0, c.col1, c.row1), -1);
        EXPECT_EQ(lastError, c.boxError)
            << c.col0 << "," << c.row0 << "-" << c.col1 << "," << c.row1;
        EXPECT_EQ(errorOp, OP_WIN_DRAW_BOX);
    }
    EXPECT_EQ(vp.attrText(1, 1, 6, 1), "07 07 07 07 07 07");
}

TEST_F(WritingTest, AttrRectAndBoxes) {
    Window* w = plain(10, 4, 10, 4);
    WinPutStringAt(w, 0, 1, "abcdefghij", 0x07);
    // Both corners are inclusive, so columns 1 to 3 of rows 1 and 2 change attribute and keep
    // their characters.
    ASSERT_EQ(WinSetAttrRect(w, 1, 1, 3, 2, 0x4F), 0);
    EXPECT_EQ(vp.text(1, 2, 10, 1), "abcdefghij");
    EXPECT_EQ(vp.attrText(1, 2, 5, 2), picture({"07 4F 4F 4F 07", "07 4F 4F 4F 07"}));

    WinSetFillAttr(w, 0x1E);
    ASSERT_EQ(WinDrawBox(w, 0, 0, 0, 2, 2), 0);
    // Style 0 above draws single lines and 0x0F00 double ones. Only the border is written, so b
    // and e survive inside the boxes.
    ASSERT_EQ(WinDrawBox(w, 0x0F00, 3, 0, 5, 3), 0);
    ASSERT_EQ(WinDrawBox(w, 0x012A, 7, 1, 8, 1), 0); // the low byte for every position
    EXPECT_EQ(vp.text(1, 1, 10, 4), picture({
                                        "┌─┐╔═╗    ",
                                        "│b│║e║g**j",
                                        "└─┘║ ║    ",
                                        "   ╚═╝    ",
                                    }));
    EXPECT_EQ(vp.cell(1, 1).attr, 0x1E);
}

TEST_F(WritingTest, HardwareCursorFollowsTheCursorWindow) {
    Window* w = plain(5, 2, 5, 2);
    EXPECT_TRUE(vp.cursorHidden());
    cursorWindow = w;
    WinGotoXY(w, 3, 1);
    EXPECT_FALSE(vp.cursorHidden());
    // Display position of content cell (3, 1): 1 + 3 = 4 and 1 + 1 = 2.
    EXPECT_EQ(vp.cursorCol(), 4);
    EXPECT_EQ(vp.cursorRow(), 2);
    EXPECT_EQ(vp.cursorStart(), 6);
    EXPECT_EQ(vp.cursorEnd(), 7);
    WinHide(w);
    EXPECT_TRUE(vp.cursorHidden());
    WinShow(w);
    EXPECT_FALSE(vp.cursorHidden());
    EXPECT_EQ(vp.cursorCol(), 4);
    // A window above the cursor cell hides the cursor.
    Window* above = WinCreate(4, 2, 2, 1, 2, 1, nullptr, 0x07, 1, 1);
    EXPECT_EQ(w->view->coverLevel, 2);
    WinFollowCursor(w);
    EXPECT_TRUE(vp.cursorHidden());
    WinDestroy(above);
    EXPECT_FALSE(vp.cursorHidden());
}
