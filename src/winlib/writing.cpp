// Writing into windows: cells and strings at positions, teletype output with wrap and
// scroll, cursor and view movement, rectangles, boxes, and the hardware text cursor.

#include "winlib/platform.h"
#include "winlib/winlib_internal.h"

#include <algorithm>
#include <cstring>

// Initial target of cursorMovedHook, so the hook can be called before a program installs its own.
// The 0 it returns is not used by cursorMoved().
static int16_t noCursorMoved(Window*, uint16_t) {
    return 0;
}

CursorMovedHook cursorMovedHook = noCursorMoved;

namespace {

bool checkHandle(const Window* w) {
    if (WinIsValid(w)) {
        return true;
    }
    LibSetError(ERR_BAD_WINDOW);
    return false;
}

// Takes content coordinates, not screen ones. The upper ends are exclusive: with scrollCol 5 and
// width 10, columns 5 to 14 are in view and 15 is not.
bool inView(const WindowView& v, int col, int row) {
    return col >= v.scrollCol && col < v.scrollCol + v.width && row >= v.scrollRow &&
           row < v.scrollRow + v.height;
}

// The callers here pass 10 for a move within the row, 9 where the row may have changed too, and 11
// for a vertical WinMoveCursor().
void cursorMoved(Window* w, uint16_t code) {
    if (cursorMovedHook) {
        cursorMovedHook(w, code);
    }
}

// Redraws a visible window whose view scrolled and tells its handler by how much.
void viewScrolled(Window* w, int oldCol, int oldRow) {
    WinRedraw(w);
    // The deltas are new minus old, so w->view must already hold the new scroll position.
    WinSendNotify(w, 8, 0, int16_t(w->view->scrollCol - oldCol),
                  int16_t(w->view->scrollRow - oldRow));
}

// Screen position of the window's cursor cell.
int cursorScreenCol(const WindowView& v) {
    // With left 10, cursorCol 7 and scrollCol 5 the cell is at screen column 12. The result lies
    // outside the window when the cursor is scrolled out of view, so test inView() before drawing
    // there.
    return v.left + v.cursorCol - v.scrollCol;
}
int cursorScreenRow(const WindowView& v) {
    return v.top + v.cursorRow - v.scrollRow;
}

} // namespace

// The content is written even when the window is hidden or the cell is scrolled away, so a later
// redraw can show it. The position must lie inside the content, as it is not checked here. The
// cursor stays put.
void WinPutCellAt(Window* w, int col, int row, uint8_t ch, uint8_t attr) {
    const WindowView& v = *w->view;
    *CellAddr(w->content, col, row, v.contentWidth) = Cell{ch, attr};
    if (v.visible && inView(v, col, row)) {
        WinScreenCell(w, v.left + col - v.scrollCol, v.top + row - v.scrollRow, ch, attr, 2);
    }
}

// Neither wraps nor interprets control characters, so the whole string must fit in the row from
// col on.
void WinPutStringAt(Window* w, int col, int row, const char* s, uint8_t attr) {
    MouseBatch batch(w->view->visible);
    for (int i = 0; s[i]; ++i) {
        WinPutCellAt(w, col + i, row, static_cast<uint8_t>(s[i]), attr);
    }
}

// Leaves the cursor where it is; WinPutChar() advances it afterwards.
void WinPutCharAtCursor(Window* w, uint8_t ch, uint8_t attr) {
    const WindowView& v = *w->view;
    *CellAddr(w->content, v.cursorCol, v.cursorRow, v.contentWidth) = Cell{ch, attr};
    if (v.visible && inView(v, v.cursorCol, v.cursorRow)) {
        WinScreenCell(w, cursorScreenCol(v), cursorScreenRow(v), ch, attr, 2);
    }
}

// Returns the length of the string, control characters included, or -1 for a bad handle.
int WinWrite(Window* w, const char* s) {
    currentOp = OP_WIN_WRITE;
    if (!checkHandle(w)) {
        return -1;
    }
    {
        // The inner block ends the batch before CursorUpdate() runs, and the hardware cursor is
        // then set once for the whole string.
        MouseBatch batch(w->view->visible);
        for (const char* p = s; *p; ++p) {
            WinPutChar(w, static_cast<uint8_t>(*p));
        }
    }
    CursorUpdate();
    return int(std::strlen(s));
}

