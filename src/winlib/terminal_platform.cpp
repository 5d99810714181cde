#include "winlib/terminal_platform.h"

// First version: the terminal is not drawn on yet.

TerminalPlatform::~TerminalPlatform() = default;

TerminalPlatform& terminalPlatform() {
    static TerminalPlatform* p = new TerminalPlatform;
    return *p;
}

bool TerminalPlatform::acquire(std::string& why) {
    why = "the terminal screen is not available";
    return false;
}

void TerminalPlatform::release() {}
void TerminalPlatform::readVideoMode(uint8_t& mode, uint8_t& cols) {
    mode = mode_;
    cols = static_cast<uint8_t>(cols_);
}
bool TerminalPlatform::setVideoMode(uint8_t mode) {
    mode_ = mode;
    return true;
}
uint8_t TerminalPlatform::biosRowsByte() {
    return static_cast<uint8_t>(rows_ ? rows_ - 1 : 24);
}
void TerminalPlatform::setCursorShape(uint8_t start, uint8_t end) {
    curStart_ = start;
    curEnd_ = end;
}
void TerminalPlatform::setCursorPos(uint8_t col, uint8_t row) {
    curCol_ = col;
    curRow_ = row;
}
void TerminalPlatform::readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) {
    col = curCol_;
    row = curRow_;
    start = curStart_;
    end = curEnd_;
}
void TerminalPlatform::setBlink(bool blinking) {
    blinking_ = blinking;
}
void TerminalPlatform::displayChanged(uint32_t, uint32_t) {}
void TerminalPlatform::systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second,
                                  uint8_t& hundredths) {
    hour = minute = second = hundredths = 0;
}
void TerminalPlatform::addRestoreSequence(const char*) {}
void TerminalPlatform::drawCell(int, int) {}
short TerminalPlatform::colourPair(uint8_t, unsigned&) {
    return 0;
}
void TerminalPlatform::placeCursor() {}
void TerminalPlatform::writeCursorStyle(uint8_t, uint8_t) {}
