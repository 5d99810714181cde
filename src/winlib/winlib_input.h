#pragma once
// The window library's input side: key codes, the keyboard queue, the clock, the mouse driver
// wrappers, events and hot regions, push buttons, check boxes, radio buttons and input fields.
// Included at the end of winlib/winlib.h; include that header rather than this one.
//
// Errors follow the rest of the library: an operation with an id sets `currentOp`, records a
// failure with LibSetError and returns -1 or null.

#include "winlib/winlib.h"

#include <cstdint>

// ncurses defines some of the same key names as macros; keep its definitions out of the way
// while ours are declared, and give them back afterwards so terminal code still sees them.
#pragma push_macro("KEY_BACKSPACE")
#pragma push_macro("KEY_ENTER")
#pragma push_macro("KEY_HOME")
#pragma push_macro("KEY_UP")
#pragma push_macro("KEY_LEFT")
#pragma push_macro("KEY_RIGHT")
#pragma push_macro("KEY_END")
#pragma push_macro("KEY_DOWN")
#undef KEY_BACKSPACE
#undef KEY_ENTER
#undef KEY_HOME
#undef KEY_UP
#undef KEY_LEFT
#undef KEY_RIGHT
#undef KEY_END
#undef KEY_DOWN

// Key codes: a character is its code 1..255 (high byte 0); an extended key is its keyboard
// scan code in the high byte (low byte 0). Mouse and control events share the same 16-bit
// space with the codes 0xF0xx, which no key produces.
constexpr uint16_t KEY_BACKSPACE = 8;
constexpr uint16_t KEY_TAB = 9;
constexpr uint16_t KEY_ENTER = 13;
constexpr uint16_t KEY_ESC = 27;
constexpr uint16_t KEY_SPACE = 32;
constexpr uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_INS = 0x5200;
constexpr uint16_t KEY_DEL = 0x5300;
constexpr uint16_t KEY_CTRL_LEFT = 0x7300;
constexpr uint16_t KEY_CTRL_RIGHT = 0x7400;
constexpr uint16_t KEY_CTRL_END = 0x7500;
constexpr uint16_t KEY_CTRL_PGDN = 0x7600;
constexpr uint16_t KEY_CTRL_HOME = 0x7700;
constexpr uint16_t KEY_CTRL_PGUP = 0x8400;

#pragma pop_macro("KEY_BACKSPACE")
#pragma pop_macro("KEY_ENTER")
#pragma pop_macro("KEY_HOME")
#pragma pop_macro("KEY_UP")
#pragma pop_macro("KEY_LEFT")
#pragma pop_macro("KEY_RIGHT")
#pragma pop_macro("KEY_END")
#pragma pop_macro("KEY_DOWN")

// ===== Operation ids and error codes ========================================================

// Operation ids of the input side.
enum InputOp : uint16_t {
    OP_FLD_GET_LENGTH = 50,
    OP_FLD_CREATE = 54,
    OP_FLD_FREE = 58,
    OP_FLD_GET_NUMBER = 60,
    OP_FLD_GET_INT = 61,
    OP_FLD_EDIT = 69,
    OP_FLD_SET_TYPE = 71,
    OP_FLD_SET_TEXT = 72,
    OP_FLD_SET_FILL = 107,
    OP_BTN_CREATE = 129,
    OP_CTL_SET = 132,
    OP_CTL_GET = 133,
    OP_CHECK_BOX_CREATE = 138,
    OP_RADIO_CREATE = 139,
    OP_KBD_QUEUE_KEY = 151,
    OP_FLD_GET_TEXT = 159,
};

// Error codes of the input side (37, key queue full, is with the others in winlib.h).
enum InputError : uint16_t {
    ERR_FIELD_BROKEN = 44,    // a field's value no longer has one character per underscore
    ERR_FIELD_NO_ROOM = 45,   // the field does not fit in the window's content at (x, y)
    ERR_CONTROL_NO_ROOM = 49, // the control does not fit in the content, or x or y negative
    ERR_BAD_FIELD = 52,       // not a live input field
    ERR_BAD_CONTROL = 58,     // not a valid control
    ERR_BAD_PROPERTY = 59,    // control property number out of range
};

// ===== Keyboard and clock ===================================================================

// 1 when a key is waiting in the key queue (reading one from the console when the queue is
// empty), else 0. Waits only for the second half of an extended key.
int KbdPoll();
// The oldest key, waiting until there is one.
uint16_t KbdGetKey();
// Appends a key to the 64-key queue: 0, or -1 with error 37 (op 151) when it is full; the
// key is dropped then.
int KbdQueueKey(uint16_t key);
// Milliseconds since midnight from the system clock (resolution: hundredths of seconds).
uint32_t ClockMillis();

