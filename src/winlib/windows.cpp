// Window records, the window list (which is the stacking order), showing and hiding, cover
// levels, hit tests, titles and notifications.

#include "winlib/winlib_internal.h"

#include <algorithm>
#include <cstring>
#include <new>

// WinSendNotify sends its notifications through this pointer. The default passes them to the
// window's own eventHandler; with null, each one is answered with 0, which lets the operation go
// ahead.
NotifyHook notifyHook = WinNotify;
// Called by WinRelease before it frees anything, and only for a window that has fields, hot
// regions or controls. Null means there is nothing to call.
void (*winReleaseInputsHook)(Window* w) = nullptr;

// ----- Geometry ---------------------------------------------------------------------------------

CellRect WinInterior(const Window* w) {
    const WindowView& v = *w->view;
    return {v.left, v.top, v.left + v.width - 1, v.top + v.height - 1};
}

CellRect WinFrameBox(const Window* w) {
    CellRect r = WinInterior(w);
    int f = w->view->hasFrame ? 1 : 0;
    return {r.left - f, r.top - f, r.right + f, r.bottom + f};
}

// Bit 0 of shadowSides puts the shadow above, bit 1 puts it on the left; clear bits mean below and
// right. Each strip is moved one cell along its side. A framed window at left 10, top 5, 20 by 4,
// with both bits clear, has frame box (9,4) to (30,9). Its vertical strip is column 31, rows 5 to
// 9, its horizontal strip is row 10, columns 10 to 30, and the corner is (31,10).
ShadowGeometry WinShadowGeometry(const Window* w) {
    const WindowView& v = *w->view;
    int f = v.hasFrame ? 1 : 0;
    int s = w->frame ? w->frame->shadowSides : 0;
    int up = s & 1, leftSide = (s >> 1) & 1;
    ShadowGeometry g;
    g.vCol = leftSide ? v.left - f - 1 : v.left + v.width + f;
    g.vTop = v.top - f + 1 - up;
    g.vBottom = v.top + v.height + f - up - 1;
    g.hRow = up ? v.top - f - 1 : v.top + v.height + f;
    g.hLeft = v.left - f - leftSide + 1;
    g.hRight = v.left + v.width + f - leftSide - 1;
    return g;
}

// The frame box grown by one row and one column on the sides the shadow occupies.
static CellRect outerBox(const Window* w) {
    CellRect r = WinFrameBox(w);
    if (w->view->hasShadow) {
        // WinCreate sets hasShadow only when a frame was given, so frame is not null here.
        int s = w->frame->shadowSides;
        (s & 1 ? r.top : r.bottom) += s & 1 ? -1 : 1;
        (s & 2 ? r.left : r.right) += s & 2 ? -1 : 1;
    }
    return r;
}

// Tests the frame box first and then the shadow's extra row and column. On 80 columns, a framed
// window at left 1 with width 78 ends exactly at 80 and fits; a shadow on the right makes it 81
// and it fails. A null frame means neither border nor shadow. The signs of width and height are
// left to the caller.
int WinFits(const Frame* frame, int left, int top, int width, int height) {
    int f = frame && frame->style != FRAME_NONE ? 1 : 0;
    if (left - f < 0 || top - f < 0 || left + width + f > screenCols ||
        top + height + f > screenRows) {
        return 0;
    }
    if (frame && frame->shadowSides != 0) {
        // The shadow needs one more column on the left or on the right, never both, and likewise
        // one row above or below.
        int l = (frame->shadowSides >> 1) & 1, u = frame->shadowSides & 1;
        if (left - f - l < 0 || top - f - u < 0 || left + width + f + (1 - l) > screenCols ||
            top + height + f + (1 - u) > screenRows) {
            return 0;
        }
    }
    return 1;
}

// Returns 0 when the windows don't touch, 1 when upper reaches only the frame or shadow of lower,
// and 2 when it reaches the interior. The shadow of upper counts as covering too.
int WinOverlap(const Window* lower, const Window* upper) {
    CellRect up = outerBox(upper);
    if (!outerBox(lower).intersects(up)) {
        return 0;
    }
    return up.intersects(WinInterior(lower)) ? 2 : 1;
}

// ----- The window list ----------------------------------------------------------------------

int WinIsValid(const Window* w) {
    if (!w) {
        return 0;
    }
    for (const Window* q = firstWindow; q; q = q->next) {
        if (q == w) {
            return 1;
        }
    }
    return 0;
}

