#pragma once
// The services the window library takes from the machine: the video BIOS and text display
// memory, DOS direct console input and the clock, and the mouse driver. The library reaches
// them only through the active Platform, so the same code runs on a real terminal and on the
// virtual backend that tests read and script.
//
// Every function has a do-nothing default, so a backend overrides only what it provides. The
// defaults describe a machine without a screen, keyboard or mouse.

#include "winlib/cell.h"

#include <cstdint>
#include <string>

class Platform {
  public:
    virtual ~Platform() = default;

    // --- Taking over and giving back the screen ------------------------------------------
    // Takes over the display before the library reads its start-up state. False (with a
    // one-line reason in `why`) when there is nothing to draw on; nothing is changed then.
    virtual bool acquire(std::string& why) {
        why = "no screen";
        return false;
    }
    // Gives the display back as acquire found it (modes, cursor, the user's screen).
    virtual void release() {}

    // --- Video BIOS -------------------------------------------------------------------
    // Current video mode (INT 10h AH=0Fh): mode number in `mode`, text columns in `cols`.
    virtual void readVideoMode(uint8_t& mode, uint8_t& cols) {
        mode = 3;
        cols = 80;
    }
    // Sets a video mode (INT 10h AH=00h); the display is cleared. False when the mode
    // cannot be shown.
    virtual bool setVideoMode(uint8_t /*mode*/) { return false; }
    // The BIOS data area byte 0040:0084: number of text rows minus one.
    virtual uint8_t biosRowsByte() { return 24; }
    // Cursor shape (INT 10h AH=01h); bit 5 (20h) of `start` hides the cursor.
    virtual void setCursorShape(uint8_t /*start*/, uint8_t /*end*/) {}
    // Cursor position on page 0 (INT 10h AH=02h).
    virtual void setCursorPos(uint8_t /*col*/, uint8_t /*row*/) {}
    // Cursor position and shape on page 0 (INT 10h AH=03h).
    virtual void readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) {
        col = row = 0;
        start = 6;
        end = 7;
    }
    // Attribute bit 7 (INT 10h AX=1003h): true blinking, false bright backgrounds.
    virtual void setBlink(bool /*blinking*/) {}

    // --- Text display memory ------------------------------------------------------------
    // The visible screen: `displayCols()` cells per row, `displayRows()` rows, row-major.
    // Valid between acquire and release; null without a display.
    virtual Cell* displayMemory() { return nullptr; }
    virtual uint16_t displayCols() { return 0; }
    virtual uint16_t displayRows() { return 0; }
    // A transfer wrote `count` cells of display memory from cell `first` on (the end of a
    // display access): the backend brings the cells that changed onto the real screen.
    virtual void displayChanged(uint32_t /*first*/, uint32_t /*count*/) {}

    // --- DOS services ------------------------------------------------------------------
    // Direct console input without waiting (INT 21h AH=06h DL=FFh): true with the next
    // byte in `ch`, false when no key is waiting. An extended key is two reads: 0, then its
    // scan code. Never blocks for long (the terminal waits at most about 20 ms).
    virtual bool consoleRead(uint8_t& /*ch*/) { return false; }
    // Sleeps until input may have come: called by the waiting loops once a round of polls
    // found nothing, so an idle program does not wake every few milliseconds. Returns at once
    // when input was taken in since the last call (a round may have left it unreported),
    // otherwise when the terminal has bytes, a signal arrives or about half a second has
    // passed. The default returns at once (a backend that cannot wait, like the virtual one,
    // keeps its loops as they were).
    virtual void waitForInput() {}
    // System time (INT 21h AH=2Ch).
    virtual void systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) {
        hour = minute = second = hundredths = 0;
    }

    // --- Mouse driver (INT 33h); positions in virtual pixels, 8 x 8 per cell of an
    // 80-column screen -------------------------------------------------------------------
    // Function 0: true when a driver is present, with its number of buttons; the pointer is
    // hidden afterwards and the press and release counts are cleared.
    virtual bool mouseReset(uint16_t& buttons) {
        buttons = 0;
        return false;
    }
    // Functions 1 and 2: show and hide the pointer (the driver counts them).
    virtual void mouseShow() {}
    virtual void mouseHide() {}
    // Function 3: button status (bit 0 left, bit 1 right, bit 2 middle) and position.
    virtual uint16_t mouseState(int16_t& x, int16_t& y) {
        x = y = 0;
        return 0;
    }
    // Function 4: moves the pointer.
    virtual void mouseSetPos(int16_t /*x*/, int16_t /*y*/) {}
    // Functions 5 and 6: for button 0 (left), 1 (right) or 2 (middle), the button status,
    // the number of presses (releases) since the last call, which clears it, and the
    // position of the last one.
    virtual uint16_t mousePressInfo(uint16_t /*button*/, uint16_t& count, int16_t& x, int16_t& y) {
        count = 0;
        x = y = 0;
        return 0;
    }
    virtual uint16_t mouseReleaseInfo(uint16_t /*button*/, uint16_t& count, int16_t& x,
                                      int16_t& y) {
        count = 0;
        x = y = 0;
        return 0;
    }
};

// The platform the library uses now: the one set with setPlatform, else the terminal.
Platform& platform();
// Makes `p` the active platform (tests pass a VirtualPlatform); null selects the terminal
// again. Change it only while the library is closed.
void setPlatform(Platform* p);
