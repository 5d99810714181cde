#pragma once
// The window library: a text screen composed of framed, titled windows, written to through
// plain operations over records reached by pointers.
//
// Errors: each public operation with an id sets `currentOp` to it; a failing operation
// records an error code with LibSetError (so `lastError` and `errorOp` tell what failed and
// where) and returns -1 or null. Nothing in the library reads or clears the error store.
// Behaviour is configured through 76 numbered settings (LibSetSetting) and a few hooks.
//
// The library opens itself when the first window is created and closes when the last one is
// destroyed, giving the screen back exactly as it found it.

#include "winlib/cell.h"

#include <cstdint>

struct Window;
struct Field;     // input field (input side)
struct HotRegion; // hot region (input side)
struct Control;   // push button, check box, radio button (input side)

// ===== Settings =============================================================================

constexpr int LIB_SETTING_COUNT = 76;

// Indices of the settings the library reads (the others keep their index and default).
enum LibSettingIndex : int {
    SET_SCREEN_TYPE = 0,         // screen type 0..8; types 1..8 behave as 0 here
    SET_SAVE_UNDER_MODE = 1,     // must stay 0: hiding a window recomposes the screen
    SET_KEEP_STARTUP_SCREEN = 2, // exactly 1: keep the start-up screen and give it back
    SET_MERGE_FRAME_LINES = 3,   // merge frame lines with line characters already there
    SET_TITLE_COLOURS_EDGE = 4,  // an edge with a title takes the title attribute
    SET_FRAME_STYLE = 14,        // frame style word of WinOpen; FFFFh no frame
    SET_FRAME_ATTR = 15,         // frame attribute of WinOpen
    SET_TOP_TITLE_ATTR = 16,     // title attributes and alignments (11h start, 12h end,
    SET_TOP_TITLE_ALIGN = 17,    // anything else centred)
    SET_BOTTOM_TITLE_ATTR = 18,  //
    SET_BOTTOM_TITLE_ALIGN = 19, //
    SET_WINDOW_FILL_ATTR = 20,   // fill attribute of windows made by WinOpen
    SET_SHOW_ON_OPEN = 21,       // WinOpen shows the window at once
    SET_WRAP_AT_LINE_END = 22,   // teletype output wraps at the end of a content row
    SET_SCROLL_AT_END = 23,      // copied into new windows: output past the end scrolls
    SET_FIELD_VALUE_ATTR = 24,   // input side settings 24..31, 53, 62..74
    SET_FIELD_LABEL_ATTR = 25,   //
    SET_FIELD_CHAR_CLASS = 26,   //
    SET_FIELD_CHECK_CLASS = 27,  //
    SET_FIELD_BEEP_ON_REJECT = 28,
    SET_FIELD_REJECT_HOOK = 29,
    SET_FIELD_HOLD_AT_END = 30,
    SET_HELP_KEY = 31,
    SET_LEFT_TITLE_ATTR = 32,
    SET_LEFT_TITLE_ALIGN = 33,
    SET_RIGHT_TITLE_ATTR = 34,
    SET_RIGHT_TITLE_ALIGN = 35,
    SET_VIEW_FOLLOWS_CURSOR = 37, // scroll a window's view to keep its cursor visible
    SET_SHADOW_SIDES = 39,        // shadow of WinOpen windows: bit 0 above, bit 1 left
    SET_SHADOW_ATTR = 40,         // shadow attribute of WinOpen windows
    SET_CLEAR_ON_OPEN = 43,       // clear the display on open; the clear cell is background
    SET_CLEAR_CHAR = 44,          // character of the clear cell
    SET_CLEAR_ATTR = 45,          // attribute of the clear cell
    SET_FIELD_MOUSE_BUTTONS = 53,
    SET_CONTENT_FILL_CHAR = 59, // character that fills a new window's content
    SET_BLINK_CONTROL = 61,     // -1 leave the adapter, 0 bright backgrounds, 1 blinking
    SET_LABEL_MARKER = 62,
    SET_BUTTON_FACE_ATTR = 63,
    SET_BUTTON_PRESSED_ATTR = 64,
    SET_BUTTON_FOCUS_ATTR = 65,
    SET_BUTTON_PRESSED_FOCUS_ATTR = 66,
    SET_BUTTON_HOT_ATTR = 67,
    SET_BUTTON_SHADOW_ATTR = 68,
    SET_CHECK_LABEL_ATTR = 69,
    SET_CHECK_HOT_ATTR = 70,
    SET_CHECK_FOCUS_ATTR = 71,
    SET_CHECK_MARK_ATTR = 72,
    SET_DISABLED_ATTR = 74,
};