static bool checkHandle(const Window* w) {
    if (WinIsValid(w)) {
        return true;
    }
    LibSetError(ERR_BAD_WINDOW);
    return false;
}

// The copy belongs to the caller, who frees it with delete[]. Returns null when memory runs out; s
// itself must not be null.
char* WinCopyString(const char* s) {
    size_t n = std::strlen(s) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy) {
        std::memcpy(copy, s, n);
    }
    return copy;
}

// Also accepts a half-built window, since deleting null does nothing. It does not unlink w, so a
// listed window must be taken out of the list first.
void WinRelease(Window* w) {
    if (winReleaseInputsHook && (w->fields || w->hotRegions || w->controls)) {
        winReleaseInputsHook(w);
    }
    if (w->frame) {
        // The titles are separate allocations reachable only through the frame, so they go before
        // it.
        for (const char* t : w->frame->title) {
            delete[] t;
        }
    }
    delete w->frame;
    delete w->view;
    delete[] w->content;
    delete[] w->saveUnder;
    delete w;
}

void FrameFromSettings(Frame& f) {
    f = Frame{};
    f.style = LibSettings[SET_FRAME_STYLE];
    f.frameAttr = static_cast<uint8_t>(LibSettings[SET_FRAME_ATTR]);
    // The order is that of the title slots: 0 bottom, 1 top, 2 left, 3 right.
    const int attrSetting[4] = {SET_BOTTOM_TITLE_ATTR, SET_TOP_TITLE_ATTR, SET_LEFT_TITLE_ATTR,
                                SET_RIGHT_TITLE_ATTR};
    for (int slot = 0; slot < 4; ++slot) {
        f.titleAttr[slot] = static_cast<uint8_t>(LibSettings[attrSetting[slot]]);
        // Each alignment setting directly follows its attribute setting, hence the + 1.
        f.titleAlign[slot] = static_cast<uint8_t>(LibSettings[attrSetting[slot] + 1]);
    }
    f.shadowSides = static_cast<uint8_t>(LibSettings[SET_SHADOW_SIDES]);
    f.shadowAttr = static_cast<uint8_t>(LibSettings[SET_SHADOW_ATTR]);
    f.shadowMask = 0xFF;
}

// Cover levels of every window from the bottom up to, but not including, `end`.
static void recomputeCoverLevels(const Window* end) {
    for (Window* q = firstWindow; q && q != end; q = q->next) {
        // Starting from 0 lets a level fall when a covering window has gone, and leaves hidden
        // windows at 0.
        q->view->coverLevel = 0;
        if (!q->view->visible) {
            continue;
        }
        for (Window* s = q->next; s; s = s->next) {
            if (s->view->visible) {
                q->view->coverLevel =
                    std::max<uint8_t>(q->view->coverLevel, uint8_t(WinOverlap(q, s)));
            }
        }
    }
}

static void showCore(Window* w) {
    WindowView& v = *w->view;
    if (v.visible) {
        return;
    }
    v.visible = true;
    // Nothing lies above the last window, so showing it can only raise the levels below it, and
    // one pass is enough. Anywhere else, w may itself be covered and the levels are worked out
    // again.
    if (w == lastWindow) {
        for (Window* p = firstWindow; p != w; p = p->next) {
            p->view->coverLevel = std::max<uint8_t>(p->view->coverLevel, uint8_t(WinOverlap(p, w)));
        }
        v.coverLevel = 0;
    } else {
        recomputeCoverLevels(w->next);
    }
    // A partly covered window can't simply be painted over what is on the display, so the whole
    // screen is refreshed.
    if (v.coverLevel != 0) {
        ScrRefresh();
    } else {
        uint32_t n = uint32_t(screenCols) * screenRows;
        // The uncovered window is composed on a copy of the display and copied back in one move,
        // so the display never shows it half drawn. The destination is the first argument.
        moveCellsHook(screenBuffer, videoMem, n);
        WinBlit(w, screenBuffer);
        if (v.hasFrame) {
            FrameDraw(screenBuffer, w);
        }
        if (v.hasShadow) {
            ShadowDraw(screenBuffer, w);
        }
        moveCellsHook(videoMem, screenBuffer, n);
    }
    CursorUpdate();
}

static void hideCore(Window* w) {
    if (w->view->visible) {
        // Cleared before the refresh, so the redraw already finds the window hidden.
        w->view->visible = false;
        ScrRefresh();
    }
    recomputeCoverLevels(w->next);
    CursorUpdate();
}

