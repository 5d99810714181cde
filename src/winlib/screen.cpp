// Library start-up and hand-back, the BIOS cursor operations, the cell primitives, the cell
// mover and the recomposition of the screen.

#include "winlib/platform.h"
#include "winlib/winlib_internal.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>

// A zero in either one asks ScrCaptureStartup to take that dimension from the display.
uint16_t screenCols = 0, screenRows = 0;
uint16_t cellWidth = 8, cellHeight = 8;
bool libIsOpen = false;
Cell* videoMem = nullptr;
// The off-screen picture that ScrRefresh composes; it exists from LibOpen to LibClose.
Cell* screenBuffer = nullptr;
Cell* startupScreen = nullptr;
uint8_t startupMode = 3;
// The list runs from the bottom window to the top one: ScrRefresh paints along `next`, and
// WinScreenCell looks for covering windows further along it.
Window* firstWindow = nullptr;
Window* lastWindow = nullptr;
Window* cursorWindow = nullptr;
bool cursorShown = false;
// While nonzero, ScrMoveCells hides the pointer around its copy; MouseBatch sets it to 0 for its
// lifetime.
uint16_t mouseGuard = 0;
// The pointer counts as shown at 0 and as hidden below it.
int16_t mouseCursorLevel = -1;

namespace {

int16_t defaultModeSet(uint16_t, uint16_t) {
    return 0;
}

// Makes a repeated capture do nothing, until LibClose or a failed LibOpen clears it.
bool startupCaptured = false;
uint8_t currentMode = 3;
uint16_t startupCols = 0, startupRows = 0;
uint16_t startupCursorCol = 0, startupCursorRow = 0, startupCursorStart = 6, startupCursorEnd = 7;
// The screen size was read from the display at open (not set by the application), so it is
// read again at the next open: the terminal may have been resized meanwhile.
bool sizeFromDisplay = false;
int screenType = 0;
std::string screenProblem;

uint32_t screenCells() {
    return uint32_t(screenCols) * screenRows;
}

// Ends the program after a start-up failure the library cannot go on from, giving the
// terminal back first so the message is readable.
[[noreturn]] void fatalStartup(const char* message) {
    platform().release();
    std::fputs(message, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    std::exit(1);
}

// Returns null instead of throwing, so the callers can end through fatalStartup; the cells are
// released with delete[].
Cell* allocCells(uint32_t count) {
    return new (std::nothrow) Cell[count == 0 ? 1 : count];
}

// True when `p` points into display memory.
bool onDisplay(const Cell* p) {
    if (!videoMem) {
        return false;
    }
    const Cell* end =
        videoMem + size_t(platform().displayCols()) * size_t(platform().displayRows());
    // std::less orders pointers into unrelated arrays too, where a plain < gives no dependable
    // answer. The end is exclusive.
    return !std::less<const Cell*>()(p, videoMem) && std::less<const Cell*>()(p, end);
}

} // namespace

ModeSetHook modeSetHook = defaultModeSet;
MoveCellsHook moveCellsHook = ScrMoveCells;

const char* LibScreenProblem() {
    return screenProblem.c_str();
}

// ----- BIOS cursor operations -----------------------------------------------------------------

uint16_t BiosRows() {
    // The sum is made as int, so a byte of 255 becomes 256 rather than 0 and falls back to 25 like
    // other counts outside 12 to 60. A byte of 49 gives 50 rows.
    uint16_t rows = uint16_t(platform().biosRowsByte() + 1);
    return rows < 12 || rows > 60 ? 25 : rows;
}

void BiosGetCursorPos(uint16_t& col, uint16_t& row) {
    uint8_t c, r, s, e;
    platform().readCursor(c, r, s, e);
    col = c;
    row = r;
}

void BiosGetCursorShape(uint16_t& start, uint16_t& end) {
    uint8_t c, r, s, e;
    platform().readCursor(c, r, s, e);
    start = s;
    end = e;
}

void BiosSetCursorShape(uint16_t start, uint16_t end) {
    platform().setCursorShape(static_cast<uint8_t>(start), static_cast<uint8_t>(end));
}

// ----- Start-up and hand-back -----------------------------------------------------------------

void ScrCaptureStartup() {
    // Records what LibClose needs to put back: mode, size, cursor and, if the setting asks for it,
    // the screen contents. It needs an acquired platform, since display memory is valid only from
    // then on.
    if (startupCaptured) {
        return;
    }
    Platform& p = platform();
    uint8_t mode, cols;
    p.readVideoMode(mode, cols);
    // Bit 7 is dropped, so a reading of 83h counts as mode 3 in the comparisons below.
    startupMode = currentMode = mode & 0x7F;
    startupCols = cols;
    // The whole start-up display is kept, whatever size the application chose.
    startupRows = startupMode == 7 ? 25 : BiosRows();
    // Must be worked out before the zeros are filled in below; LibClose relies on it to decide
    // whether to zero the size again.
    sizeFromDisplay = screenCols == 0 || screenRows == 0;
    if (screenCols == 0) {
        screenCols = startupCols;
    }
    if (screenRows == 0) {
        screenRows = startupRows;
    }
    // A graphics mode at start-up: work in colour text, and give the mode back at close.
    if (startupMode > 3 && startupMode != 7 && LibSettings[SET_SCREEN_TYPE] <= 1 &&
        p.setVideoMode(3)) {
        // The difference from startupMode is what tells LibClose to set the old mode again.
        currentMode = 3;
    }
    videoMem = p.displayMemory();
    BiosGetCursorPos(startupCursorCol, startupCursorRow);
    BiosGetCursorShape(startupCursorStart, startupCursorEnd);
    startupScreen = nullptr;
    if (LibSettings[SET_KEEP_STARTUP_SCREEN] == 1) {
        // The smaller dimensions keep the copy inside display memory; 80 x 25 gives 2000 cells.
        uint32_t n = uint32_t(std::min(startupCols, p.displayCols())) *
                     std::min(startupRows, p.displayRows());
        startupScreen = allocCells(n);
        if (!startupScreen) {
            fatalStartup("ERROR-Insufficient far memory for window library use");
        }
        moveCellsHook(startupScreen, videoMem, n);
    }
    startupCaptured = true;
}

int LibOpen() {
    // A second open succeeds without touching anything.
    if (libIsOpen) {
        return 0;
    }
    Platform& p = platform();
    std::string why;
    // Nothing has been captured yet, so a refusal here has nothing to undo.
    if (!p.acquire(why)) {
        screenProblem = why;
        LibSetError(ERR_NO_SCREEN);
        return -1;
    }
    ScrCaptureStartup();
    // Display memory holds rows of the display's own width; a screen of another width or
    // taller than the display would be drawn as garbage.
    if (!videoMem || screenCols != p.displayCols() || screenRows > p.displayRows() ||
        screenCols == 0 || screenRows == 0) {
        screenProblem = "the terminal is " + std::to_string(p.displayCols()) + " x " +
                        std::to_string(p.displayRows()) + ", the screen needs " +
                        std::to_string(screenCols) + " x " + std::to_string(screenRows);
        // Undoes the capture, so that the next LibOpen reads the display afresh instead of
        // returning early from ScrCaptureStartup with old values.
        delete[] startupScreen;
        startupScreen = nullptr;
        startupCaptured = false;
        if (sizeFromDisplay) {
            screenCols = screenRows = 0;
        }
        videoMem = nullptr;
        p.release();
        LibSetError(ERR_NO_SCREEN);
        return -1;
    }
    screenProblem.clear();

    // Graphics types need a font the program never supplies; they fall back to BIOS text.
    int type = LibSettings[SET_SCREEN_TYPE];
    // Neither case stops the open: types 3 to 8 and those above 8 all continue as type 2, and only
    // the error code tells them apart.
    if (type > 8) {
        LibSetError(ERR_SCREEN_TYPE);
        type = 2;
    } else if (type >= 3) {
        LibSetError(ERR_NO_FONT);
        type = 2;
    }
    cellHeight = 8;
    // 80 columns give 8 pixels and 132 give 4; above 640 columns the quotient 0 is raised to 1.
    // The size check above has ruled out division by zero.
    cellWidth = static_cast<uint16_t>(std::max(640 / screenCols, 1));
    // 0xFFFF leaves the blink state as it is; 0 selects bright backgrounds and other values
    // blinking.
    if (LibSettings[SET_BLINK_CONTROL] != 0xFFFF) {
        p.setBlink(LibSettings[SET_BLINK_CONTROL] != 0);
    }
    cursorWindow = nullptr;
    cursorShown = true;
    CursorHide();
    screenBuffer = allocCells(screenCells());
    if (!screenBuffer) {
        fatalStartup("ERROR-Insufficient far memory for window library use");
    }
    // A nonzero result from the application's hook ends the program, and ScrSetMode is then
    // skipped.
    int failed = modeSetHook(screenCols, screenRows);
    if (failed == 0) {
        failed = ScrSetMode(type, type != 0);
    }
    if (failed != 0) {
        fatalStartup("ERROR-Unable to set screen mode");
    }
    // This clears the display itself; screenBuffer gets its contents at the next ScrRefresh.
    if (LibSettings[SET_CLEAR_ON_OPEN] != 0) {
        ScrFill(videoMem, screenCells(), static_cast<uint8_t>(LibSettings[SET_CLEAR_CHAR]),
                static_cast<uint8_t>(LibSettings[SET_CLEAR_ATTR]));
    }
    libIsOpen = true;
    return 0;
}

// A type outside 0 to 8 is refused and the current one stays.
int ScrSetMode(int type, int /*wantShadow*/) {
    // Only the direct text type is built: types 1 and 2 exist for adapters that show snow
    // or need BIOS output, and behave as type 0 here, so there is never a shadow buffer.
    if (type < 0 || type > 8) {
        return -1;
    }
    screenType = type;
    return 0;
}

int LibClose() {
    // A capture without a completed open is handed back too, since the display is already taken
    // over by then.
    if (!libIsOpen && !startupCaptured) {
        return 0;
    }
    Platform& p = platform();
    ScrSetMode(0, 0);
    // The mode goes back before the cells do, because setting a mode clears the display.
    if (currentMode != startupMode) {
        p.setVideoMode(startupMode);
        currentMode = startupMode;
    }
    libIsOpen = false;
    modeSetHook(startupCols, startupRows);
    uint32_t n =
        uint32_t(std::min(startupCols, p.displayCols())) * std::min(startupRows, p.displayRows());
    if (startupScreen) {
        moveCellsHook(videoMem, startupScreen, n);
        delete[] startupScreen;
        startupScreen = nullptr;
    } else if (videoMem) {
        // Without a saved copy the display is left blank in light grey on black.
        ScrFill(videoMem, n, ' ', 0x07);
    }
    p.setCursorPos(static_cast<uint8_t>(startupCursorCol), static_cast<uint8_t>(startupCursorRow));
    BiosSetCursorShape(startupCursorStart, startupCursorEnd);
    // Windows still open when the library is closed directly are released with it.
    while (firstWindow) {
        Window* w = firstWindow;
        // The link is read before WinRelease gets the window, and the head already points past it.
        firstWindow = w->next;
        WinRelease(w);
    }
    delete[] screenBuffer;
    screenBuffer = nullptr;
    firstWindow = lastWindow = cursorWindow = nullptr;
    startupCaptured = false;
    // A size the application chose stays for the next open.
    if (sizeFromDisplay) {
        screenCols = screenRows = 0;
    }
    videoMem = nullptr;
    p.release();
    return 0;
}

// ----- Cell primitives ------------------------------------------------------------------------

Cell* CellAddr(Cell* cells, int col, int row, int rowWidth) {
    // Row 2, column 5 at width 80 is cell 165. Nothing is checked against the buffer's size.
    return cells + (std::ptrdiff_t(row) * rowWidth + col);
}

void ScrPutCell(Cell* target, int col, int row, int rowWidth, uint8_t ch, uint8_t attr) {
    Cell c{ch, attr};
    // Display cells go through the hook, which by default hides the pointer and reports the change
    // to the backend. The test is for the base address, so callers pass videoMem itself and give
    // the place as column and row.
    if (target == videoMem) {
        moveCellsHook(CellAddr(target, col, row, rowWidth), &c, 1);
    } else {
        *CellAddr(target, col, row, rowWidth) = c;
    }
}

void ScrTintCells(Cell* target, int col, int row, int rowWidth, uint8_t attr, uint8_t mask,
                  int count) {
    // Stops at the right edge instead of running on into the next row; a count of 0 or less does
    // nothing.
    for (int i = 0; i < count && col + i < rowWidth; ++i) {
        Cell* at = CellAddr(target, col + i, row, rowWidth);
        Cell c = *at;
        if (target == videoMem) {
            // Reads the cell again under the hook's guard, with the pointer hidden while
            // mouseGuard is set.
            moveCellsHook(&c, at, 1);
        }
        // Bits in the mask come from `attr`, the others stay: cell 1Eh with attr 40h and mask 70h
        // becomes 0Eh + 40h = 4Eh. The two parts share no bits, so the sum cannot carry.
        c.attr = static_cast<uint8_t>((c.attr & ~mask) + (attr & mask));
        if (target == videoMem) {
            moveCellsHook(at, &c, 1);
        } else {
            *at = c;
        }
    }
}

void ScrFill(Cell* target, uint32_t count, uint8_t ch, uint8_t attr) {
    const Cell value{ch, attr};
    if (target != videoMem) {
        std::fill(target, target + count, value);
        return;
    }
    // The hook copies cells and cannot fill, so a small block is sent repeatedly: 2000 cells go as
    // 15 blocks of 128 and a last one of 80.
    Cell block[128];
    std::fill(std::begin(block), std::end(block), value);
    uint32_t done = 0;
    for (; done + 128 <= count; done += 128) {
        moveCellsHook(target + done, block, 128);
    }
    if (done < count) {
        moveCellsHook(target + done, block, count - done);
    }
}

// Only empty sizes are caught; the caller keeps both rectangles inside their buffers. Each side
// has its own row width, so a window's content can be copied to the screen directly.
void ScrCopyRect(const Cell* src, int srcCol, int srcRow, int srcWidth, Cell* dst, int dstCol,
                 int dstRow, int dstWidth, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Reading from the display needs the hook as much as writing to it, so either end being
    // videoMem is enough.
    bool display = src == videoMem || dst == videoMem;
    for (int i = 0; i < height; ++i) {
        const Cell* from = src + (std::ptrdiff_t(srcRow + i) * srcWidth + srcCol);
        Cell* to = dst + (std::ptrdiff_t(dstRow + i) * dstWidth + dstCol);
        if (display) {
            moveCellsHook(to, from, uint32_t(width));
        } else {
            // Overlap is handled within one row only; rows are copied from the top down.
            std::memmove(to, from, size_t(width) * sizeof(Cell));
        }
    }
}

// Each call needs its ScrEndAccess with mouseGuard unchanged between them, or the driver's hide
// count no longer balances.
void ScrBeginAccess() {
    if (mouseGuard) {
        platform().mouseHide();
    }
}

void ScrEndAccess() {
    if (mouseGuard) {
        platform().mouseShow();
    }
}

void ScrMoveCells(Cell* dst, const Cell* src, uint32_t count) {
    ScrBeginAccess();
    std::memmove(dst, src, size_t(count) * sizeof(Cell));
    // Copies into ordinary memory are not reported. The report comes before the pointer is shown
    // again, and the offset is in cells: writing at videoMem + 165 reports first cell 165.
    if (onDisplay(dst)) {
        platform().displayChanged(uint32_t(dst - videoMem), count);
    }
    ScrEndAccess();
}

// Hides the pointer once for a run of transfers, instead of around each one. With the pointer
// already hidden it does nothing, so batches nest: the outer one takes the level from 0 to -1, and
// an inner one sees -1 and returns.
MouseBatch::MouseBatch(bool active) {
    if (!active || mouseCursorLevel < 0) {
        return;
    }
    on_ = true;
    savedGuard_ = mouseGuard;
    mouseGuard = 0;
    --mouseCursorLevel;
    platform().mouseHide();
}

MouseBatch::~MouseBatch() {
    if (!on_) {
        return;
    }
    // The guard returns to its saved value rather than to 1, so a program without mouse support
    // stays unguarded.
    mouseGuard = savedGuard_;
    if (mouseCursorLevel < 0) {
        ++mouseCursorLevel;
    }
    platform().mouseShow();
}

// ----- Composing the screen -------------------------------------------------------------------

void ScrRefresh() {
    // Without a buffer the library is not open and there is nothing to compose.
    if (!screenBuffer) {
        return;
    }
    // The saved screen is copied as one run, which lines up only when the widths agree, and it
    // must have at least as many rows as are read.
    if (startupScreen && LibSettings[SET_CLEAR_ON_OPEN] == 0 && startupCols == screenCols &&
        startupRows >= screenRows) {
        std::copy(startupScreen, startupScreen + screenCells(), screenBuffer);
    } else {
        ScrFill(screenBuffer, screenCells(), static_cast<uint8_t>(LibSettings[SET_CLEAR_CHAR]),
                static_cast<uint8_t>(LibSettings[SET_CLEAR_ATTR]));
    }
    // Painting from the bottom up lets later windows cover earlier ones. A window's own content
    // comes after its frame and shadow.
    for (Window* w = firstWindow; w; w = w->next) {
        if (!w->view->visible) {
            continue;
        }
        if (w->view->hasFrame) {
            FrameDraw(screenBuffer, w);
        }
        if (w->view->hasShadow) {
            ShadowDraw(screenBuffer, w);
        }
        WinBlit(w, screenBuffer);
    }
    // The finished picture goes out in one transfer, so the half-painted stages stay off the
    // display.
    moveCellsHook(videoMem, screenBuffer, screenCells());
}

// Copies the visible part of the content without looking at other windows, and the target must be
// screenCols wide. Callers must therefore paint the covering windows afterwards or know that there
// are none.
void WinBlit(Window* w, Cell* target) {
    const WindowView& v = *w->view;
    ScrCopyRect(w->content, v.scrollCol, v.scrollRow, v.contentWidth, target, v.left, v.top,
                screenCols, v.width, v.height);
}

void WinRedraw(Window* w) {
    const WindowView& v = *w->view;
    // At cover level 2 or above a plain copy could overwrite a window on top, so each cell is sent
    // through WinScreenCell instead.
    if (v.coverLevel < 2) {
        WinBlit(w, videoMem);
        return;
    }
    for (int j = 0; j < v.height; ++j) {
        for (int i = 0; i < v.width; ++i) {
            const Cell& c = *CellAddr(w->content, v.scrollCol + i, v.scrollRow + j, v.contentWidth);
            WinScreenCell(w, v.left + i, v.top + j, c.ch, c.attr, 2);
        }
    }
}

// Writes one cell at screen coordinates as it should look beneath the windows above `w`. `level`
// is the cover level from which those windows are consulted; below it the cell is written
// directly.
void WinScreenCell(Window* w, int col, int row, uint8_t ch, uint8_t attr, int level) {
    if (w->view->coverLevel < level) {
        ScrPutCell(videoMem, col, row, screenCols, ch, attr);
        return;
    }
    uint16_t kind = 0;
    // The search starts after `w`, so windows below it have no influence. The result in `kind`
    // decides: 0x4000 leaves the cell unaltered, 0 means it is covered, and other values carry a
    // shadow attribute in the low byte.
    Window* above = WinAtCell(col, row, w->next, kind);
    if (!above || kind == 0x4000) {
        ScrPutCell(videoMem, col, row, screenCols, ch, attr);
        return;
    }
    if (kind == 0) {
        return; // hidden under the window above
    }
    uint8_t shadowAttr = static_cast<uint8_t>(kind & 0xFF);
    uint8_t mask = above->frame->shadowMask;
    // Mask FFh takes the shadow attribute whole. With mask 0Fh, attribute 1Fh under shadow 08h
    // becomes 10h + 08h = 18h, keeping its background.
    uint8_t a =
        mask == 0xFF ? shadowAttr : static_cast<uint8_t>((attr & ~mask) + (shadowAttr & mask));
    ScrPutCell(videoMem, col, row, screenCols, ch, a);
}