// Checks no handle and leaves the hardware cursor alone; WinWrite() does both around it. Codes
// other than the three cases, a tab included, are stored as ordinary cells.
int WinPutChar(Window* w, uint8_t ch) {
    WindowView& v = *w->view;
    // Kept because WinKeepCursorVisible() changes the scroll position in place.
    int oldCol = v.scrollCol, oldRow = v.scrollRow;
    switch (ch) {
    // Backspace only moves the cursor; the character it lands on stays.
    case 0x08:
        WinAdvance(w, 0);
        break;
    case 0x0A:
        // A line feed also returns to column 0. On the last row without scrollAtEnd the cursor
        // stays in that row, and further text overwrites it.
        v.cursorCol = 0;
        if (v.cursorRow < v.contentHeight - 1) {
            ++v.cursorRow;
        } else if (v.scrollAtEnd) {
            WinScrollUp(w);
        }
        cursorMoved(w, 9);
        break;
    case 0x0D:
        v.cursorCol = 0;
        cursorMoved(w, 10);
        break;
    default:
        WinPutCharAtCursor(w, ch, v.fillAttr);
        WinAdvance(w, 1);
        break;
    }
    // The order of the tests matters: a hidden window still gets its scroll position adjusted, and
    // only the redraw and notification depend on visibility.
    if (LibSettings[SET_VIEW_FOLLOWS_CURSOR] != 0 && WinKeepCursorVisible(&v) && v.visible) {
        viewScrolled(w, oldCol, oldRow);
    }
    return 0;
}

// Direction 1 moves forward and any other value moves back.
void WinAdvance(Window* w, int direction) {
    WindowView& v = *w->view;
    bool wrap = LibSettings[SET_WRAP_AT_LINE_END] != 0;
    if (direction == 1) {
        if (v.cursorCol < v.contentWidth - 1) {
            ++v.cursorCol;
            cursorMoved(w, 10);
        } else if (wrap) {
            v.cursorCol = 0;
            if (v.cursorRow < v.contentHeight - 1) {
                ++v.cursorRow;
            } else if (v.scrollAtEnd) {
                WinScrollUp(w);
            }
            cursorMoved(w, 9);
        } else if (v.scrollAtEnd) {
            WinScrollUp(w);
        }
        return;
    }
    if (v.cursorCol > 0) {
        --v.cursorCol;
        // Stepping back from column 0 goes to the last column of the row above. At the top left
        // corner nothing moves and the hook is not called.
        cursorMoved(w, 10);
    } else if (wrap && v.cursorRow > 0) {
        --v.cursorRow;
        v.cursorCol = uint16_t(v.contentWidth - 1);
        cursorMoved(w, 9);
    }
}

void WinScrollUp(Window* w) {
    const WindowView& v = *w->view;
    size_t rowCells = v.contentWidth;
    // Source and destination overlap, hence memmove. With 25 content rows, rows 1 to 24 move to 0
    // to 23 and row 24 is blanked. The cursor position is not changed.
    std::memmove(w->content, w->content + rowCells,
                 rowCells * size_t(v.contentHeight - 1) * sizeof(Cell));
    Cell* last = w->content + rowCells * size_t(v.contentHeight - 1);
    std::fill(last, last + rowCells, Cell{' ', v.fillAttr});
    if (v.visible) {
        WinRedraw(w);
    }
}

int WinGotoXY(Window* w, unsigned col, unsigned row) {
    currentOp = OP_WIN_GOTO_XY;
    if (!checkHandle(w)) {
        return -1;
    }
    WindowView& v = *w->view;
    // The parameters are unsigned, so a negative argument arrives as a huge value and fails the
    // same test.
    if (col >= v.contentWidth || row >= v.contentHeight) {
        LibSetError(ERR_CURSOR_OUTSIDE);
        return -1;
    }
    v.cursorCol = uint16_t(col);
    v.cursorRow = uint16_t(row);
    cursorMoved(w, 9);
    WinFollowCursor(w);
    return 0;
}

// Returns 1 after a move and 0 for an unknown direction or a target outside the content. There is
// no clamping: from row 3, up 5 leaves the cursor at row 3. The view and the hardware cursor are
// not updated here.
int WinMoveCursor(Window* w, uint16_t direction, int n) {
    WindowView& v = *w->view;
    int col = v.cursorCol, row = v.cursorRow;
    switch (direction) {
    case CURSOR_UP:
        row -= n;
        break;
    case CURSOR_DOWN:
        row += n;
        break;
    case CURSOR_LEFT:
        col -= n;
        break;
    case CURSOR_RIGHT:
        col += n;
        break;
    default:
        return 0;
    }
    if (row < 0 || row > v.contentHeight - 1 || col < 0 || col > v.contentWidth - 1) {
        return 0;
    }
    v.cursorCol = uint16_t(col);
    v.cursorRow = uint16_t(row);
    cursorMoved(w, direction == CURSOR_UP || direction == CURSOR_DOWN ? 11 : 10);
    return 1;
}