// The settings table; starts with the built-in defaults, never reset. Read it directly or
// through LibGetSetting; change it with LibSetSetting.
extern uint16_t LibSettings[LIB_SETTING_COUNT];

// Stores `value` in setting `index` and returns the previous value (op 103). An index
// outside 0..75 records error 3 and returns -1 (as a 16-bit word FFFFh), changing nothing.
int32_t LibSetSetting(int index, uint16_t value);
// The value of setting `index`; 0 for an index outside the table (no error recorded).
uint16_t LibGetSetting(int index);

// background * 16 + foreground, plus 08h when bright is exactly 1 and 80h when blink is
// exactly 1, truncated to 8 bits.
uint8_t MakeAttr(int foreground, int background, int bright, int blink);

// ===== Error store and operation ids ========================================================

// Error codes recorded in `lastError`.
enum LibError : uint16_t {
    ERR_CONTENT_MEMORY = 2,  // no memory for a window's cell array
    ERR_SETTING_INDEX = 3,   // setting index out of range
    ERR_RECORD_MEMORY = 6,   // no memory for a record or a string copy
    ERR_BAD_WINDOW = 8,      // not a valid window
    ERR_NO_FRAME = 9,        // the window has no frame
    ERR_TITLE_TOO_LONG = 10, // the title is longer than the edge
    ERR_CURSOR_OUTSIDE = 11, // cursor position outside the content
    ERR_BAD_SIZE = 16,       // a window or content size below 1
    ERR_DOES_NOT_FIT = 18,   // window with frame and shadow does not fit on the screen
    ERR_BOX_ORDER = 20,      // box corners out of order (WinDrawBox)
    ERR_RECT_OUTSIDE = 21,   // rectangle outside the content
    ERR_NO_FONT = 25,        // graphics screen type without a font
    ERR_FONT_WIDTH = 26,     // font cell width is not 8
    ERR_SCREEN_TYPE = 27,    // screen type above 8
    ERR_RECT_ORDER = 35,     // rectangle corners out of order (WinSetAttrRect)
    ERR_KEY_QUEUE_FULL = 37, // key queue full (input side)
    ERR_NO_SCREEN = 60,      // no terminal to draw on, or it is smaller than the screen
};

// Operation ids recorded in `currentOp` / `errorOp`.
enum LibOp : uint16_t {
    OP_WIN_DRAW_BOX = 4,
    OP_WIN_DESTROY = 7,
    OP_WIN_SET_ATTR_RECT = 17,
    OP_WIN_OPEN = 28,
    OP_WIN_HIDE = 29,
    OP_WIN_SHOW = 30,
    OP_WIN_GOTO_XY = 32,
    OP_WIN_WRITE = 33,
    OP_WIN_SET_TITLE = 44,
    OP_WIN_SCROLL_VIEW = 45,
    OP_WIN_SET_FILL_ATTR = 102,
    OP_LIB_SET_SETTING = 103,
};

extern uint16_t lastError; // last error code recorded; starts 0
extern uint16_t currentOp; // id of the operation now running; starts 0
extern uint16_t errorOp;   // currentOp when the last error was recorded; starts FFFFh

// Records `code` with the running operation's id. Never interrupts anything.
void LibSetError(uint16_t code);
// Why the screen could not be opened, after a failure with ERR_NO_SCREEN (one line, no
// newline); empty otherwise.
const char* LibScreenProblem();

