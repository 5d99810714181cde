#pragma once
// The virtual backend for tests: display memory a test reads cell by cell, a start-up
// screen the test chooses, a script of keys and mouse actions played in order, and a clock
// the test sets. Nothing here touches a terminal.
//
// The script is one queue. Console reads take key bytes from its front (an extended key is
// two reads: 0, then the scan code); a mouse action at the front makes console reads answer
// "no key" until a mouse query applies it. Every mouse query first applies all mouse actions
// at the front, up to the next key, as a real driver would have seen them meanwhile.

#include "winlib/mouse_emulation.h"
#include "winlib/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class VirtualPlatform : public Platform {
  public:
    // A display of cols x rows cells (cols at most 255), filled with blanks on 07h.
    explicit VirtualPlatform(uint16_t cols = 80, uint16_t rows = 25);

    // --- What the test sets up ------------------------------------------------------------
    // The screen the library finds when it opens: `rows` lines of text (code page 437 bytes
    // or UTF-8 glyphs of code page 437, see fromGlyphs) on attribute `attr`; missing cells
    // are blanks.
    void setScreenText(const std::vector<std::string>& lines, uint8_t attr = 0x07);
    // Sets one display cell.
    void setCell(int col, int row, Cell c);
    // The start-up video mode and BIOS rows byte the library will read.
    void setVideoModeValue(uint8_t mode) { mode_ = mode; }
    void setBiosRowsByte(uint8_t b) { biosRows_ = b; }
    // The start-up cursor.
    void setCursor(uint8_t col, uint8_t row, uint8_t start, uint8_t end);
    // Makes acquire fail with `why` (empty: succeed again).
    void failAcquire(const std::string& why) { acquireFailure_ = why; }

    // Script: a key code (a character 1..255, or a scan code in the high byte).
    void pushKey(uint16_t key);
    void pushKeys(const std::vector<uint16_t>& keys);
    // Script: every byte of a string as a character key.
    void pushText(const std::string& text);
    // Script: mouse actions at cells; button bits 1 left, 2 right, 4 middle.
    void pushPress(uint16_t buttonBit, int col, int row);
    void pushRelease(uint16_t buttonBit, int col, int row);
    void pushMove(int col, int row);
    // Script: press and release at one cell.
    void pushClick(uint16_t buttonBit, int col, int row);
    // True when the script has been played to its end.
    bool scriptDone() const { return script_.empty() && !secondByte_; }
    // Called when a console read finds the script empty, so a test can end a waiting loop
    // (for example by pushing Esc). Without one, a loop that waits on an empty script is
    // stopped with a message after a million reads instead of hanging the test run.
    void onScriptEnd(std::function<void()> f) { onEnd_ = std::move(f); }
    // Called at each idle wait of a waiting loop (which never sleeps here), so a test can
    // script the input that "arrives" while the program would sleep.
    void onWait(std::function<void()> f) { onWait_ = std::move(f); }
    // Idle waits so far.
    int waits() const { return waits_; }
    // The mouse driver (present with 3 buttons unless changed).
    EmulatedMouse& mouse() { return mouse_; }

    // Clock: the time of day, and a step added after every reading.
    void setTime(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths);
    void advanceTime(uint32_t hundredths);
    void setTimeStep(uint32_t hundredths) { timeStep_ = hundredths; }

    // --- What the test reads back -------------------------------------------------------
    Cell cell(int col, int row) const;
    // One display row as UTF-8 (code page 437 glyphs), or several rows joined by newlines.
    std::string rowText(int row) const;
    std::string text(int col, int row, int width, int height) const;
    std::string screenText() const { return text(0, 0, cols_, rows_); }
    // The attributes of a rectangle as two hex digits per cell, rows joined by newlines.
    std::string attrText(int col, int row, int width, int height) const;
    bool acquired() const { return acquired_; }
    int acquireCount() const { return acquireCount_; }
    int releaseCount() const { return releaseCount_; }
    // Calls of displayChanged (the ends of display accesses).
    int displayChanges() const { return changes_; }
    // Video modes set by the library, in order.
    const std::vector<uint8_t>& modesSet() const { return modesSet_; }
    // The hardware cursor as the library left it.
    uint8_t cursorCol() const { return curCol_; }
    uint8_t cursorRow() const { return curRow_; }
    uint8_t cursorStart() const { return curStart_; }
    uint8_t cursorEnd() const { return curEnd_; }
    bool cursorHidden() const { return (curStart_ & 0x20) != 0; }
    // The last setBlink call: -1 none, 0 bright backgrounds, 1 blinking.
    int blinkSetting() const { return blink_; }

    // Turns UTF-8 text made of code page 437 glyphs into code page 437 bytes (a character
    // that is not a glyph becomes '?').
    static std::string fromGlyphs(const std::string& utf8);

    // --- Platform -----------------------------------------------------------------------
    bool acquire(std::string& why) override;
    void release() override;
    void readVideoMode(uint8_t& mode, uint8_t& cols) override;
    bool setVideoMode(uint8_t mode) override;
    uint8_t biosRowsByte() override { return biosRows_; }
    void setCursorShape(uint8_t start, uint8_t end) override;
    void setCursorPos(uint8_t col, uint8_t row) override;
    void readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) override;
    void setBlink(bool blinking) override { blink_ = blinking ? 1 : 0; }
    Cell* displayMemory() override { return cells_.data(); }
    uint16_t displayCols() override { return cols_; }
    uint16_t displayRows() override { return rows_; }
    void displayChanged(uint32_t /*first*/, uint32_t /*count*/) override { ++changes_; }
    bool consoleRead(uint8_t& ch) override;
    void waitForInput() override;
    void systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) override;
    bool mouseReset(uint16_t& buttons) override;
    void mouseShow() override { mouse_.show(); }
    void mouseHide() override { mouse_.hide(); }
    uint16_t mouseState(int16_t& x, int16_t& y) override;
    void mouseSetPos(int16_t x, int16_t y) override { mouse_.setPos(x, y); }
    uint16_t mousePressInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) override;
    uint16_t mouseReleaseInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) override;

  private:
    struct Step {
        enum Kind { Key, Press, Release, Move } kind;
        uint16_t value; // key code, or button bit
        int col, row;
    };
    void applyMouseSteps();

    uint16_t cols_, rows_;
    std::vector<Cell> cells_;
    uint8_t mode_ = 3;
    uint8_t biosRows_;
    uint8_t curCol_ = 0, curRow_ = 0, curStart_ = 6, curEnd_ = 7;
    int blink_ = -1;
    std::string acquireFailure_;
    bool acquired_ = false;
    int acquireCount_ = 0, releaseCount_ = 0, changes_ = 0;
    std::vector<uint8_t> modesSet_;
    std::deque<Step> script_;
    bool secondByte_ = false; // the scan code of an extended key is due
    uint8_t pendingScan_ = 0;
    long emptyReads_ = 0;
    std::function<void()> onEnd_;
    std::function<void()> onWait_;
    int waits_ = 0;
    EmulatedMouse mouse_;
    uint32_t time_ = 0; // hundredths since midnight
    uint32_t timeStep_ = 0;
};
