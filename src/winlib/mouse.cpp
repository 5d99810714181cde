// The mouse driver wrappers (INT 33h functions 0 to 6) and switching mouse support on and off.

#include "winlib/platform.h"
#include "winlib/winlib.h"

#include <algorithm>

bool mouseEventsOn = false;
uint16_t buttonCount = 0;

namespace {

// The driver numbers buttons 0 (left), 1 (right), 2 (middle); any other bit counts as middle.
uint16_t driverButton(uint16_t button) {
    switch (button) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return 2;
    }
}

} // namespace

int MouseReset() {
    uint16_t buttons = 0;
    bool present = platform().mouseReset(buttons);
    mouseCursorLevel = -1;
    return present ? buttons : -1;
}

void MouseShowCursor() {
    platform().mouseShow();
    if (mouseCursorLevel < 0) {
        ++mouseCursorLevel;
    }
}

void MouseHideCursor() {
    platform().mouseHide();
    --mouseCursorLevel;
}

uint16_t MouseGetState(int16_t* x, int16_t* y) {
    int16_t px = 0, py = 0;
    uint16_t status = platform().mouseState(px, py);
    if (x) {
        *x = px;
    }
    if (y) {
        *y = py;
    }
    return status;
}

void MouseMoveTo(int16_t x, int16_t y) {
    platform().mouseSetPos(x, y);
}

namespace {

using ButtonInfo = uint16_t (Platform::*)(uint16_t, uint16_t&, int16_t&, int16_t&);

// Driver functions 5 and 6: the status word, with the count and position where asked.
uint16_t buttonInfo(ButtonInfo info, uint16_t button, uint16_t* count, int16_t* x, int16_t* y) {
    uint16_t n = 0;
    int16_t px = 0, py = 0;
    uint16_t status = (platform().*info)(driverButton(button), n, px, py);
    if (count) {
        *count = n;
    }
    if (x) {
        *x = px;
    }
    if (y) {
        *y = py;
    }
    return status;
}

} // namespace

uint16_t MousePressInfo(uint16_t button, uint16_t* count, int16_t* x, int16_t* y) {
    return buttonInfo(&Platform::mousePressInfo, button, count, x, y);
}

uint16_t MouseReleaseInfo(uint16_t button, uint16_t* count, int16_t* x, int16_t* y) {
    return buttonInfo(&Platform::mouseReleaseInfo, button, count, x, y);
}

int MouseStart() {
    int buttons = MouseReset();
    if (buttons < 0) {
        return -1;
    }
    buttonCount = static_cast<uint16_t>(buttons);
    mouseEventsOn = true;
    // The text screens are 640 x 200 pixels, so a cell is 8 pixels high whatever the rows.
    cellHeight = 8;
    cellWidth = static_cast<uint16_t>(screenCols == 0 ? 8 : std::max(640 / screenCols, 1));
    hookGetEvent = EventWait;
    hookUngetEvent = EventUnget;
    hookDispatch = HotDispatch;
    mouseGuard = 1;
    MouseShowCursor();

    int16_t x = 0, y = 0;
    lastEvent.buttons = MouseGetState(&x, &y);
    lastEvent.x = x;
    lastEvent.y = y;
    lastEvent.window = nullptr;
    lastEvent.col = -1;
    lastEvent.row = -1;
    return 0;
}

void MouseStop() {
    MouseReset();
    mouseEventsOn = false;
    mouseGuard = 0;
}