// Returns 0 when scrolled, 1 when the move would pass an edge of the content, and -1 for a bad
// handle or direction.
int WinScrollView(Window* w, int direction, int n) {
    currentOp = OP_WIN_SCROLL_VIEW;
    if (!checkHandle(w)) {
        return -1;
    }
    WindowView& v = *w->view;
    int col = v.scrollCol, row = v.scrollRow;
    switch (direction) {
    case VIEW_UP:
        row -= n;
        break;
    case VIEW_DOWN:
        row += n;
        break;
    case VIEW_RIGHT:
        col += n;
        break;
    case VIEW_LEFT:
        col -= n;
        break;
    default:
        return -1;
    }
    // With 100 content columns and a width of 80, scrollCol may be 0 to 20; a step beyond is
    // refused whole, not shortened.
    if (col < 0 || col + v.width > v.contentWidth || row < 0 || row + v.height > v.contentHeight) {
        return 1;
    }
    int oldCol = v.scrollCol, oldRow = v.scrollRow;
    v.scrollCol = uint16_t(col);
    v.scrollRow = uint16_t(row);
    if (v.visible) {
        CursorUpdate();
        WinRedraw(w);
    }
    // Sent for hidden windows as well, unlike the notification from viewScrolled().
    WinSendNotify(w, 8, 0, int16_t(col - oldCol), int16_t(row - oldRow));
    return 0;
}

// Shifts the view by the least amount that brings the cursor in and returns nonzero if it moved.
// Redrawing and notifying are left to the caller.
int WinKeepCursorVisible(WindowView* v) {
    int oldCol = v->scrollCol, oldRow = v->scrollRow;
    if (v->cursorCol < v->scrollCol) {
        v->scrollCol = v->cursorCol;
    }
    if (v->cursorRow < v->scrollRow) {
        v->scrollRow = v->cursorRow;
    }
    if (v->cursorCol > v->scrollCol + v->width - 1) {
        // With width 10 and scrollCol 5 the last visible column is 14; a cursor at 15 gives 15 -
        // 10 + 1 = 6, so columns 6 to 15 show.
        v->scrollCol = uint16_t(v->cursorCol - v->width + 1);
    }
    if (v->cursorRow > v->scrollRow + v->height - 1) {
        v->scrollRow = uint16_t(v->cursorRow - v->height + 1);
    }
    return v->scrollCol != oldCol || v->scrollRow != oldRow;
}

void WinFollowCursor(Window* w) {
    WindowView& v = *w->view;
    int oldCol = v.scrollCol, oldRow = v.scrollRow;
    bool changed = LibSettings[SET_VIEW_FOLLOWS_CURSOR] != 0 && WinKeepCursorVisible(&v);
    if (!v.visible) {
        return;
    }
    if (changed) {
        viewScrolled(w, oldCol, oldRow);
    }
    // Needed even when the view stayed, because the cursor itself may have moved.
    CursorUpdate();
}

// Both corners are inclusive. Characters are kept, and the screen is redrawn once at the end
// instead of per cell.
int WinSetAttrRect(Window* w, int col0, int row0, int col1, int row1, uint8_t attr) {
    currentOp = OP_WIN_SET_ATTR_RECT;
    if (!checkHandle(w)) {
        return -1;
    }
    const WindowView& v = *w->view;
    // The casts turn a negative col1 or row1 into a huge value, so it is reported as outside
    // rather than as wrong order.
    if (col0 < 0 || row0 < 0 || unsigned(col1) >= v.contentWidth ||
        unsigned(row1) >= v.contentHeight) {
        LibSetError(ERR_RECT_OUTSIDE);
        return -1;
    }
    if (col1 < col0 || row1 < row0) {
        LibSetError(ERR_RECT_ORDER);
        return -1;
    }
    for (int r = row0; r <= row1; ++r) {
        for (int c = col0; c <= col1; ++c) {
            CellAddr(w->content, c, r, v.contentWidth)->attr = attr;
        }
    }
    if (v.visible) {
        WinRedraw(w);
    }
    return 0;
}