// Handle registry: one list per object kind 0, 2, 3, 4 (kind 1 and others have none).
// Appends `object`; 0 with error 6 when no memory (or the kind has no list), else 1.
int RegAdd(int kind, const void* object);
// 1 when a node of that kind holds `object`, else 0.
int RegFind(int kind, const void* object);
// Unlinks and releases the node holding `object`; 1 when found, else 0.
int RegRemove(int kind, const void* object);

// ===== Library state ========================================================================

// Screen size in cells used by everything; 0 means "take it from the BIOS" at open. They
// keep their values after LibClose.
extern uint16_t screenCols, screenRows;
// Pixels per character cell for the mouse (8 x 8 on an 80 x 25 text screen); set by LibOpen.
extern uint16_t cellWidth, cellHeight;
extern bool libIsOpen;
// Display memory while open (the platform's cells, `screenCols` per row), else null.
extern Cell* videoMem;
// screenCols x screenRows cells in which screens are composed; null while closed.
extern Cell* screenBuffer;
// Copy of the display taken at open (setting 2 = 1), else null.
extern Cell* startupScreen;
// BIOS video mode at start-up; true when it was the monochrome mode 7.
extern uint8_t startupMode;
// Bottom and top of the window list, which is also the stacking order.
extern Window* firstWindow;
extern Window* lastWindow;
// The window whose text cursor is shown (set by the input field editor), or null.
extern Window* cursorWindow;
extern bool cursorShown;

// Mouse state shared with the input side: while `mouseGuard` is set, every display transfer
// hides the pointer around itself; `mouseCursorLevel` is the show/hide nesting level (the
// pointer is shown at 0 or more). The input side owns the operations that change them.
extern uint16_t mouseGuard;
extern int16_t mouseCursorLevel;

// Hooks. modeSetHook (cols, rows) runs before the built-in mode switch at open (a non-zero
// result is a failed mode switch) and after the hand-back at close (result ignored). moveCellsHook
// is the cell mover, the only code that touches display memory.
using ModeSetHook = int16_t (*)(uint16_t cols, uint16_t rows);
using MoveCellsHook = void (*)(Cell* dst, const Cell* src, uint32_t count);
using CursorMovedHook = int16_t (*)(Window* w, uint16_t code);
using NotifyHook = int16_t (*)(Window* w, uint16_t code, uint16_t phase, int16_t a, int16_t b,
                               int16_t c, int16_t d);
extern ModeSetHook modeSetHook;
extern MoveCellsHook moveCellsHook;
// Told of every cursor move: 9 the row may have changed, 10 within the row, 11 up or down.
extern CursorMovedHook cursorMovedHook;
// The window notification dispatcher; default WinNotify.
extern NotifyHook notifyHook;
// Called by WinDestroy to release a window's input fields, hot regions and controls; the
// input side installs it when it first attaches one. Null: nothing attached.
extern void (*winReleaseInputsHook)(Window* w);

// ===== Start-up and hand-back ===============================================================

// Takes over the display (capturing the start-up state, clearing the screen). Runs only
// while closed. 0 on success; -1 with ERR_NO_SCREEN when there is no screen of the needed
// size (see LibScreenProblem). Out of memory or a failed mode switch writes its line to
// standard output and ends the program with status 1.
int LibOpen();
// Gives the display back as LibOpen found it and releases all library memory; 0.
int LibClose();
// Captures the start-up video state, once per open.
void ScrCaptureStartup();
// Switches to the screen type's mode; 0, or -1 when the type is above 8.
int ScrSetMode(int type, int wantShadow);
// Text rows from the BIOS data area: byte + 1, and 25 when that is below 12 or above 60.
uint16_t BiosRows();
void BiosGetCursorPos(uint16_t& col, uint16_t& row);
void BiosGetCursorShape(uint16_t& start, uint16_t& end);
void BiosSetCursorShape(uint16_t start, uint16_t end);

// ===== Cells and display transfer ===========================================================

