#include "winlib/terminal_platform.h"

#include "winlib/cp437.h"
#include "winlib/winlib.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <termios.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace {

// What a fatal signal needs to give the terminal back, prepared while the screen is taken
// over so the handler only makes async-signal-safe calls (write, tcsetattr, sigaction,
// raise).
volatile sig_atomic_t restoreArmed = 0;
char restoreBytes[512];
size_t restoreLen = 0;
struct termios savedTermios;
int savedTermiosFd = -1;

// The signals whose default action ends the process (with or without a core dump); the
// real-time signals, SIGRTMIN to SIGRTMAX, end it too.
const int endingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGSYS, SIGIO,  SIGPROF, SIGVTALRM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
// What each signal did before acquire, for the ones the handler took over.
struct sigaction previousActions[NSIG];
bool takenOver[NSIG];

void appendRestore(const char* s) {
    if (!s) {
        return;
    }
    size_t n = std::strlen(s);
    if (restoreLen + n > sizeof restoreBytes) {
        return;
    }
    std::copy_n(s, n, restoreBytes + restoreLen);
    restoreLen += n;
}

extern "C" void onFatalSignal(int sig) {
    if (restoreArmed) {
        restoreArmed = 0;
        size_t done = 0;
        while (done < restoreLen) {
            ssize_t n = write(STDOUT_FILENO, restoreBytes + done, restoreLen - done);
            if (n <= 0) {
                break;
            }
            done += size_t(n);
        }
        if (savedTermiosFd >= 0) {
            tcsetattr(savedTermiosFd, TCSANOW, &savedTermios);
        }
    }
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
}

// Takes over `sig` unless the program ignores it: an ignored signal ends nothing, and must
// not start to.
void takeOver(int sig, const struct sigaction& sa) {
    if (sig <= 0 || sig >= NSIG) {
        return;
    }
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 ||
        (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN)) {
        return;
    }
    takenOver[sig] = sigaction(sig, &sa, &previousActions[sig]) == 0;
}

void installSignalHandlers() {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = onFatalSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : endingSignals) {
        takeOver(sig, sa);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        takeOver(sig, sa);
    }
}

void restoreSignalHandlers() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (takenOver[sig]) {
            sigaction(sig, &previousActions[sig], nullptr);
        }
        takenOver[sig] = false;
    }
}

// Writes terminal output through standard output, so that it is sent with the next flush of
// stdout rather than whenever the terminal library next writes its own buffer.
int putToStdout(int c) {
    return std::putc(c, stdout);
}

// A terminfo string capability, or null when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    // NOLINTNEXTLINE(performance-no-int-to-ptr): terminfo's mark for a non-string capability
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// How a code page glyph is drawn where the character set cannot show it: a character of the
// terminal's line-drawing set (its VT100 name, as in acs_map) and an ASCII stand-in for a
// terminal without that one. The line characters B3h..DAh are named by their arms.
struct StandIn {
    uint8_t code;
    char lineDrawing; // 0: none
    char ascii;
};
const StandIn kStandIns[] = {
    // The diamond and the bullets (radio buttons show 07h).
    {0x04, '`', '+'},
    {0x07, '~', '*'},
    {0xF9, '~', '.'},
    {0xFA, '~', '.'},
    // Arrows and triangles.
    {0x10, '+', '>'},
    {0x11, ',', '<'},
    {0x18, '-', '^'},
    {0x19, '.', 'v'},
    {0x1A, '+', '>'},
    {0x1B, ',', '<'},
    {0x1E, '-', '^'},
    {0x1F, '.', 'v'},
    // Shades and blocks; the half blocks are the button shadows and the block frame's top
    // and bottom, drawn as the line at the cell's top or bottom.
    {0xB0, 'h', '#'},
    {0xB1, 'a', '#'},
    {0xB2, 'a', '#'},
    {0xDB, '0', '#'},
    {0xDC, 's', '_'},
    {0xDD, '0', '#'},
    {0xDE, '0', '#'},
    {0xDF, 'o', '-'},
    {0xFE, '0', '#'},
    // Signs: pound, pi, plus-minus, greater and less or equal, degree.
    {0x9C, '}', 'L'},
    {0xE3, '{', 'p'},
    {0xF1, 'g', '#'},
    {0xF2, 'z', '>'},
    {0xF3, 'y', '<'},
    {0xF8, 'f', '\''},
    // The no-break space.
    {0xFF, 0, ' '},
};

