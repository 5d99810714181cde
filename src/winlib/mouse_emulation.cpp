/*
 * Keeps a pointer position, a button mask and press and release tallies in memory and answers the
 * driver calls from them. The feeding calls give cells, which place turns into pixels before
 * anything is recorded. The reading side returns pixels and the button mask, and asking for press
 * or release information also restarts that button's count.
 */
#include "winlib/mouse_emulation.h"

#include <algorithm>

// The count holds at 0xFFFF instead of wrapping to 0, while the position still follows the latest
// event.
void EmulatedMouse::Tally::note(int16_t atX, int16_t atY) {
    if (count < 0xFFFF) {
        ++count;
    }
    x = atX;
    y = atY;
}

// The position is kept, so a second call with no event between gives count 0 and the same place.
void EmulatedMouse::Tally::take(uint16_t& outCount, int16_t& outX, int16_t& outY) {
    outCount = count;
    outX = x;
    outY = y;
    count = 0;
}

// The floor of 1 keeps place from dividing by zero.
void EmulatedMouse::setCellSize(int16_t width, int16_t height) {
    cellW_ = std::max<int16_t>(width, 1);
    cellH_ = std::max<int16_t>(height, 1);
}

void EmulatedMouse::setPresent(bool present, uint16_t buttons) {
    present_ = present;
    buttonCount_ = buttons;
}

int EmulatedMouse::indexOf(uint16_t buttonBit) {
    switch (buttonBit) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return -1;
    }
}

void EmulatedMouse::place(int col, int row) {
    // Positions stay on the 16-bit pixel grid the driver reports.
    col = std::clamp(col, 0, 0x7FFF / cellW_);
    row = std::clamp(row, 0, 0x7FFF / cellH_);
    // With 8-pixel cells the column limit is 32767 / 8 = 4095, so the largest position is 32760
    // and the cast loses nothing.
    x_ = static_cast<int16_t>(col * cellW_);
    y_ = static_cast<int16_t>(row * cellH_);
}

void EmulatedMouse::press(uint16_t buttonBit, int col, int row) {
    place(col, row);
    int i = indexOf(buttonBit);
    // An unknown bit has moved the pointer by now but leaves the mask and tallies alone.
    if (i < 0) {
        return;
    }
    status_ = static_cast<uint16_t>(status_ | buttonBit);
    log_[i].presses.note(x_, y_);
}

void EmulatedMouse::release(uint16_t buttonBit, int col, int row) {
    place(col, row);
    int i = indexOf(buttonBit);
    if (i < 0) {
        return;
    }
    status_ = static_cast<uint16_t>(status_ & ~buttonBit);
    log_[i].releases.note(x_, y_);
}

void EmulatedMouse::moveTo(int col, int row) {
    place(col, row);
}

// The position and the held buttons survive a reset.
bool EmulatedMouse::reset(uint16_t& buttons) {
    showCount_ = -1;
    for (ButtonLog& b : log_) {
        b = ButtonLog{};
    }
    buttons = present_ ? buttonCount_ : 0;
    return present_;
}

void EmulatedMouse::show() {
    if (showCount_ < 0) {
        ++showCount_;
    }
}

// Hides add up without a floor while show stops at 0, so two hides take two shows to undo.
void EmulatedMouse::hide() {
    --showCount_;
}

uint16_t EmulatedMouse::state(int16_t& x, int16_t& y) const {
    x = x_;
    y = y_;
    return status_;
}

void EmulatedMouse::setPos(int16_t x, int16_t y) {
    x_ = x;
    y_ = y;
}

uint16_t EmulatedMouse::pressInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) {
    log_[button < 3 ? button : 2].presses.take(count, x, y);
    return status_;
}

uint16_t EmulatedMouse::releaseInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) {
    log_[button < 3 ? button : 2].releases.take(count, x, y);
    return status_;
}