// Address of cell (col, row) in an array `rowWidth` cells wide.
Cell* CellAddr(Cell* cells, int col, int row, int rowWidth);
// Stores one cell; through the cell mover when target is the display.
void ScrPutCell(Cell* target, int col, int row, int rowWidth, uint8_t ch, uint8_t attr);
// Replaces the attribute of `count` cells from (col, row), never past the end of the row,
// by (old AND NOT mask) + (attr AND mask).
void ScrTintCells(Cell* target, int col, int row, int rowWidth, uint8_t attr, uint8_t mask,
                  int count);
// Fills `count` cells; the display in blocks of 128 cells through the cell mover.
void ScrFill(Cell* target, uint32_t count, uint8_t ch, uint8_t attr);
// Copies a width x height rectangle between two cell arrays (either may be the display).
void ScrCopyRect(const Cell* src, int srcCol, int srcRow, int srcWidth, Cell* dst, int dstCol,
                 int dstRow, int dstWidth, int width, int height);
// The default cell mover: copies `count` cells inside one display access.
void ScrMoveCells(Cell* dst, const Cell* src, uint32_t count);
// Bracket a transfer that touches display memory (hide and show the mouse pointer while
// `mouseGuard` is set); the end brings the changed cells onto the screen.
void ScrBeginAccess();
void ScrEndAccess();
// Recomposes the whole screen from the visible windows and shows it.
void ScrRefresh();

// ===== Frames and windows ===================================================================

// Title slots (WinSetEdgeTitle) and the index of each edge in the Frame arrays.
enum FrameEdgeSlot : int { EDGE_BOTTOM = 0, EDGE_TOP = 1, EDGE_LEFT = 2, EDGE_RIGHT = 3 };
// Title alignments; any other value centres the title.
constexpr uint8_t ALIGN_START = 0x11;
constexpr uint8_t ALIGN_END = 0x12;
constexpr uint16_t FRAME_NONE = 0xFFFF;

// A frame template: callers fill one and pass it to WinCreate, which keeps a private copy
// (titles included).
struct Frame {
    // FFFFh no frame; 0001h..00FFh every frame cell is that character; otherwise the high
    // byte (0..16) picks a box style.
    uint16_t style = 0;
    uint8_t frameAttr = 0x70;
    uint8_t titleAttr[4] = {0x0F, 0x0F, 0x0F, 0x0F};  // by FrameEdgeSlot
    uint8_t titleAlign[4] = {0x10, 0x10, 0x10, 0x10}; // by FrameEdgeSlot
    const char* title[4] = {nullptr, nullptr, nullptr, nullptr};
    // Cells (low byte character, high byte attribute) drawn instead of the corners; 0 none.
    uint16_t cornerTopLeft = 0, cornerTopRight = 0, cornerBottomLeft = 0, cornerBottomRight = 0;
    // Cells drawn over the last-but-one, the last and the first cell of the top edge.
    uint16_t topLastButOne = 0, topLast = 0, topFirst = 0;
    uint8_t shadowSides = 0; // 0 none; bit 0 above instead of below; bit 1 left, not right
    uint8_t shadowAttr = 0;
    uint8_t shadowMask = 0xFF; // attribute bits the shadow replaces
    // Characters of the vertical strip, the horizontal strip and the corner of the shadow;
    // 0 keeps the character beneath and changes the attribute only.
    uint8_t shadowVChar = 0, shadowHChar = 0, shadowCornerChar = 0;
};

using WindowEventHandler = int16_t (*)(Window* w, uint16_t code, uint16_t phase, int16_t a,
                                       int16_t b, int16_t c, int16_t d);

// Geometry and state of a window. Invariants: width, height, contentWidth, contentHeight
// are at least 1; the scroll offsets keep the view inside the content.
struct WindowView {
    uint16_t left = 0, top = 0;     // screen cell of the interior's top-left corner
    uint16_t width = 0, height = 0; // interior size
    uint16_t contentWidth = 0, contentHeight = 0;
    uint16_t scrollCol = 0, scrollRow = 0; // content cell in the interior's top-left cell
    uint16_t cursorCol = 0, cursorRow = 0; // cursor in the content
    uint8_t cursorStart = 6, cursorEnd = 7;
    uint8_t fillAttr = 0x07;
    bool hasFrame = false;
    bool hasShadow = false;
    // 0 nothing visible above overlaps; 1 only the frame ring or shadow; 2 the interior.
    uint8_t coverLevel = 0;
    bool visible = false;
    bool scrollAtEnd = false;
    WindowEventHandler eventHandler = nullptr;
};