// Gives w its own copy of frame and of its titles; false when memory runs out (what was
// copied stays with w for WinRelease).
static bool copyFrame(Window* w, const Frame& frame) {
    // This copies the title pointers as well, which still belong to the caller. They are all
    // cleared before the first string is copied; otherwise a failure halfway would make WinRelease
    // delete the caller's strings.
    w->frame = new (std::nothrow) Frame(frame);
    if (!w->frame) {
        return false;
    }
    for (const char*& t : w->frame->title) {
        t = nullptr;
    }
    for (int slot = 0; slot < 4; ++slot) {
        if (frame.title[slot] && !(w->frame->title[slot] = WinCopyString(frame.title[slot]))) {
            return false;
        }
    }
    return true;
}

// Opens the library on demand, checks position and size, allocates the parts and links the window
// in last. Returns null on failure. The frame and its titles are copied, so the caller may discard
// them afterwards.
Window* WinCreate(int left, int top, int width, int height, int contentWidth, int contentHeight,
                  const Frame* frame, uint8_t fillAttr, int keepCursor, int show) {
    if (!libIsOpen && LibOpen() != 0) {
        return nullptr;
    }
    // A failure that leaves no window must not leave the screen taken over: the library
    // closes again and the caller's screen comes back.
    auto fail = [](uint16_t code, Window* partial) -> Window* {
        LibSetError(code);
        if (partial) {
            WinRelease(partial);
        }
        if (!firstWindow) {
            LibClose();
        }
        return nullptr;
    };
    if (!WinFits(frame, left, top, width, height)) {
        return fail(ERR_DOES_NOT_FIT, nullptr);
    }
    // The view stores sizes in 16 bits, so larger values are refused before the casts below can
    // cut them.
    if (width < 1 || height < 1 || contentWidth < 1 || contentHeight < 1 || width > 0xFFFF ||
        height > 0xFFFF || contentWidth > 0xFFFF || contentHeight > 0xFFFF) {
        return fail(ERR_BAD_SIZE, nullptr);
    }
    Window* w = new (std::nothrow) Window{};
    if (!w) {
        return fail(ERR_RECORD_MEMORY, nullptr);
    }
    w->view = new (std::nothrow) WindowView{};
    if (!w->view) {
        return fail(ERR_RECORD_MEMORY, w);
    }
    WindowView& v = *w->view;
    v.left = static_cast<uint8_t>(left);
    v.top = static_cast<uint8_t>(top);
    v.width = static_cast<uint16_t>(width);
    v.height = static_cast<uint16_t>(height);
    v.contentWidth = static_cast<uint16_t>(contentWidth);
    v.contentHeight = static_cast<uint16_t>(contentHeight);
    v.fillAttr = fillAttr;
    v.scrollAtEnd = LibSettings[SET_SCROLL_AT_END] != 0;
    v.cursorStart = startupMode == 7 ? 11 : 6;
    v.cursorEnd = startupMode == 7 ? 12 : 7;
    // Frame and shadow are independent: a record with style FRAME_NONE can exist just to carry a
    // shadow.
    v.hasFrame = frame && frame->style != FRAME_NONE;
    v.hasShadow = frame && frame->shadowSides != 0;
    // Widened before multiplying, because 65535 by 65535 does not fit in a 32-bit int.
    size_t cells = size_t(contentWidth) * size_t(contentHeight);
    w->content = new (std::nothrow) Cell[cells];
    if (!w->content) {
        return fail(ERR_CONTENT_MEMORY, w);
    }
    std::fill(w->content, w->content + cells,
              Cell{static_cast<uint8_t>(LibSettings[SET_CONTENT_FILL_CHAR]), fillAttr});
    if (frame && !copyFrame(w, *frame)) {
        return fail(ERR_RECORD_MEMORY, w);
    }
    // The end of the list is the top of the stack, so a new window starts above the others. Every
    // allocation has succeeded by now, so the list never holds an incomplete window.
    w->prev = lastWindow;
    if (lastWindow) {
        lastWindow->next = w;
    } else {
        firstWindow = w;
    }
    lastWindow = w;
    if (show) {
        showCore(w);
        if (keepCursor == 0) {
            CursorHide();
        }
    }
    return w;
}

Window* WinOpen(int left, int top, int width, int height) {
    currentOp = OP_WIN_OPEN;
    Frame f;
    // Either a frame style or a shadow calls for a Frame record; only when both are off is null
    // passed.
    bool framed =
        !(LibSettings[SET_FRAME_STYLE] == FRAME_NONE && LibSettings[SET_SHADOW_SIDES] == 0);
    if (framed) {
        FrameFromSettings(f);
    }
    // The content gets the same size as the window, so all of it is in view.
    return WinCreate(left, top, width, height, width, height, framed ? &f : nullptr,
                     static_cast<uint8_t>(LibSettings[SET_WINDOW_FILL_ATTR]), 1,
                     LibSettings[SET_SHOW_ON_OPEN]);
}