// ===== Mouse driver =========================================================================

// Library-wide mouse state (mouseCursorLevel and mouseGuard are declared above).
extern bool mouseEventsOn;   // mouse polling produces events
extern uint16_t buttonCount; // buttons the driver reported at the last reset

// Driver reset: the number of buttons, or -1 without a driver; mouseCursorLevel becomes -1.
int MouseReset();
// Shows the pointer (the level rises only while it is below 0) / hides it (level falls).
void MouseShowCursor();
void MouseHideCursor();
// Button status (bit 0 left, bit 1 right, bit 2 middle) and pointer position in pixels.
uint16_t MouseGetState(int16_t* x, int16_t* y);
// Moves the pointer to a pixel position.
void MouseMoveTo(int16_t x, int16_t y);
// For button 1, 2 or 4 (any other value counts as 4): the button status, the presses
// (releases) since the last call and the position of the last one.
uint16_t MousePressInfo(uint16_t button, uint16_t* count, int16_t* x, int16_t* y);
uint16_t MouseReleaseInfo(uint16_t button, uint16_t* count, int16_t* x, int16_t* y);
// Detects the mouse and turns mouse events on (hooks, pointer guard, pointer shown, lastEvent
// filled): 0, or -1 when no driver answers (nothing changes then).
int MouseStart();
// Resets the driver (removing the pointer) and turns mouse events and the guard off.
void MouseStop();

// ===== Events and hot regions ===============================================================

// Mouse event codes: 0xF000 + kind bit + button bit (1 left, 2 right, 4 middle).
constexpr uint16_t EV_LEFT_DOWN = 0xF011;
constexpr uint16_t EV_RIGHT_DOWN = 0xF012;
constexpr uint16_t EV_MIDDLE_DOWN = 0xF014;
constexpr uint16_t EV_LEFT_UP = 0xF021;
constexpr uint16_t EV_RIGHT_UP = 0xF022;
constexpr uint16_t EV_MIDDLE_UP = 0xF024;
constexpr uint16_t EV_MOVE = 0xF040;
constexpr uint16_t EV_LEFT_DRAG = 0xF081;
constexpr uint16_t EV_RIGHT_DRAG = 0xF082;
constexpr uint16_t EV_MIDDLE_DRAG = 0xF084;
constexpr uint16_t EV_PRESS = 0xF010;
constexpr uint16_t EV_RELEASE = 0xF020;
constexpr uint16_t EV_DRAG = 0xF080;

// A code whose high byte is F0h is a mouse event.
constexpr bool EventIsMouse(uint16_t code) {
    return (code & 0xFF00) == 0xF000;
}
// A code with all the bits of F010h is a press; of F080h a drag.
constexpr bool EventIsPress(uint16_t code) {
    return (code & EV_PRESS) == EV_PRESS;
}
constexpr bool EventIsDrag(uint16_t code) {
    return (code & EV_DRAG) == EV_DRAG;
}
// The button bits of a mouse event code.
constexpr uint16_t EventButton(uint16_t code) {
    return code & 7;
}

// One mouse or control event, copied by value into and out of the event queue.
struct Event {
    uint16_t code = 0;          // event code, or the code a control posted
    Window* window = nullptr;   // window under the pointer when the event was made, or null
    void* data = nullptr;       // user data of the matching hot region (set by HotFind)
    int16_t x = 0, y = 0;       // pointer position in pixels
    int16_t col = -1, row = -1; // window content position; -1 without a window
    uint16_t buttons = 0;       // button status when queued
    uint16_t clicks = 0;        // press or release count; 0 for movement
    uint32_t time = 0;          // ClockMillis when queued
};

// The library-wide event record the field editor reads events into.
extern Event lastEvent;

// Polls the mouse into the event queue (when mouse events are on); 1 when the queue holds an
// event, else 0.
int MousePoll();
// Waits for the next input: a queued mouse or control event is copied into `ev` and its code
// returned; otherwise a key code is returned and `ev` is left unchanged.
uint16_t EventWait(Event* ev);
// Copies the oldest event into `ev` and returns its code, or 0 when the queue is empty.
uint16_t EventTake(Event* ev);
// Puts a copy of `ev` at the front of the queue: its code, or -1 when the queue is full.
int EventUnget(Event* ev);
// Sets ev's code (and its time when 0) and appends a copy: the code, or -1 when `ev` is null
// or the queue is full.
int EventPost(uint16_t code, Event* ev);
// Fills ev's time, window, content position and pixel position from a pixel position.
void EventLocate(Event* ev, int16_t x, int16_t y);

// Hot-region callback: called with the event; its result is ignored.
using HotCallback = int (*)(Event* ev);