// A window; the handle callers hold. Owned by the library, released by WinDestroy.
struct Window {
    Frame* frame = nullptr; // private copy, or null
    WindowView* view = nullptr;
    Cell* content = nullptr; // contentWidth x contentHeight cells
    Cell* saveUnder = nullptr;
    Field* fields = nullptr;
    HotRegion* hotRegions = nullptr;
    Control* controls = nullptr;
    Window* firstChild = nullptr;
    Window* nextSibling = nullptr;
    Window* parent = nullptr;
    Window* prev = nullptr;
    Window* next = nullptr;
};

// Creates a window (opening the library first when it is closed): interior at (left, top)
// of width x height, content of contentWidth x contentHeight, optional frame template,
// content filled with setting 59 in fillAttr; shown at once when `show` is non-zero (then,
// with keepCursor 0, the hardware cursor is hidden). Null on failure: 18 does not fit,
// 16 a size below 1, 6/2 no memory, ERR_NO_SCREEN no screen.
Window* WinCreate(int left, int top, int width, int height, int contentWidth, int contentHeight,
                  const Frame* frame, uint8_t fillAttr, int keepCursor, int show);
// WinCreate with content the size of the interior and frame, fill and visibility from the
// settings (op 28).
Window* WinOpen(int left, int top, int width, int height);
// Destroys a window and what it owns; the last one closes the library (op 7). 0, -1 (8), or
// the handler's refusal value.
int WinDestroy(Window* w);
// Shows / hides a window (ops 30, 29): 0, or -1 (8, or refused by the handler).
int WinShow(Window* w);
int WinHide(Window* w);
// Sets the top title (op 44): 0, or -1 with 8, 9 (no frame), 10 (longer than the width), 6.
int WinSetTitle(Window* w, const char* title);
// Sets or clears (null) the title of one edge; 0, or -1 with 6. Redraws a visible window.
int WinSetEdgeTitle(Window* w, const char* title, int slot);
// Sets the fill attribute (op 102); the previous one (0..255), or -1 (8).
int WinSetFillAttr(Window* w, int attr);
// 1 when `w` is in the window list, else 0.
int WinIsValid(const Window* w);
// The topmost visible window at a screen cell, or null.
Window* WinAtPoint(int col, int row);
// 1 when `other` is `w` or one of its direct children.
int WinIsSelfOrChild(const Window* w, const Window* other);
// The first visible window from `start` upward whose frame box or shadow holds the cell,
// with the kind of hit (0 frame box or a shadow character; 1000h/2000h/3000h + shadow
// attribute a tinting shadow strip or corner; 4000h the untouched cells of a shadow's box).
Window* WinAtCell(int col, int row, Window* start, uint16_t& kind);
// 0 outer boxes apart, 1 only the frame ring or shadow overlapped, 2 the interior.
int WinOverlap(const Window* lower, const Window* upper);
// 1 when a window with that frame template and geometry fits on the screen, else 0.
int WinFits(const Frame* frame, int left, int top, int width, int height);
// A frame template from the settings (style 14, attributes 15..19 and 32..35, shadow 39/40).
void FrameFromSettings(Frame& f);
// Calls the window's eventHandler, if any; its result, else 0.
int16_t WinNotify(Window* w, uint16_t code, uint16_t phase, int16_t a, int16_t b, int16_t c,
                  int16_t d);

// Copies the window's visible content onto its interior in `target` (screenCols wide).
void WinBlit(Window* w, Cell* target);
// Brings the window's interior on the display up to date.
void WinRedraw(Window* w);
// Writes one interior cell to the display unless a window above hides it (level 2 for
// content cells).
void WinScreenCell(Window* w, int col, int row, uint8_t ch, uint8_t attr, int level);