// Fills the last two handler arguments with 0.
int16_t WinSendNotify(Window* w, uint16_t code, uint16_t phase, int16_t a, int16_t b) {
    return notifyHook ? notifyHook(w, code, phase, a, b, 0, 0) : int16_t{0};
}

int16_t WinNotify(Window* w, uint16_t code, uint16_t phase, int16_t a, int16_t b, int16_t c,
                  int16_t d) {
    if (w && w->view && w->view->eventHandler) {
        return w->view->eventHandler(w, code, phase, a, b, c, d);
    }
    return 0;
}

// The handler is asked twice before anything is torn down. A nonzero answer to phase 1 goes back
// to the caller as the result; a nonzero answer to phase 0 returns 0. In both cases the steps
// below are skipped.
int WinDestroy(Window* w) {
    currentOp = OP_WIN_DESTROY;
    if (!checkHandle(w)) {
        return -1;
    }
    if (int16_t r = WinSendNotify(w, 1, 1)) {
        return r;
    }
    if (WinSendNotify(w, 1, 0)) {
        return 0;
    }
    if (w->parent) {
        // Following the address of each link treats the first child like the others, with no
        // special case for firstChild.
        Window** link = &w->parent->firstChild;
        while (*link && *link != w) {
            link = &(*link)->nextSibling;
        }
        if (*link) {
            *link = w->nextSibling;
        }
    }
    // Must come before unlinking, since hideCore uses w->next. A sole window skips the redraw
    // because LibClose follows below.
    if (w->view->visible && (w->prev || w->next)) {
        hideCore(w);
    }
    // Cleared so that it does not keep pointing at the record about to be freed.
    if (w == cursorWindow) {
        cursorWindow = nullptr;
    }
    (w->prev ? w->prev->next : firstWindow) = w->next;
    (w->next ? w->next->prev : lastWindow) = w->prev;
    WinRelease(w);
    // The library stays open only while there are windows; destroying the last one closes it.
    if (!firstWindow) {
        LibClose();
    }
    return 0;
}

// Code 5 shows and code 4 hides. Phase 1 comes before the change and a nonzero answer cancels it
// with -1; phase 0 comes after it and its answer is ignored. Both are sent even if the window is
// already in the wanted state.
static int showOrHide(Window* w, uint16_t op, uint16_t code) {
    currentOp = op;
    if (!checkHandle(w)) {
        return -1;
    }
    if (WinSendNotify(w, code, 1)) {
        return -1;
    }
    if (code == 5) {
        showCore(w);
    } else {
        hideCore(w);
    }
    WinSendNotify(w, code, 0);
    return 0;
}

int WinShow(Window* w) {
    return showOrHide(w, OP_WIN_SHOW, 5);
}

int WinHide(Window* w) {
    return showOrHide(w, OP_WIN_HIDE, 4);
}

int WinSetTitle(Window* w, const char* title) {
    currentOp = OP_WIN_SET_TITLE;
    if (!checkHandle(w)) {
        return -1;
    }
    if (!w->view->hasFrame) {
        LibSetError(ERR_NO_FRAME);
        return -1;
    }
    // The limit is the interior width: with width 20, a title of 20 characters passes and one of
    // 21 is refused.
    if (!title || std::strlen(title) > w->view->width) {
        LibSetError(ERR_TITLE_TOO_LONG);
        return -1;
    }
    return WinSetEdgeTitle(w, title, EDGE_TOP);
}

// A null title removes the one in that slot. A missing frame or a slot outside 0 to 3 returns -1
// without setting an error.
int WinSetEdgeTitle(Window* w, const char* title, int slot) {
    if (!w->frame || slot < 0 || slot > 3) {
        return -1;
    }
    Frame& f = *w->frame;
    char* copy = nullptr;
    // Copied before the old title is deleted, so running out of memory keeps the old one, and
    // title may even point to it.
    if (title && !(copy = WinCopyString(title))) {
        LibSetError(ERR_RECORD_MEMORY);
        return -1;
    }
    delete[] f.title[slot];
    f.title[slot] = copy;
    if (copy) {
        // A new title takes the attribute and alignment from the current settings, replacing what
        // the slot had.
        const int attrSetting[4] = {SET_BOTTOM_TITLE_ATTR, SET_TOP_TITLE_ATTR, SET_LEFT_TITLE_ATTR,
                                    SET_RIGHT_TITLE_ATTR};
        f.titleAttr[slot] = static_cast<uint8_t>(LibSettings[attrSetting[slot]]);
        f.titleAlign[slot] = static_cast<uint8_t>(LibSettings[attrSetting[slot] + 1]);
    }
    if (w->view->visible) {
        // An uncovered window can have its frame drawn straight onto the display; a covered one
        // would paint over its neighbours. A hidden window draws nothing.
        if (w->view->coverLevel == 0) {
            FrameDraw(videoMem, w);
        } else {
            ScrRefresh();
        }
    }
    return 0;
}