// The line-drawing name of the line character with `arms` (up, right, down, left; single
// and double lines alike), and its ASCII stand-in.
void lineStandIn(uint16_t arms, char& lineDrawing, char& ascii) {
    const int up = (arms >> 12) & 0xF, right = (arms >> 8) & 0xF, down = (arms >> 4) & 0xF,
              left = arms & 0xF;
    const int dirs = (up ? 8 : 0) | (right ? 4 : 0) | (down ? 2 : 0) | (left ? 1 : 0);
    // Indexed by the directions: up 8, right 4, down 2, left 1.
    lineDrawing = " qxkqqlwxjxumvtn"[dirs];
    ascii = lineDrawing == 'q' ? '-' : lineDrawing == 'x' ? '|' : '+';
}

// Whether the line-drawing set `acsc` (name and character pairs) has the name `name`.
bool hasLineDrawing(const char* acsc, char name) {
    for (size_t i = 0; acsc && acsc[i] != 0 && acsc[i + 1] != 0; i += 2) {
        if (acsc[i] == name) {
            return true;
        }
    }
    return false;
}

// PC colour numbers (blue is 1, red is 4) in the terminal's order (red is 1, blue is 4).
const short pcToTerminal[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void releaseAtExit() {
    terminalPlatform().release();
}

} // namespace

TerminalPlatform::~TerminalPlatform() {
    release();
}

TerminalPlatform& terminalPlatform() {
    // Never destroyed: the exit handler may still need it.
    static TerminalPlatform* p = new TerminalPlatform;
    return *p;
}

void TerminalPlatform::sendNow(const char* s) {
    if (!s) {
        return;
    }
    tputs(s, 1, putToStdout);
    std::fflush(stdout);
}