// A rectangle of one window's content that answers one event code. Coordinates are inclusive
// and edge-encoded: 7FFFh is the frame column right of the content (the frame row below it);
// 7000h..7FFEh count from the visible right (bottom) edge, 7FFEh being the last visible
// column (row); negative values reach the left frame column or top frame row.
struct HotRegion {
    HotRegion* next = nullptr; // next region of the same window (newest first)
    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint16_t code = 0;    // event code answered, for example EV_LEFT_DOWN
    int16_t busy = 0;     // non-zero while the callback runs
    void* data = nullptr; // handed to the callback in the event's data
    HotCallback callback = nullptr;
};

// Adds a region to a window (corners swapped into order, far edges encoded): 0, or -1 with
// error 8 (not a valid window) or 6 (no memory).
int HotAdd(Window* w, int left, int top, int right, int bottom, HotCallback callback, uint16_t code,
           void* data);
// The first idle region of ev's window that answers ev's code at its position (its data is
// stored in the event), or null.
HotRegion* HotFind(Event* ev);
// Runs the callback of the matching region: 1 when one ran, else 0.
int HotDispatch(Event* ev);

// The hooks through which the field editor reads, returns and dispatches events.
using GetEventHook = uint16_t (*)(Event* ev);
using EventHook = int (*)(Event* ev);
extern GetEventHook hookGetEvent; // KbdGetKey (record ignored); EventWait after MouseStart
extern EventHook hookUngetEvent;  // NoOpHook; EventUnget after MouseStart
extern EventHook hookDispatch;    // null until MouseStart sets HotDispatch
// A hook that does nothing and returns 0.
int NoOpHook(Event* ev);

// ===== Push buttons, check boxes and radio buttons ==========================================

constexpr uint16_t CTL_BUTTON = 1;
constexpr uint16_t CTL_CHECK_BOX = 2;
constexpr uint16_t CTL_RADIO = 3;

// Messages sent to a control's handler.
constexpr uint16_t CM_DRAW = 0xE101;
constexpr uint16_t CM_PRESSED_CHANGED = 0xE104;
constexpr uint16_t CM_CHECKED_CHANGED = 0xE106;

// Control properties (CtlGet / CtlSet); 1..6 can only be read.
enum ControlProperty : int {
    PROP_KIND = 1,
    PROP_X = 2,
    PROP_Y = 3,
    PROP_WIDTH = 4,
    PROP_HEIGHT = 5,
    PROP_VALUE = 6,
    PROP_PRESSED = 7,
    PROP_FOCUSED = 8,
    PROP_CHECKED = 9,
    PROP_DISABLED = 10,
    PROP_GLYPHS = 11, // 11..18: glyphs[0..7]
    PROP_ATTRS = 19,  // 19..34: attrs[0..15]
    PROP_FLAGS = 35,
    PROP_HOT_START = 36,
    PROP_HOT_END = 37,
    PROP_GROUP = 38,
    PROP_LAST = 42, // 39..42 are spare, always 0
};

struct Control;
// Message procedure: (control, message, parameter event) returns 0 for every message here.
using ControlHandler = int (*)(Control* c, uint16_t message, Event* param);
using ControlDraw = void (*)(Control* c);

// One push button, check box or radio button, linked into its window's control list.
// Invariant: the control lies inside its window's content (x, y >= 0, x + width and
// y + height within the content size); `label` is the control's own copy.
struct Control {
    Control* next = nullptr;
    Window* window = nullptr;
    uint16_t kind = 0; // CTL_BUTTON, CTL_CHECK_BOX or CTL_RADIO
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0; // shadow included
    uint16_t value = 0;             // code posted when activated
    uint16_t pressed = 0, focused = 0, checked = 0, disabled = 0;
    uint16_t glyphs[8] = {};           // glyphs[7]: saved background character
    uint8_t attrs[16] = {};            // attrs[7]: saved background attribute
    uint16_t flags = 0;                // 1/2/4 activating buttons, 200h shadow right, 100h box left
    uint16_t hotStart = 0, hotEnd = 0; // highlighted label span, end exclusive
    uint16_t group = 0;                // radio group; FFFFh check boxes, 0 buttons
    uint16_t spare[4] = {};
    char* label = nullptr; // label without its markers
    ControlHandler handler = nullptr;
    ControlDraw draw = nullptr;
    uint16_t* bound = nullptr; // receives `checked` (check boxes and radio buttons)
};

// Creates a push button at content (x, y) posting `value`; flags 0 is the standard style
// (left button, shadow right). Null with error 8 (window), 49 (does not fit) or 6 (op 129).
Control* BtnCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t flags);
// Creates a check box (op 138) / radio button of a group (op 139); `bound` (may be null)
// receives the checked state. Null with error 8, 49 or 6.
Control* CheckBoxCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t flags,
                        uint16_t* bound);
