#pragma once
// The terminal backend (private to the window library): the platform services on a real
// terminal through ncursesw.
//
// Display memory is an in-memory cell array the size of the terminal; at the end of each
// display access the cells that changed since the last one are drawn (code page 437
// glyphs, through the terminal's line-drawing set or as ASCII where the locale's character
// set lacks them; PC colours mapped to the terminal's) and shown. acquire enters the
// alternate screen and puts the terminal in raw mode; release, and any signal in between
// that ends the process, gives the terminal back as it was, the cursor where it was.
//
// The screen side (this file's acquire, release, video and display services) lives in
// terminal_platform.cpp; keyboard and mouse live in terminal_platform_input.cpp, which
// reaches ncurses through `screen` and keeps the emulated driver in `mouse`.

#include "winlib/mouse_emulation.h"
#include "winlib/platform.h"

#include <cstdint>
#include <string>
#include <vector>

struct screen; // ncurses SCREEN

class TerminalPlatform : public Platform {
  public:
    TerminalPlatform() = default;
    ~TerminalPlatform() override;
    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;

    // --- screen side (terminal_platform.cpp) ---------------------------------------------
    bool acquire(std::string& why) override;
    void release() override;
    void readVideoMode(uint8_t& mode, uint8_t& cols) override;
    bool setVideoMode(uint8_t mode) override;
    uint8_t biosRowsByte() override;
    void setCursorShape(uint8_t start, uint8_t end) override;
    void setCursorPos(uint8_t col, uint8_t row) override;
    void readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) override;
    void setBlink(bool blinking) override;
    Cell* displayMemory() override { return open_ ? cells_.data() : nullptr; }
    uint16_t displayCols() override { return open_ ? cols_ : 0; }
    uint16_t displayRows() override { return open_ ? rows_ : 0; }
    void displayChanged(uint32_t first, uint32_t count) override;
    void systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second, uint8_t& hundredths) override;

    // --- input side (terminal_platform_input.cpp) ----------------------------------------
    bool consoleRead(uint8_t& ch) override;
    void waitForInput() override;
    bool mouseReset(uint16_t& buttons) override;
    void mouseShow() override;
    void mouseHide() override;
    uint16_t mouseState(int16_t& x, int16_t& y) override;
    void mouseSetPos(int16_t x, int16_t y) override;
    uint16_t mousePressInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) override;
    uint16_t mouseReleaseInfo(uint16_t button, uint16_t& count, int16_t& x, int16_t& y) override;
    // Called by acquire once ncurses runs (keypad, mouse reports, key tables) and by release
    // before ncurses ends; the input side turns on and off what it needs there.
    void inputOpen();
    void inputClose();

    // Adds bytes that the fatal-signal handler writes to the terminal before it restores
    // the modes (for example the sequence that stops mouse reports). Only between acquire
    // and release; the total is limited to a few hundred bytes.
    void addRestoreSequence(const char* bytes);

    // Called by the input side when the terminal's size has changed: clears the terminal and
    // draws the whole display again once the terminal shows at least 80 x 25 of it (nothing
    // while it is smaller).
    void screenResized();

    // Sends a terminal string (a terminfo capability or a mode sequence) through standard
    // output at once, after what stdout holds; a null string sends nothing. Never fails.
    static void sendNow(const char* s);

    // --- shared state ----------------------------------------------------------------------
    // The ncurses screen while the platform is acquired, else null.
    struct screen* screen = nullptr;
    // The emulated mouse driver the terminal's mouse reports drive.
    EmulatedMouse mouse;
    // The terminal fd ncurses reads keys from (standard input) while acquired, else -1.
    int inputFd = -1;

  private:
    void drawCell(int col, int row);
    short colourPair(uint8_t attr, unsigned& extraAttrs);
    void placeCursor();
    void writeCursorStyle(uint8_t start, uint8_t end);
    // Fills glyphs_ for the character set of the locale and the terminal's line drawing.
    void chooseGlyphs();

    // The least terminal the display is drawn on after a resize (or the display's own size).
    static constexpr int kLeastCols = 80, kLeastRows = 25;
    // How each code page code is drawn: its Unicode glyph where the locale's character set
    // has it, else the terminal's line-drawing character (attrs A_ALTCHARSET) or an ASCII
    // stand-in.
    struct Glyph {
        wchar_t ch = ' ';
        unsigned attrs = 0;
    };
    Glyph glyphs_[256];
    bool tooSmall_ = false; // resized below kLeastCols x kLeastRows: nothing is drawn

    bool open_ = false;
    uint16_t cols_ = 0, rows_ = 0;
    std::vector<Cell> cells_; // display memory
    std::vector<Cell> shown_; // what the terminal shows now
    bool allDirty_ = true;
    uint8_t mode_ = 3;
    uint8_t curCol_ = 0, curRow_ = 0, curStart_ = 6, curEnd_ = 7;
    bool blinking_ = true;
    int colours_ = 0; // colours the terminal has (0: none)
    bool extendedPairs_ = false;
    std::vector<int> pairOf_; // colour pair of each (fg, bg) combination, 0 = not made yet
    int nextPair_ = 1;
    bool cursorStyles_ = false; // the terminal knows the cursor-style sequence
    std::string savedLocale_;   // LC_CTYPE before acquire
};

// The terminal backend the library uses unless a test selects another platform.
TerminalPlatform& terminalPlatform();