// Draws a window's frame (with titles and overrides) into `target` (screenCols wide); 0.
int FrameDraw(Cell* target, Window* w);
// Draws one straight edge, with an optional title.
void FrameEdge(Cell* target, int col0, int row0, int col1, int row1, uint8_t ch, uint8_t attr,
               const char* title, uint8_t titleAttr, uint8_t align, bool merge, int edge);
// Writes one frame character merged with the line character already there.
void ScrPutLineChar(Cell* target, int col, int row, uint8_t ch, uint8_t attr, int edge);
// The line character joining old and new arms (see the arm codes of the line characters).
uint8_t LineMerge(uint16_t oldArms, uint16_t newArms, uint16_t mask);
// The arms of a line character B3h..DAh (up, right, down, left nibbles), else 0.
uint16_t LineArms(uint8_t ch);
// Draws the window's drop shadow into `target`; 0.
int ShadowDraw(Cell* target, Window* w);
// Box characters by style entry 0..16: top, TR, right, BR, bottom, BL, left, TL.
extern const uint8_t boxTable[17][8];

// ===== Writing into windows and the cursor ==================================================

constexpr uint16_t CURSOR_UP = 0xF000;
constexpr uint16_t CURSOR_DOWN = 0xF001;
constexpr uint16_t CURSOR_LEFT = 0xF002;
constexpr uint16_t CURSOR_RIGHT = 0xF003;
constexpr int VIEW_UP = 16;
constexpr int VIEW_DOWN = 17;
constexpr int VIEW_RIGHT = 18;
constexpr int VIEW_LEFT = 19;

// Cell writers without position checks: callers keep every cell inside the content.
void WinPutCellAt(Window* w, int col, int row, uint8_t ch, uint8_t attr);
void WinPutStringAt(Window* w, int col, int row, const char* s, uint8_t attr);
void WinPutCharAtCursor(Window* w, uint8_t ch, uint8_t attr);
// Teletype output at the cursor (op 33): the string's length, or -1 (8).
int WinWrite(Window* w, const char* s);
// One teletype character (backspace, line feed, carriage return, or a printed one); 0.
int WinPutChar(Window* w, uint8_t ch);
// Moves the cursor one cell forward (1) or back (anything else), wrapping by setting 22.
void WinAdvance(Window* w, int direction);
// Scrolls the content up one row, blanking the last in fillAttr.
void WinScrollUp(Window* w);
// Moves the cursor (op 32) and lets the view follow: 0, or -1 with 8, 11.
int WinGotoXY(Window* w, unsigned col, unsigned row);
// Moves the cursor n cells in a CURSOR_* direction when it stays inside: 1 moved, 0 not.
int WinMoveCursor(Window* w, uint16_t direction, int n);
// Scrolls the view n cells in a VIEW_* direction (op 45): 0, 1 it would leave the
// content, -1 (8, or an unknown direction without an error code).
int WinScrollView(Window* w, int direction, int n);
// Smallest scroll change that shows the cursor; 1 when the offsets changed.
int WinKeepCursorVisible(WindowView* v);
// Lets the view follow the cursor (setting 37), redraws, updates the hardware cursor.
void WinFollowCursor(Window* w);
// Sets the attribute of a content rectangle (op 17): 0, or -1 with 8, 21, 35.
int WinSetAttrRect(Window* w, int col0, int row0, int col1, int row1, uint8_t attr);
// Draws a box of line characters in the content (op 4): 0, or -1 with 8, 21, 20.
int WinDrawBox(Window* w, uint16_t style, int col0, int row0, int col1, int row1);

// Brings the hardware cursor in line with cursorWindow (shown at its cursor cell when that
// is visible and uncovered, else hidden).
void CursorUpdate();
void CursorShow(Window* w);
void CursorHide();
void CursorPlace(Window* w);

#include "winlib/winlib_input.h"