// Returns the previous attribute, or -1 for a bad handle. Cells already in the content keep their
// colours.
int WinSetFillAttr(Window* w, int attr) {
    currentOp = OP_WIN_SET_FILL_ATTR;
    if (!checkHandle(w)) {
        return -1;
    }
    int old = w->view->fillAttr;
    w->view->fillAttr = static_cast<uint8_t>(attr);
    return old;
}

// ----- Hit tests ----------------------------------------------------------------------------

// The kind of a shadow cell of w at (col, row), or -1 when the cell is not in its shadow.
static int shadowKind(const Window* w, int col, int row) {
    if (!w->view->hasShadow) {
        return -1;
    }
    const Frame& f = *w->frame;
    ShadowGeometry g = WinShadowGeometry(w);
    CellRect box = WinFrameBox(w);
    int up = f.shadowSides & 1, leftSide = (f.shadowSides >> 1) & 1;
    auto tint = [&](uint8_t ch, int base) { return ch ? 0 : base + f.shadowAttr; };
    if (col == g.vCol && row == g.hRow) {
        return tint(f.shadowCornerChar, 0x3000);
    }
    if (col == g.vCol && row >= g.vTop && row <= g.vBottom) {
        return tint(f.shadowVChar, 0x1000);
    }
    if (row == g.hRow && col >= g.hLeft && col <= g.hRight) {
        return tint(f.shadowHChar, 0x2000);
    }
    // The two cells of the shadow's box that the one-cell offset leaves untouched.
    if ((col == g.vCol && row == (up ? box.bottom : box.top)) ||
        (row == g.hRow && col == (leftSide ? box.right : box.left))) {
        // For a frame box (9,4) to (30,9) with its shadow below and right, these cells are (31,4)
        // and (9,10).
        return 0x4000;
    }
    return -1;
}

// Walks upward from start and returns the first window whose frame box or solid shadow holds the
// cell, with kind 0. A tinted shadow or gap cell met on the way is only remembered and is
// returned, with its kind, if no solid hit follows. A null start gives null and kind 0.
Window* WinAtCell(int col, int row, Window* start, uint16_t& kind) {
    Window* remembered = nullptr;
    uint16_t rememberedKind = 0;
    for (Window* w = start; w; w = w->next) {
        if (!w->view->visible) {
            continue;
        }
        if (WinFrameBox(w).contains(col, row)) {
            kind = 0;
            return w;
        }
        int k = shadowKind(w, col, row);
        if (k == 0) {
            kind = 0;
            return w;
        }
        // Keeps the lowest such window; later ones don't replace it.
        if (k > 0 && !remembered) {
            remembered = w;
            rememberedKind = static_cast<uint16_t>(k);
        }
    }
    kind = remembered ? rememberedKind : 0;
    return remembered;
}

Window* WinAtPoint(int col, int row) {
    Window* hit = nullptr;
    uint16_t hitKind = 0;
    // WinAtCell finds the lowest match, so the search restarts above each hit until none is left
    // and the last hit is the topmost. If A's frame lies under B's tinted shadow, the calls return
    // A, B and null, and B remains.
    for (Window* from = firstWindow;;) {
        uint16_t kind = 0;
        Window* w = WinAtCell(col, row, from, kind);
        if (!w) {
            break;
        }
        hit = w;
        hitKind = kind;
        from = w->next;
    }
    return hit && hitKind != 0x4000 ? hit : nullptr;
}

// Looks one level down only: a child of a child gives 0, and so does a null argument.
int WinIsSelfOrChild(const Window* w, const Window* other) {
    if (!w || !other) {
        return 0;
    }
    if (w == other) {
        return 1;
    }
    for (const Window* c = w->firstChild; c; c = c->nextSibling) {
        if (c == other) {
            return 1;
        }
    }
    return 0;
}