int WinDrawBox(Window* w, uint16_t style, int col0, int row0, int col1, int row1) {
    currentOp = OP_WIN_DRAW_BOX;
    if (!checkHandle(w)) {
        return -1;
    }
    const WindowView& v = *w->view;
    if (unsigned(col1) >= v.contentWidth || unsigned(row1) >= v.contentHeight) {
        LibSetError(ERR_RECT_OUTSIDE);
        return -1;
    }
    // Compared unsigned, a negative col0 or row0 exceeds the already checked far corner and is
    // rejected here; past this point all four lie inside the content.
    if (unsigned(col1) < unsigned(col0) || unsigned(row1) < unsigned(row0)) {
        LibSetError(ERR_BOX_ORDER);
        return -1;
    }
    uint8_t chars[8];
    // These two styles pick rows 0 and 15 of boxTable. Any other style draws the whole box with
    // its low byte: 0x0123 gives 0x23, '#'.
    if (style == 0 || style == 0x0F00) {
        std::memcpy(chars, boxTable[style >> 8], sizeof chars);
    } else {
        std::memset(chars, style & 0xFF, sizeof chars);
    }
    // Must match the order of the characters in a boxTable row: clockwise from the top edge,
    // ending with the top left corner.
    enum { TOP, TR, RIGHT, BR, BOTTOM, BL, LEFT, TL };
    uint8_t a = v.fillAttr;
    WinPutCellAt(w, col0, row0, chars[TL], a);
    WinPutCellAt(w, col1, row0, chars[TR], a);
    WinPutCellAt(w, col0, row1, chars[BL], a);
    WinPutCellAt(w, col1, row1, chars[BR], a);
    // The edges run strictly between the corners. In a box one row high the bottom characters,
    // written later, replace the top ones.
    for (int c = col0 + 1; c < col1; ++c) {
        WinPutCellAt(w, c, row0, chars[TOP], a);
    }
    for (int c = col0 + 1; c < col1; ++c) {
        WinPutCellAt(w, c, row1, chars[BOTTOM], a);
    }
    for (int r = row0 + 1; r < row1; ++r) {
        WinPutCellAt(w, col0, r, chars[LEFT], a);
    }
    for (int r = row0 + 1; r < row1; ++r) {
        WinPutCellAt(w, col1, r, chars[RIGHT], a);
    }
    return 0;
}

// ----- The hardware text cursor ---------------------------------------------------------------

void CursorHide() {
    if (!cursorShown) {
        return;
    }
    uint16_t start, end;
    BiosGetCursorShape(start, end);
    // Bit 5 of the start line switches the BIOS text cursor off; the rest of the shape is kept.
    BiosSetCursorShape(start | 0x20, end);
    cursorShown = false;
}

// Sets only the shape; CursorPlace() must follow to put the cursor in this window.
void CursorShow(Window* w) {
    BiosSetCursorShape(w->view->cursorStart, w->view->cursorEnd);
    cursorShown = true;
}

void CursorPlace(Window* w) {
    const WindowView& v = *w->view;
    platform().setCursorPos(static_cast<uint8_t>(cursorScreenCol(v)),
                            static_cast<uint8_t>(cursorScreenRow(v)));
}

// Works on cursorWindow, which need not be the window just written to. Call it after changing the
// cursor, scroll position or visibility.
void CursorUpdate() {
    Window* w = cursorWindow;
    if (!w || !WinIsValid(w)) {
        CursorHide();
        return;
    }
    const WindowView& v = *w->view;
    if (!v.visible) {
        CursorHide();
        return;
    }
    bool inside = inView(v, v.cursorCol, v.cursorRow);
    // Below level 2 the search for a covering window is skipped and only the view decides.
    if (v.coverLevel < 2) {
        if (inside) {
            if (!cursorShown) {
                CursorShow(w);
            }
            CursorPlace(w);
        } else {
            CursorHide();
        }
        return;
    }
    uint16_t kind = 0;
    Window* above = WinAtCell(cursorScreenCol(v), cursorScreenRow(v), w->next, kind);
    if (cursorShown) {
        // A window of kind 0x4000 above the cell does not hide a cursor already shown, but a
        // hidden cursor comes back only where no window is found above.
        if ((above && kind != 0x4000) || !inside) {
            CursorHide();
        } else {
            CursorPlace(w);
        }
    } else if (!above && inside) {
        CursorShow(w);
        CursorPlace(w);
    }
}