Control* RadioCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t group,
                     uint16_t flags, uint16_t* bound);
// A property's value (bytes zero-extended), or -1 with error 58 (not a control) or 59
// (property outside 1..42) (op 133).
int CtlGet(Control* c, int property);
// Sets property 7..42, notifying pressed/checked changes and redrawing when asked: the old
// value, or -1 with error 58 or 59 (op 132).
int CtlSet(Control* c, int property, int value, int redraw);
// 1 when `c` is a control of a valid window, else 0.
int CtlValid(const Control* c);
// Display length of a label (marker characters not counted).
int LabelLength(const char* label);
// Copies the label without markers into `dst` (LabelLength + 1 bytes) and gives the
// highlighted span [start, end); returns the first highlighted character, or 0 for none.
char LabelStrip(char* dst, const char* label, uint16_t* start, uint16_t* end);
// The hot-region callback of every control: hands the event to the control's handler.
int CtlRegionProc(Event* ev);

// ===== Input fields =========================================================================

// Character classes of a field (Field::type).
constexpr uint8_t FLD_ANY = 0x00;
constexpr uint8_t FLD_PRINTABLE = 0x01; // 32..126; overrides the other bits
constexpr uint8_t FLD_LETTERS = 0x02;
constexpr uint8_t FLD_DIGITS = 0x04;
constexpr uint8_t FLD_SPACE = 0x08;
constexpr uint8_t FLD_SIGNS = 0x10;
constexpr uint8_t FLD_POINT = 0x20;
// Code-page characters 128..255, also beside FLD_PRINTABLE (what a UTF-8 terminal types
// beyond ASCII, turned into the codes the screen shows).
constexpr uint8_t FLD_HIGH = 0x40;

// A one-line input field: a label and a template in which each underscore is one character of
// the value. Invariant: strlen(value) equals the number of underscores in `tmpl`; the i-th
// value character belongs to the i-th underscore. Registered as kind 2 while alive.
struct Field {
    uint8_t type = FLD_PRINTABLE; // classes accepted when typing
    uint8_t fill = 0;             // character of an empty position; 0 the type's default
    uint8_t holdAtEnd = 0;        // typing into the last position keeps the cursor there
    // A typed key that would push the last character out (insert mode) or, with the cursor
    // held on the last position after typing there, replace that character is refused with
    // a beep: a name longer than the field is not silently shortened into another one.
    uint8_t keepWhole = 0;
    // Set by FldSetText on a keepWhole field given a text longer than the field: the value
    // is only its start, so every change but clearing it (Ctrl+Home) is refused with a beep.
    uint8_t cut = 0;
    char* label = nullptr;
    uint8_t labelAttr = 0x70;
    char* tmpl = nullptr; // the template
    uint8_t fieldAttr = 0x07;
    char* value = nullptr;
};

// Insert mode of the field editor; off at start, toggled by Ins, kept across edits.
extern bool insertMode;

// Creates a field (op 54); null with error 6, or null without an error for a template with
// no underscore.
Field* FldCreate(const char* label, const char* tmpl);
// Releases a field (op 58): 0, or -1 with error 52.
int FldFree(Field* f);
// Sets the fill character and fills the value with it (op 107): 0, or -1 (52).
int FldSetFill(Field* f, uint8_t ch);
// Sets the character classes and clears the value (op 71): 0, or -1 (52).
int FldSetType(Field* f, uint8_t type);
// Copies up to N characters of `text` into the value, spaces after, and sets Field::cut:
// the number copied, or -1 (52, 44) (op 72).
int FldSetText(Field* f, const char* text);
// Copies the value without trailing spaces into `dst` (N + 1 bytes): its length, or -1
// (52, 44) (op 159).
int FldGetText(Field* f, char* dst);
// The number of value characters N, or -1 (52) (op 50).
int FldGetLength(Field* f);
// The value read as a decimal integer, truncated to 16 bits; -1 (52, 44) (op 61).
int16_t FldGetInt(Field* f);
// The displayed text's digits, signs and points read as a decimal number; 0 on error (op 60).
long double FldGetNumber(Field* f);
// Draws the field at content (x, y) of a window: the template with the value after the
// label, and the label too when `withLabel` is set.
void FldDraw(Window* w, int x, int y, Field* f, int withLabel);
// Edits the field drawn at (x, y) and returns the code of the key or mouse event that ended
// the edit; -1 with error 52, 8, 44 or 45 (op 69).
int FldEdit(Window* w, int x, int y, Field* f);