bool TerminalPlatform::acquire(std::string& why) {
    if (open_) {
        return true;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "standard input and output must be a terminal";
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        why = "TERM is not set";
        return false;
    }
    // The glyphs are wide characters: ncursesw needs the user's character set, which a
    // program that never called setlocale does not have yet.
    savedLocale_ = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    // The terminal description is read first: a type without one, or one that cannot move
    // the cursor (dumb, a printing terminal), is refused before anything is sent to it.
    int found = 0;
    bool addressable = false;
    if (setupterm(term, STDOUT_FILENO, &found) == OK) {
        addressable = capability("cup") != nullptr;
        del_curterm(cur_term);
    }
    if (tcgetattr(STDIN_FILENO, &savedTermios) == 0) {
        savedTermiosFd = STDIN_FILENO;
    }
    screen = found == 1 && addressable ? newterm(term, stdout, stdin) : nullptr;
    if (!screen) {
        std::setlocale(LC_CTYPE, savedLocale_.c_str());
        why = found == 1 && !addressable
                  ? std::string("terminal type ") + term + " cannot move the cursor"
                  : std::string("unknown terminal type ") + term;
        return false;
    }
    set_term(screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    meta(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    cols_ = static_cast<uint16_t>(std::clamp(cols, 0, 255));
    rows_ = static_cast<uint16_t>(std::clamp(rows, 0, 255));

    colours_ = 0;
    extendedPairs_ = false;
    if (has_colors() && start_color() == OK) {
        colours_ = COLORS;
#if NCURSES_EXT_COLORS
        extendedPairs_ = true;
#endif
    }
    pairOf_.assign(256, 0);
    nextPair_ = 1;
    cursorStyles_ = capability("Ss") != nullptr;
    chooseGlyphs();

    cells_.assign(size_t(cols_) * rows_, Cell{' ', 0x07});
    shown_ = cells_;
    allDirty_ = true;
    tooSmall_ = false;
    mode_ = 3;
    curCol_ = curRow_ = 0;
    curStart_ = 6;
    curEnd_ = 7;
    blinking_ = true;
    inputFd = STDIN_FILENO;
    open_ = true;

    restoreLen = 0;
    appendRestore(capability("sgr0"));
    appendRestore(capability("cnorm"));
    appendRestore(capability("Se"));
    appendRestore(capability("rmkx"));
    appendRestore(capability("rmcup"));
    installSignalHandlers();
    restoreArmed = 1;
    static bool exitHandler = false;
    if (!exitHandler) {
        exitHandler = std::atexit(releaseAtExit) == 0;
    }

    inputOpen();
    displayChanged(0, uint32_t(cells_.size()));
    return true;
}

void TerminalPlatform::addRestoreSequence(const char* bytes) {
    if (!open_) {
        return;
    }
    // The handler must never see a half-written buffer.
    restoreArmed = 0;
    // The mode sequences come first, the alternate screen is left last.
    std::string tail(restoreBytes, restoreLen);
    const char* rmcup = capability("rmcup");
    size_t keep = restoreLen;
    if (rmcup && tail.size() >= std::strlen(rmcup) &&
        tail.compare(tail.size() - std::strlen(rmcup), std::string::npos, rmcup) == 0) {
        keep -= std::strlen(rmcup);
    }
    restoreLen = keep;
    appendRestore(bytes);
    appendRestore(rmcup);
    restoreArmed = 1;
}

void TerminalPlatform::release() {
    if (!open_) {
        return;
    }
    inputClose();
    if (cursorStyles_) {
        sendNow(capability("Se"));
    }
    curs_set(1);
    // The terminal library ends its hand-back with a carriage return (it resets the tab
    // position): after the alternate screen is left, that would move the user's cursor to
    // the start of its line and the next output would overwrite a prompt. So the library
    // stays on the alternate screen for it, and the screen is left afterwards; leaving it
    // puts the cursor back where it was when the screen was taken over.
    char* leave = exit_ca_mode;
    exit_ca_mode = nullptr;
    endwin();
    exit_ca_mode = leave;
    sendNow(capability("rmcup"));
    restoreArmed = 0;
    restoreSignalHandlers();
    delscreen(screen);
    screen = nullptr;
    inputFd = -1;
    if (savedTermiosFd >= 0) {
        tcsetattr(savedTermiosFd, TCSANOW, &savedTermios);
    }
    std::fflush(stdout);
    std::setlocale(LC_CTYPE, savedLocale_.c_str());
    open_ = false;
}

void TerminalPlatform::readVideoMode(uint8_t& mode, uint8_t& cols) {
    mode = mode_;
    cols = static_cast<uint8_t>(cols_);
}

bool TerminalPlatform::setVideoMode(uint8_t mode) {
    // A terminal shows text only; the text modes clear it.
    if (!open_ || (mode > 3 && mode != 7)) {
        return false;
    }
    mode_ = mode;
    std::fill(cells_.begin(), cells_.end(), Cell{' ', 0x07});
    displayChanged(0, uint32_t(cells_.size()));
    return true;
}

uint8_t TerminalPlatform::biosRowsByte() {
    return static_cast<uint8_t>(rows_ > 0 ? std::min(rows_ - 1, 255) : 24);
}

void TerminalPlatform::writeCursorStyle(uint8_t start, uint8_t end) {
    if (!cursorStyles_) {
        return;
    }
    // A tall cursor (the insert mode shape) shows as a block, the normal one as a line.
    int style = end >= start && end - start >= 3 ? 2 : 4;
    sendNow(tiparm(capability("Ss"), style));
}

void TerminalPlatform::setCursorShape(uint8_t start, uint8_t end) {
    curStart_ = start;
    curEnd_ = end;
    if (!open_) {
        return;
    }
    if (start & 0x20) {
        curs_set(0);
    } else {
        writeCursorStyle(start, end);
        curs_set(1);
    }
    placeCursor();
}

void TerminalPlatform::setCursorPos(uint8_t col, uint8_t row) {
    curCol_ = col;
    curRow_ = row;
    if (open_) {
        placeCursor();
    }
}

void TerminalPlatform::readCursor(uint8_t& col, uint8_t& row, uint8_t& start, uint8_t& end) {
    col = curCol_;
    row = curRow_;
    start = curStart_;
    end = curEnd_;
}

void TerminalPlatform::setBlink(bool blinking) {
    if (blinking_ == blinking) {
        return;
    }
    blinking_ = blinking;
    if (open_) {
        allDirty_ = true;
        displayChanged(0, uint32_t(cells_.size()));
    }
}

short TerminalPlatform::colourPair(uint8_t attr, unsigned& extraAttrs) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x0F;
    if (blinking_) {
        if (bg & 8) {
            extraAttrs |= A_BLINK;
        }
        bg &= 7;
    }
    if (colours_ < 8) {
        // No colours: light backgrounds show reversed, bright foregrounds bold.
        if (bg != 0) {
            extraAttrs |= A_REVERSE;
        }
        if (fg & 8) {
            extraAttrs |= A_BOLD;
        }
        return 0;
    }
    if (colours_ < 16) {
        if (fg & 8) {
            extraAttrs |= A_BOLD;
        }
        fg &= 7;
        bg &= 7;
    }
    int key = bg * 16 + fg;
    int& pair = pairOf_[size_t(key)];
    if (pair == 0) {
        if (nextPair_ >= COLOR_PAIRS || (nextPair_ > 255 && !extendedPairs_)) {
            return 0;
        }
        auto colour = [](int pc) { return pcToTerminal[pc & 7] + (pc & 8); };
        bool made = false;
#if NCURSES_EXT_COLORS
        // Pairs above 255 do not fit COLOR_PAIR(); the extended calls take any number.
        made = init_extended_pair(nextPair_, colour(fg), colour(bg)) == OK;
#else
        made = init_pair(short(nextPair_), short(colour(fg)), short(colour(bg))) == OK;
#endif
        if (!made) {
            return 0;
        }
        pair = nextPair_++;
    }
    return static_cast<short>(pair);
}

void TerminalPlatform::chooseGlyphs() {
    // The terminal's line-drawing set: pairs of a VT100 name and the character the terminal
    // draws for it (the terminal library sends that one; it fills in its own stand-ins for
    // the names missing here, which is why the set itself is asked).
    const char* acsc = capability("acsc");
    for (int code = 0; code < 256; ++code) {
        Glyph& g = glyphs_[code];
        g.attrs = 0;
        g.ch = static_cast<wchar_t>(kCp437Glyphs[code]);
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        if (std::wcrtomb(bytes, g.ch, &state) != static_cast<size_t>(-1)) {
            continue; // the character set has it
        }
        char lineDrawing = 0, ascii = '?';
        if (uint16_t arms = LineArms(static_cast<uint8_t>(code))) {
            lineStandIn(arms, lineDrawing, ascii);
        } else {
            for (const StandIn& s : kStandIns) {
                if (s.code == code) {
                    lineDrawing = s.lineDrawing;
                    ascii = s.ascii;
                }
            }
        }
        if (lineDrawing != 0 && hasLineDrawing(acsc, lineDrawing)) {
            g.ch = lineDrawing;
            g.attrs = A_ALTCHARSET;
        } else {
            g.ch = ascii;
        }
    }
}

void TerminalPlatform::drawCell(int col, int row) {
    const Cell c = cells_[size_t(row) * cols_ + size_t(col)];
    unsigned extra = glyphs_[c.ch].attrs;
    int pair = colourPair(c.attr, extra);
    wchar_t text[2] = {glyphs_[c.ch].ch, 0};
    cchar_t cc;
    setcchar(&cc, text, static_cast<attr_t>(extra), static_cast<short>(pair > 255 ? 0 : pair),
             &pair);
    mvwadd_wch(stdscr, row, col, &cc);
    shown_[size_t(row) * cols_ + size_t(col)] = c;
}

void TerminalPlatform::placeCursor() {
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    if (curRow_ < rows && curCol_ < cols) {
        wmove(stdscr, curRow_, curCol_);
    }
    wrefresh(stdscr);
}

void TerminalPlatform::displayChanged(uint32_t first, uint32_t count) {
    if (!open_) {
        return;
    }
    uint32_t total = uint32_t(cells_.size());
    if (allDirty_) {
        first = 0;
        count = total;
    }
    if (tooSmall_) {
        // Nothing is drawn until the terminal has grown again; then everything is.
        allDirty_ = true;
        placeCursor();
        return;
    }
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    uint32_t end = std::min(total, first + count);
    for (uint32_t i = first; i < end; ++i) {
        int row = int(i / cols_), col = int(i % cols_);
        // Cells outside a terminal that has shrunk are kept but not drawn.
        if (row >= rows || col >= cols) {
            continue;
        }
        if (allDirty_ || !(cells_[i] == shown_[i])) {
            drawCell(col, row);
        }
    }
    allDirty_ = false;
    placeCursor();
}

void TerminalPlatform::screenResized() {
    if (!open_) {
        return;
    }
    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    // The screen is drawn on a terminal that shows at least 80 x 25 of it (all of it when it
    // is smaller); on a smaller one a part would be shown as if it were the whole.
    tooSmall_ = cols < std::min<int>(cols_, kLeastCols) || rows < std::min<int>(rows_, kLeastRows);
    // What the terminal kept of the old picture, and where, is unknown: clear it (wclear
    // has the next refresh clear the terminal itself) and draw every cell afresh.
    wclear(stdscr);
    allDirty_ = true;
    displayChanged(0, uint32_t(cells_.size()));
}

void TerminalPlatform::systemTime(uint8_t& hour, uint8_t& minute, uint8_t& second,
                                  uint8_t& hundredths) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm local;
    localtime_r(&ts.tv_sec, &local);
    hour = static_cast<uint8_t>(local.tm_hour);
    minute = static_cast<uint8_t>(local.tm_min);
    second = static_cast<uint8_t>(std::min(local.tm_sec, 59));
    hundredths = static_cast<uint8_t>(ts.tv_nsec / 10000000);
}
