#include "winlib/terminal_platform.h"

// Keyboard and mouse on the terminal. This first version reads no key and has no mouse.

void TerminalPlatform::inputOpen() {}

void TerminalPlatform::inputClose() {}

bool TerminalPlatform::consoleRead(uint8_t& /*ch*/) {
    return false;
}

bool TerminalPlatform::mouseReset(uint16_t& buttons) {
    buttons = 0;
    return false;
}

void TerminalPlatform::mouseShow() {}

void TerminalPlatform::mouseHide() {}

uint16_t TerminalPlatform::mouseState(int16_t& x, int16_t& y) {
    return mouse.state(x, y);
}

void TerminalPlatform::mouseSetPos(int16_t x, int16_t y) {
    mouse.setPos(x, y);
}

uint16_t TerminalPlatform::mousePressInfo(uint16_t button, uint16_t& count, int16_t& x,
                                          int16_t& y) {
    return mouse.pressInfo(button, count, x, y);
}

uint16_t TerminalPlatform::mouseReleaseInfo(uint16_t button, uint16_t& count, int16_t& x,
                                            int16_t& y) {
    return mouse.releaseInfo(button, count, x, y);
}
