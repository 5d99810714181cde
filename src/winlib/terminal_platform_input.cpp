// Keyboard and mouse on the terminal: DOS direct console input (keys without echo, extended
// keys as a 0 followed by the scan code) and an emulated INT 33h driver fed by the
// terminal's mouse reports.
//
// Input is taken in from ncurses whenever the console or the mouse is asked: keys are decoded
// into DOS key codes and kept for the console reads, mouse reports go straight into the
// emulated driver, so a loop that only polls the mouse still sees releases.

#include "winlib/cp437.h"
#include "winlib/key_decoder.h"
#include "winlib/terminal_platform.h"
#include "winlib/winlib.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>

#include <cstring>
#include <deque>

namespace {

// The longest a console read (or a mouse query while a button is held) waits for the
// terminal before answering "nothing", so waiting loops do not spin.
constexpr int INPUT_WAIT_MS = 20;
// The longest an idle wait sleeps without input. Input wakes it at once; the limit only
// bounds the delay of anything that comes in without bytes on the terminal (a resize signal
// that arrives just before the wait starts).
constexpr int IDLE_WAIT_MS = 500;
// How long ncurses waits after ESC for the rest of a key sequence.
constexpr int ESCAPE_DELAY_MS = 25;
// ncurses turns on the report-every-motion mode for REPORT_MOUSE_POSITION; the driver wants
// motion only while a button is held (button-event mode), and it is turned off at close.
constexpr const char* BUTTON_MOTION_ON = "\033[?1003l\033[?1002h";
constexpr const char* BUTTON_MOTION_OFF = "\033[?1002l";

KeyDecoder decoder;
std::deque<uint8_t> consoleBytes; // DOS console bytes not read yet
bool mouseReports = false;        // the terminal sends mouse reports
bool inputSinceWait = false;      // something was taken in since the last idle wait
// The terminal hung up (closed while SIGHUP is ignored): its reads end at once with nothing
// for ever, so every console read answers Esc from then on, which ends any screen as Cancel
// does, instead of the waiting loops spinning.
bool inputEnded = false;
constexpr uint8_t ESC_BYTE = 27;

// DOS key codes of the terminal library's key numbers that are the same on every terminal.
struct KeyMapping {
    int termKey;
    uint16_t dosKey;
};

void mapStandardKeys() {
    const KeyMapping keys[] = {
        {KEY_UP, 0x4800},    {KEY_DOWN, 0x5000},  {KEY_LEFT, 0x4B00},   {KEY_RIGHT, 0x4D00},
        {KEY_HOME, 0x4700},  {KEY_END, 0x4F00},   {KEY_PPAGE, 0x4900},  {KEY_NPAGE, 0x5100},
        {KEY_IC, 0x5200},    {KEY_DC, 0x5300},    {KEY_BTAB, 0x0F00},   {KEY_BACKSPACE, 8},
        {KEY_ENTER, 13},     {KEY_A1, 0x4700},    {KEY_A3, 0x4900},     {KEY_C1, 0x4F00},
        {KEY_C3, 0x5100},    {KEY_SLEFT, 0x4B00}, {KEY_SRIGHT, 0x4D00}, {KEY_SHOME, 0x4700},
        {KEY_SEND, 0x4F00},  {KEY_SDC, 0x5300},   {KEY_SIC, 0x5200},    {KEY_F(11), 0x8500},
        {KEY_F(12), 0x8600},
    };
    for (const KeyMapping& k : keys) {
        decoder.mapTerminalKey(k.termKey, k.dosKey);
    }
    for (int n = 1; n <= 10; ++n) {
        decoder.mapTerminalKey(KEY_F(n), static_cast<uint16_t>((0x3A + n) << 8));
    }
}

// The Ctrl combinations have extended names whose key numbers differ from terminal to
// terminal: ask the terminal description for each.
void mapExtendedKeys() {
    struct Named {
        const char* name;
        uint16_t dosKey;
    };
    const Named names[] = {
        {"kLFT5", 0x7300}, {"kRIT5", 0x7400}, {"kHOM5", 0x7700}, {"kEND5", 0x7500},
        {"kPRV5", 0x8400}, {"kNXT5", 0x7600}, {"kUP5", 0x8D00},  {"kDN5", 0x9100},
        {"kIC5", 0x9200},  {"kDC5", 0x9300},
    };
    for (const Named& n : names) {
        const char* seq = tigetstr(n.name);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark for a non-string capability
        if (!seq || seq == reinterpret_cast<const char*>(-1)) {
            continue;
        }
        int key = key_defined(seq);
        if (key > 0) {
            decoder.mapTerminalKey(key, n.dosKey);
        }
    }
}

void releaseHeldButtons(EmulatedMouse& mouse, int col, int row) {
    int16_t x = 0, y = 0;
    uint16_t status = mouse.state(x, y);
    for (uint16_t bit = 1; bit <= 4; bit = static_cast<uint16_t>(bit << 1)) {
        if (status & bit) {
            mouse.release(bit, col, row);
        }
    }
}

// An ncurses mouse event into the emulated driver: the Linux console's mouse, which the
// terminal library reads from its mouse server itself (a terminal's own reports come to the
// decoder as bytes). A press and release that arrived in one read come as "clicked": a press
// followed by a release.
void applyMouseEvent(EmulatedMouse& mouse, const MEVENT& e) {
    struct Button {
        mmask_t pressed, released, clicked;
        uint16_t bit;
    };
    const Button buttons[] = {
        {BUTTON1_PRESSED, BUTTON1_RELEASED,
         BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, 1},
        {BUTTON3_PRESSED, BUTTON3_RELEASED,
         BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, 2},
        {BUTTON2_PRESSED, BUTTON2_RELEASED,
         BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, 4},
    };
    for (const Button& b : buttons) {
        if (e.bstate & b.pressed) {
            mouse.press(b.bit, e.x, e.y);
        }
        if (e.bstate & b.clicked) {
            mouse.press(b.bit, e.x, e.y);
            mouse.release(b.bit, e.x, e.y);
        }
        if (e.bstate & b.released) {
            mouse.release(b.bit, e.x, e.y);
        }
    }
    if (e.bstate & REPORT_MOUSE_POSITION) {
        mouse.moveTo(e.x, e.y);
    }
}

// A mouse report the terminal library left undecoded, into the emulated driver.
void applyRawReport(EmulatedMouse& mouse, const TermMouseReport& m) {
    switch (m.kind) {
    case TermMouseReport::Press:
        mouse.press(m.button, m.col, m.row);
        break;
    case TermMouseReport::Release:
        if (m.button) {
            mouse.release(m.button, m.col, m.row);
        } else {
            releaseHeldButtons(mouse, m.col, m.row);
        }
        break;
    case TermMouseReport::Motion:
        mouse.moveTo(m.col, m.row);
        break;
    }
}

// Takes in everything the terminal has sent, waiting up to `waitMs` for the first of it.
void takeInput(TerminalPlatform& tp, int waitMs) {
    if (!tp.screen) {
        return;
    }
    // The driver's pixels follow the library's cell size.
    tp.mouse.setCellSize(static_cast<int16_t>(cellWidth), static_cast<int16_t>(cellHeight));
    int wait = waitMs;
    for (;;) {
        wtimeout(stdscr, wait);
        int ch = wgetch(stdscr);
        if (ch == ERR) {
            break;
        }
        wait = 0;
        inputSinceWait = true;
        if (ch == KEY_RESIZE) {
            tp.screenResized();
            continue;
        }
        if (ch == KEY_MOUSE) {
            MEVENT e;
            if (getmouse(&e) == OK) {
                applyMouseEvent(tp.mouse, e);
            }
            continue;
        }
        decoder.feed(ch);
    }
    decoder.flush();
    DecodedInput in;
    while (decoder.take(in)) {
        if (in.isMouse) {
            applyRawReport(tp.mouse, in.mouse);
        } else if (in.key & 0xFF) {
            consoleBytes.push_back(static_cast<uint8_t>(in.key & 0xFF));
        } else if (in.key != 0) {
            consoleBytes.push_back(0);
            consoleBytes.push_back(static_cast<uint8_t>(in.key >> 8));
        }
    }
}

// True once the terminal has hung up or broken (the test costs one poll without waiting).
bool hungUp(const TerminalPlatform& tp) {
    if (!inputEnded && tp.inputFd >= 0) {
        pollfd terminal = {tp.inputFd, POLLIN, 0};
        inputEnded =
            poll(&terminal, 1, 0) > 0 && (terminal.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    return inputEnded;
}

} // namespace

void TerminalPlatform::inputOpen() {
    if (!screen) {
        return;
    }
    keypad(stdscr, TRUE);
    set_escdelay(ESCAPE_DELAY_MS);
    decoder = KeyDecoder();
    decoder.setCodePage(kCp437Glyphs);
    const char* codeset = nl_langinfo(CODESET);
    decoder.setUtf8(codeset && std::strcmp(codeset, "UTF-8") == 0);
    mapStandardKeys();
    mapExtendedKeys();
    consoleBytes.clear();
    inputSinceWait = false;
    inputEnded = false;

    mouse = EmulatedMouse();
    mouseReports = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr) != 0;
    mouseinterval(0);
    if (mouseReports) {
        // The reports come to the decoder as bytes: the terminal library would wait for the
        // rest of a report cut short and take the next keys, Esc too, as its coordinates.
        keyok(KEY_MOUSE, FALSE);
        // ncurses keeps its own output buffer: let it send its mouse mode first, so ours
        // comes after it and wins.
        doupdate();
        sendNow(BUTTON_MOTION_ON);
        addRestoreSequence(BUTTON_MOTION_OFF);
    }
}

void TerminalPlatform::inputClose() {
    if (!screen) {
        return;
    }
    if (mouseReports) {
        sendNow(BUTTON_MOTION_OFF);
        mousemask(0, nullptr);
        mouseReports = false;
    }
    consoleBytes.clear();
}

bool TerminalPlatform::consoleRead(uint8_t& ch) {
    if (consoleBytes.empty()) {
        takeInput(*this, INPUT_WAIT_MS);
    }
    if (consoleBytes.empty()) {
        if (screen != nullptr && hungUp(*this)) {
            ch = ESC_BYTE;
            return true;
        }
        return false;
    }
    ch = consoleBytes.front();
    consoleBytes.pop_front();
    return true;
}

void TerminalPlatform::waitForInput() {
    if (!screen || inputFd < 0) {
        return;
    }
    // Input taken in by the last round may sit unreported (a mouse report that came while
    // the console was read): the caller polls once more before sleeping. While a button is
    // held the tracking loops keep to their short waits.
    const bool arrived = inputSinceWait;
    inputSinceWait = false;
    int16_t x = 0, y = 0;
    if (arrived || !consoleBytes.empty() || mouse.state(x, y) != 0 || hungUp(*this)) {
        return;
    }
    // Every read drains ncurses to empty, so bytes not yet read are on the terminal itself.
    pollfd terminal = {inputFd, POLLIN, 0};
    if (poll(&terminal, 1, IDLE_WAIT_MS) > 0 && !(terminal.revents & POLLIN)) {
        // The terminal has hung up or broken and answers at once from now on: keep the
        // waiting loop at the pace of the short waits instead of spinning.
        poll(nullptr, 0, INPUT_WAIT_MS);
    }
}

bool TerminalPlatform::mouseReset(uint16_t& buttons) {
    mouse.setPresent(screen != nullptr && mouseReports, 3);
    return mouse.reset(buttons);
}

void TerminalPlatform::mouseShow() {
    mouse.show();
}

void TerminalPlatform::mouseHide() {
    mouse.hide();
}

uint16_t TerminalPlatform::mouseState(int16_t& x, int16_t& y) {
    // A loop that follows a held button polls only this: let it wait a little for the
    // terminal instead of spinning.
    int16_t px = 0, py = 0;
    takeInput(*this, mouse.state(px, py) != 0 ? INPUT_WAIT_MS : 0);
    return mouse.state(x, y);
}

void TerminalPlatform::mouseSetPos(int16_t x, int16_t y) {
    mouse.setPos(x, y);
}

uint16_t TerminalPlatform::mousePressInfo(uint16_t button, uint16_t& count, int16_t& x,
                                          int16_t& y) {
    takeInput(*this, 0);
    return mouse.pressInfo(button, count, x, y);
}

uint16_t TerminalPlatform::mouseReleaseInfo(uint16_t button, uint16_t& count, int16_t& x,
                                            int16_t& y) {
    takeInput(*this, 0);
    return mouse.releaseInfo(button, count, x, y);
}
