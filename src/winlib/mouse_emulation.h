#pragma once
// An emulated INT 33h mouse driver: the state both platform backends keep for the mouse
// services. Terminal mouse reports (or a test's script) feed it presses, releases and
// moves at character cells; the library reads it back through the driver functions.

#include <cstdint>

class EmulatedMouse {
  public:
    // Pixels per character cell (8 x 8 on an 80 x 25 screen of 640 x 200 pixels).
    void setCellSize(int16_t width, int16_t height);
    // Whether a driver answers the reset, and with how many buttons.
    void setPresent(bool present, uint16_t buttons = 3);

    // Feeding: a button (bit 1 left, 2 right, 4 middle) pressed or released at a cell, or
    // the pointer moved to a cell. The pointer moves to the cell in every case.
    void press(uint16_t buttonBit, int col, int row);
    void release(uint16_t buttonBit, int col, int row);
    void moveTo(int col, int row);

    // Driver functions 0 to 6 (see Platform).
    bool reset(uint16_t& buttons);
    void show();
    void hide();
    uint16_t state(int16_t& x, int16_t& y) const;
    void setPos(int16_t x, int16_t y);
    uint16_t pressInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y);
    uint16_t releaseInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y);

    // The driver's own show/hide count: the pointer is shown while it is 0.
    int showCount() const { return showCount_; }

  private:
    // The presses (or releases) of one button since the driver last reported them: how many
    // (held at 0xFFFF) and where the last one was.
    struct Tally {
        uint16_t count = 0;
        int16_t x = 0, y = 0;
        // Counts one at (x, y).
        void note(int16_t atX, int16_t atY);
        // Hands out the count and the last position, and starts counting again.
        void take(uint16_t& outCount, int16_t& outX, int16_t& outY);
    };
    struct ButtonLog {
        Tally presses, releases;
    };
    static int indexOf(uint16_t buttonBit);
    void place(int col, int row);

    bool present_ = true;
    uint16_t buttonCount_ = 3;
    int16_t cellW_ = 8, cellH_ = 8;
    int showCount_ = -1;
    uint16_t status_ = 0;
    int16_t x_ = 0, y_ = 0;
    ButtonLog log_[3];
};
