#pragma once
// Pieces the screen-side sources of the window library share among themselves.

#include "winlib/winlib.h"

// Hides the mouse pointer once around a drawing operation of many cells, instead of once
// per cell: while it lives, the cell mover leaves the pointer alone. Does nothing unless
// `active` and the pointer is shown.
class MouseBatch {
  public:
    explicit MouseBatch(bool active);
    ~MouseBatch();
    MouseBatch(const MouseBatch&) = delete;
    MouseBatch& operator=(const MouseBatch&) = delete;

  private:
    bool on_ = false;
    uint16_t savedGuard_ = 0;
};

// The frame box of a window: its interior grown by one cell on each side when it has a
// frame. Inclusive screen coordinates.
struct CellRect {
    int left, top, right, bottom;
    bool contains(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    bool intersects(const CellRect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};
CellRect WinInterior(const Window* w);
CellRect WinFrameBox(const Window* w);

// Where a window's drop shadow lies: the vertical strip (column vCol, rows vTop..vBottom),
// the horizontal strip (row hRow, columns hLeft..hRight) and the corner (vCol, hRow).
struct ShadowGeometry {
    int vCol, vTop, vBottom;
    int hRow, hLeft, hRight;
};
ShadowGeometry WinShadowGeometry(const Window* w);

// Calls the notification dispatcher (notifyHook) for a window.
int16_t WinSendNotify(Window* w, uint16_t code, uint16_t phase, int16_t a = 0, int16_t b = 0);

// Releases a window's records (and its attached input objects) without notifications or
// redrawing; the caller has unlinked it.
void WinRelease(Window* w);

// Copies a string into a new array; null when out of memory.
char* WinCopyString(const char* s);
