// Push buttons, check boxes and radio buttons: one record, numbered properties, a message
// protocol, drawing, mouse tracking and activation by posting the control's value.

#include "winlib/input_internal.h"
#include "winlib/winlib.h"

#include <cstring>
#include <new>

namespace {

// Attribute slots of push buttons.
enum ButtonSlot {
    BTN_FACE = 0,
    BTN_FACE_PRESSED = 1,
    BTN_FACE_FOCUSED = 2,
    BTN_FACE_PRESSED_FOCUSED = 3,
    BTN_HOT = 4,
    BTN_SHADOW = 5,
    BTN_FRAME = 6,
    // Shared by all kinds of control: saveBackground writes this slot whatever the control is.
    SLOT_SAVED = 7,
    BTN_DISABLED = 8,
};

// Attribute slots of check boxes and radio buttons.
enum CheckSlot {
    CHK_LABEL = 0,
    CHK_LABEL_FOCUSED = 1,
    CHK_MARK = 2,
    CHK_MARK_FOCUSED = 3,
    CHK_MARK_PRESSED = 4,
    CHK_HOT = 5,
    CHK_BRACKETS = 6,
    // Slot 7 is skipped here because it is SLOT_SAVED.
    CHK_MARK_CHECKED = 8,
    CHK_LABEL_CHECKED = 9,
    CHK_BRACKETS_FOCUSED = 10,
    CHK_BRACKETS_CHECKED = 11,
    CHK_DISABLED = 12,
};

constexpr uint16_t STYLE_BUTTON = 0x221; // left button, shadow right
constexpr uint16_t STYLE_CHECK = 0x121;  // left button, box left of the label
// makeControl masks this bit out of the flags, whether they come from the caller or from the
// standard style.
constexpr uint16_t FLAG_CLEARED = 0x1000;
// Mask of the mouse-button bits in a control's flags; they line up with the bits of EventButton
// and of the MouseGetState status, so the three can be ANDed together.
constexpr uint16_t ACTIVATING = 7;

uint8_t settingByte(int index) {
    // The high byte is lost, so a setting that uses 0xFFFF as a special value has to be read from
    // LibSettings directly.
    return static_cast<uint8_t>(LibSettings[index] & 0xFF);
}

// A marker of 0 turns marker handling off: LabelLength and LabelStrip then take every character as
// text.
uint8_t labelMarker() {
    return settingByte(SET_LABEL_MARKER);
}

// A control without a handler answers 0, which CtlSet takes as success.
int send(Control* c, uint16_t message, Event* param) {
    return c->handler ? c->handler(c, message, param) : 0;
}

void redraw(Control* c) {
    if (c->draw) {
        c->draw(c);
    }
}

// Recolours the highlighted span of a label written from content column `col`.
void tintHotSpan(Control* c, int col, uint8_t attr) {
    // hotEnd is one past the span while the rectangle's right column is inclusive, hence the - 1:
    // span 1 to 2 at col 5 recolours just column 6. An empty span is skipped.
    if (c->hotEnd > c->hotStart) {
        WinSetAttrRect(c->window, col + c->hotStart, c->y, col + c->hotEnd - 1, c->y, attr);
    }
}

// The pointer position in the content coordinates of the control's window.
void pointerCell(const Control* c, int16_t px, int16_t py, int& cx, int& cy) {
    const WindowView* v = c->window->view;
    // Pixels become screen cells, then window cells, then content cells. With 8-pixel cells, px
    // 200, a view at column 10 and scrollCol 3, cx is 25 - 10 + 3 = 18.
    cx = px / cellWidth - v->left + v->scrollCol;
    cy = py / cellHeight - v->top + v->scrollRow;
}

bool insideControl(const Control* c, int cx, int cy) {
    // The far edges are exclusive: x 4 with width 6 covers columns 4 to 9. The shadow cells of a
    // push button count as inside.
    return cx >= c->x && cx < c->x + c->width && cy >= c->y && cy < c->y + c->height;
}

// After the buttons came up: 1 when the driver saw a release of `button` inside the control.
int releasedInside(Control* c, uint16_t button) {
    uint16_t count = 0;
    int16_t rx = 0, ry = 0;
    // The position of the release decides, not where the pointer is by now, since it may have
    // moved on after the button came up.
    MouseReleaseInfo(button, &count, &rx, &ry);
    if (count == 0) {
        return 0;
    }
    int cx = 0, cy = 0;
    pointerCell(c, rx, ry, cx, cy);
    return insideControl(c, cx, cy) ? 1 : 0;
}

// Follows the mouse from a press on a push button until the activating buttons are up; the
// face is pushed in while the pointer is on it. 1 for a click, 0 for none, -1 for a bad event.
int BtnTrack(Event* ev) {
    // The control travels in ev->data, where addRegions put it as the region's data.
    if (!ev->window || !ev->data) {
        return -1;
    }
    auto* c = static_cast<Control*>(ev->data);
    // Every activating button of the control is followed, not just the one that was pressed;
    // tracking goes on until all of them are up.
    uint16_t activating = c->flags & ACTIVATING;
    uint16_t button = EventButton(ev->code);
    for (;;) {
        int16_t px = 0, py = 0;
        uint16_t status = MouseGetState(&px, &py);
        int cx = 0, cy = 0;
        pointerCell(c, px, py, cx, cy);
        bool inside = insideControl(c, cx, cy);
        bool up = (status & activating) == 0;
        // Leaving the control or letting go draws the face out again; tracking goes on after
        // leaving, so the pointer can come back and push it in once more.
        if (c->pressed && (!inside || up)) {
            c->pressed = 0;
            redraw(c);
            // The face has just moved one column back to the left, and the pointer moves with it
            // to stay over the same character.
            if (cx > 0 && cx < c->x + c->width && cy >= 0 && cy < c->y + c->height - 1) {
                MouseMoveTo(static_cast<int16_t>(px - cellWidth), py);
            }
        } else if (!c->pressed && inside && (status & 1)) {
            c->pressed = 1;
            redraw(c);
            // The last column and the bottom row hold the shadow, so the pointer is left alone
            // there. Elsewhere cx + 1 is at most the last column, so the moved pointer is still
            // inside.
            if (cx < c->x + c->width - 1 && cy < c->y + c->height - 1) {
                MouseMoveTo(static_cast<int16_t>(px + cellWidth), py);
            }
        }
        // Tested after the branches above, so a pushed-in face is already drawn out when the
        // result is worked out.
        if (up) {
            return releasedInside(c, button);
        }
    }
}

// Check boxes and radio buttons: like BtnTrack, without moving the pointer, following only
// the activating buttons that were down in the press event.
int CheckTrack(Event* ev) {
    if (!ev->window || !ev->data) {
        return -1;
    }
    auto* c = static_cast<Control*>(ev->data);
    // With flags 0x121 and buttons 3 down, held is 3 & 0x121 & 7 = 1. When nothing is left, the
    // loop is skipped and the release is looked up at once.
    uint16_t held = ev->buttons & c->flags & ACTIVATING;
    uint16_t button = EventButton(ev->code);
    if (held != 0) {
        for (;;) {
            int16_t px = 0, py = 0;
            uint16_t status = MouseGetState(&px, &py);
            if ((status & held) == 0) {
                break;
            }
            int cx = 0, cy = 0;
            pointerCell(c, px, py, cx, cy);
            uint16_t inside = insideControl(c, cx, cy) ? 1 : 0;
            // Redraws on a change only, so a pointer resting in one place does not repaint the
            // control on every pass.
            if (inside != c->pressed) {
                c->pressed = inside;
                redraw(c);
            }
        }
    }
    // The pressed look ends here, before CheckHandler changes the checked state and draws the
    // control again.
    if (c->pressed) {
        c->pressed = 0;
        redraw(c);
    }
    return releasedInside(c, button);
}

// Draws one of two pictures in the same rectangle: the face at c->x with a shadow to its right and
// below, or the face one column to the right with the shadow wiped out. The cells passed over are
// painted from the background kept by saveBackground, so that must have run first.
void BtnDraw(Control* c) {
    Window* w = c->window;
    int face = c->x;
    uint8_t attr;
    if (!c->pressed) {
        uint8_t shadow = c->attrs[BTN_SHADOW];
        // For x 4, y 2, width 5 and height 2 the face takes columns 4 to 7 of row 2, and the
        // shadow takes column 8 of row 2 and columns 5 to 8 of row 3. The row loop below then has
        // nothing to do.
        int col = c->x + c->width - 1;
        WinPutCellAt(w, col, c->y, static_cast<uint8_t>(c->glyphs[0]), shadow);
        for (int row = c->y + 1; row < c->y + c->height - 1; ++row) {
            WinPutCellAt(w, col, row, static_cast<uint8_t>(c->glyphs[1]), shadow);
        }
        int bottom = c->y + c->height - 1;
        for (int x = c->x + 1; x <= col; ++x) {
            WinPutCellAt(w, x, bottom, static_cast<uint8_t>(c->glyphs[2]), shadow);
        }
        attr = c->attrs[c->focused ? BTN_FACE_FOCUSED : BTN_FACE];
    } else {
        // One saved cell stands for the whole left column and bottom row, so the result matches
        // the surroundings only on an even background.
        uint8_t ch = static_cast<uint8_t>(c->glyphs[7]);
        uint8_t saved = c->attrs[SLOT_SAVED];
        for (int row = c->y; row < c->y + c->height; ++row) {
            WinPutCellAt(w, c->x, row, ch, saved);
        }
        int bottom = c->y + c->height - 1;
        for (int x = c->x; x < c->x + c->width; ++x) {
            WinPutCellAt(w, x, bottom, ch, saved);
        }
        // The shifted face runs up to the last column and so covers the shadow cell on the label's
        // row.
        face = c->x + 1;
        attr = c->attrs[c->focused ? BTN_FACE_PRESSED_FOCUSED : BTN_FACE_PRESSED];
    }
    // Overrides the choice made above in both pictures; the highlighted span keeps its own colour
    // all the same.
    if (c->disabled) {
        attr = c->attrs[BTN_DISABLED];
    }
    // The label goes first, because the tint only recolours cells that are already written.
    WinPutStringAt(w, face, c->y, c->label, attr);
    tintHotSpan(c, face, c->attrs[BTN_HOT]);
}

// The states are ranked: disabled, then focused, then checked, then plain. The pressed colour
// belongs to the plain state, so a focused or checked control keeps its colours while the mouse is
// held on it.
void CheckDraw(Control* c) {
    uint8_t label, brackets, mark;
    if (c->disabled) {
        label = brackets = mark = c->attrs[CHK_DISABLED];
    } else if (c->focused) {
        label = c->attrs[CHK_LABEL_FOCUSED];
        brackets = c->attrs[CHK_BRACKETS_FOCUSED];
        mark = c->attrs[CHK_MARK_FOCUSED];
    } else if (c->checked) {
        label = c->attrs[CHK_LABEL_CHECKED];
        brackets = c->attrs[CHK_BRACKETS_CHECKED];
        mark = c->attrs[CHK_MARK_CHECKED];
    } else {
        label = c->attrs[CHK_LABEL];
        brackets = c->attrs[CHK_BRACKETS];
        mark = c->attrs[c->pressed ? CHK_MARK_PRESSED : CHK_MARK];
    }
    Window* w = c->window;
    // Bracket, mark and bracket take three cells and the label starts at c->x + 3, which is the
    // extraWidth of 3 that CheckCreate passes.
    WinPutCellAt(w, c->x, c->y, static_cast<uint8_t>(c->glyphs[2]), brackets);
    WinPutCellAt(w, c->x + 1, c->y, static_cast<uint8_t>(c->glyphs[c->checked ? 1 : 0]), mark);
    WinPutCellAt(w, c->x + 2, c->y, static_cast<uint8_t>(c->glyphs[3]), brackets);
    WinPutStringAt(w, c->x + 3, c->y, c->label, label);
    tintHotSpan(c, c->x + 3, c->attrs[CHK_HOT]);
}

// The activating mouse buttons of a control include the one that sent this press message.
bool acceptsPress(const Control* c, uint16_t message) {
    // Flags 0x221 have just bit 1 under the mask, so a press of button bit 2 gives 0 and is
    // ignored.
    return !c->disabled && (c->flags & EventButton(message) & ACTIVATING) != 0;
}

// A press arrives here from CtlRegionProc with the region's event as param. BtnTrack then keeps
// control until the buttons are up, and a click posts the control's value with the same event. The
// answer is 0 in every case, so a redraw asked for by CtlSet counts as done.
int BtnHandler(Control* c, uint16_t message, Event* param) {
    if (message == CM_DRAW) {
        redraw(c);
    } else if (param && EventIsMouse(message) && EventIsPress(message) &&
               acceptsPress(c, message)) {
        if (BtnTrack(param) == 1) {
            EventPost(c->value, param);
        }
    }
    return 0;
}

// Writes `checked` to the bound variable; for a radio button that is now checked, unchecks
// every other checked radio button of its group in the same window.
void checkedChanged(Control* c) {
    if (c->bound) {
        *c->bound = c->checked;
    }
    // Unchecking a radio button leaves the others alone, so a group can end up with none checked.
    if (c->kind != CTL_RADIO || !c->checked) {
        return;
    }
    for (Control* o = c->window->controls; o; o = o->next) {
        if (o != c && o->kind == CTL_RADIO && o->group == c->group && o->checked) {
            // The other button is changed directly, without CM_CHECKED_CHANGED, so its own change
            // does not run through the group again.
            o->checked = 0;
            if (o->bound) {
                *o->bound = 0;
            }
            redraw(o);
        }
    }
}

int CheckHandler(Control* c, uint16_t message, Event* param) {
    if (message == CM_DRAW) {
        redraw(c);
    } else if (message == CM_CHECKED_CHANGED) {
        // This brings the bound variable and the group in line but does not draw c itself; CtlSet
        // does that when its caller asks for a redraw.
        checkedChanged(c);
    } else if (param && EventIsMouse(message) && EventIsPress(message) &&
               acceptsPress(c, message)) {
        if (CheckTrack(param) == 1) {
            // The value is posted for every click, also for one on a radio button that is already
            // checked and so does not change.
            EventPost(c->value, param);
            if (c->kind == CTL_CHECK_BOX) {
                c->checked = c->checked ? 0 : 1;
            } else if (!c->checked) {
                c->checked = 1;
                // Unchecks the rest of the group; c is already checked here, as checkedChanged
                // requires before it touches the others.
                checkedChanged(c);
            }
            redraw(c);
            // A check box does not go through checkedChanged on a click, so its variable is
            // written here; for a radio button this stores the same value again.
            if (c->bound) {
                *c->bound = c->checked;
            }
        }
    }
    return 0;
}

// Links a zeroed control at the head of the window's list; null with error 49 when it would
// not fit in the content, 6 without memory.
Control* CtlAlloc(Window* w, uint16_t kind, int x, int y, int width, int height,
                  ControlHandler handler) {
    const WindowView* v = w->view;
    // In a content 40 columns wide, x 30 with width 10 just fits and x 31 does not. Testing before
    // the allocation leaves nothing to undo, and it runs on the int values, before they are
    // narrowed to 16 bits below.
    if (x < 0 || y < 0 || x + width > v->contentWidth || y + height > v->contentHeight) {
        LibSetError(ERR_CONTROL_NO_ROOM);
        return nullptr;
    }
    auto* c = new (std::nothrow) Control;
    if (!c) {
        LibSetError(ERR_RECORD_MEMORY);
        return nullptr;
    }
    c->kind = kind;
    c->x = static_cast<int16_t>(x);
    c->y = static_cast<int16_t>(y);
    c->width = static_cast<uint16_t>(width);
    c->height = static_cast<uint16_t>(height);
    c->handler = handler;
    c->window = w;
    // New controls go to the front, so the list runs from the newest to the oldest.
    c->next = w->controls;
    w->controls = c;
    InputAttachHook();
    return c;
}

// Unlinks and frees a control that was just allocated.
void CtlDiscard(Control* c) {
    Window* w = c->window;
    // Walking the links rather than the records lets the first control be removed like any other.
    for (Control** p = &w->controls; *p; p = &(*p)->next) {
        if (*p == c) {
            *p = c->next;
            break;
        }
    }
    // The label is null when its allocation failed, and delete[] accepts that.
    delete[] c->label;
    delete c;
}

// Gives the control its label copy and highlighted span; false (error 6) without memory.
bool copyLabel(Control* c, const char* label, int length) {
    // length is the LabelLength of the same label, so it already leaves out the markers; the extra
    // byte holds the terminator that LabelStrip writes.
    c->label = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (!c->label) {
        LibSetError(ERR_RECORD_MEMORY);
        return false;
    }
    LabelStrip(c->label, label, &c->hotStart, &c->hotEnd);
    return true;
}

// Remembers the content cell under the control's top-left corner.
void saveBackground(Control* c) {
    const WindowView* v = c->window->view;
    // The content is a row-major array, so its full width is the distance between rows, not the
    // visible width.
    const Cell* cell = CellAddr(c->window->content, c->x, c->y, v->contentWidth);
    c->glyphs[7] = cell->ch;
    c->attrs[SLOT_SAVED] = cell->attr;
}

// One hot region over the whole control per activating mouse button.
void addRegions(Control* c) {
    // Tries bits 1, 2 and 4, the three under ACTIVATING. Flags 0x221 add one region, flags with 5
    // in the low bits add two.
    for (uint16_t bit = 1; bit <= 4; bit = static_cast<uint16_t>(bit << 1)) {
        if (c->flags & bit) {
            // The corners are inclusive, hence the - 1. The control is passed as the region's data
            // and comes back in ev->data.
            HotAdd(c->window, c->x, c->y, c->x + c->width - 1, c->y + c->height - 1, CtlRegionProc,
                   static_cast<uint16_t>(EV_PRESS | bit), c);
        }
    }
}

// The steps every create operation shares: a valid window (error 8), room in its content
// (49), the record and the label copy (6). `extraWidth` and `height` give the size around
// the label. Null on failure, with nothing left behind.
Control* makeControl(uint16_t kind, Window* w, const char* label, int x, int y, int extraWidth,
                     int height, uint16_t flags, uint16_t standardFlags, ControlHandler handler) {
    // The window is checked first because CtlAlloc reads its view and its list.
    if (!WinIsValid(w)) {
        LibSetError(ERR_BAD_WINDOW);
        return nullptr;
    }
    if (!label) {
        label = "";
    }
    // The width counts what is shown, not the markers: with '~' as marker, "~O~K" gives 2, and a
    // push button with extraWidth 1 becomes 3 columns wide.
    int n = LabelLength(label);
    Control* c = CtlAlloc(w, kind, x, y, n + extraWidth, height, handler);
    if (!c) {
        return nullptr;
    }
    // Flags of 0 mean the standard style, so a caller cannot ask for a control with no flags at
    // all.
    c->flags = static_cast<uint16_t>((flags ? flags : standardFlags) & ~FLAG_CLEARED);
    // The control is already on the window's list at this point, so a failed label copy has to
    // unlink it. No region refers to it yet.
    if (!copyLabel(c, label, n)) {
        CtlDiscard(c);
        return nullptr;
    }
    return c;
}

Control* CheckCreate(uint16_t kind, Window* w, const char* label, int x, int y, uint16_t value,
                     uint16_t group, uint16_t flags, uint16_t* bound) {
    Control* c = makeControl(kind, w, label, x, y, 3, 1, flags, STYLE_CHECK, CheckHandler);
    if (!c) {
        return nullptr;
    }
    // A few settings are spread over the slots: focus recolours the label and the mark, while the
    // brackets keep the label colour in every state but disabled.
    uint8_t labelAttr = settingByte(SET_CHECK_LABEL_ATTR);
    uint8_t focus = settingByte(SET_CHECK_FOCUS_ATTR);
    uint8_t markAttr = settingByte(SET_CHECK_MARK_ATTR);
    c->attrs[CHK_LABEL] = labelAttr;
    c->attrs[CHK_LABEL_FOCUSED] = focus;
    c->attrs[CHK_MARK] = markAttr;
    c->attrs[CHK_MARK_FOCUSED] = focus;
    c->attrs[CHK_MARK_PRESSED] = markAttr;
    c->attrs[CHK_HOT] = settingByte(SET_CHECK_HOT_ATTR);
    c->attrs[CHK_BRACKETS] = labelAttr;
    c->attrs[CHK_MARK_CHECKED] = markAttr;
    c->attrs[CHK_LABEL_CHECKED] = labelAttr;
    c->attrs[CHK_BRACKETS_FOCUSED] = labelAttr;
    c->attrs[CHK_BRACKETS_CHECKED] = labelAttr;
    c->attrs[CHK_DISABLED] = settingByte(SET_DISABLED_ATTR);
    bool radio = kind == CTL_RADIO;
    // Order that CheckDraw relies on: 0 is the unchecked mark, 1 the checked one, 2 and 3 the
    // brackets.
    c->glyphs[0] = ' ';
    c->glyphs[1] = radio ? 7 : 'X';
    c->glyphs[2] = radio ? u'(' : u'[';
    c->glyphs[3] = radio ? u')' : u']';
    // checkedChanged compares groups among radio buttons only, so the number kept for a check box
    // has no effect there.
    c->group = radio ? group : 0xFFFF;
    saveBackground(c);
    c->value = value;
    c->draw = CheckDraw;
    // The variable is neither read nor written during creation; it gets its first value when the
    // checked state changes or a click is taken.
    c->bound = bound;
    redraw(c);
    // Regions come last, once the control is complete, because a press on them leads straight to
    // its handler.
    addRegions(c);
    return c;
}

} // namespace

// Must count exactly the characters LabelStrip writes, since copyLabel sizes its buffer from this
// result. With '~' as marker, "a~~b" gives 3 and "E~x~it" gives 4.
int LabelLength(const char* label) {
    if (!label) {
        return 0;
    }
    // Converted to char like the label's own characters, so a marker above 127 still compares
    // equal where char is signed.
    char marker = static_cast<char>(labelMarker());
    int n = 0;
    for (const char* p = label; *p; ++p) {
        if (marker != 0 && *p == marker) {
            // Looking one character ahead is fine at the end of the label: p[1] is then the
            // terminator, which a nonzero marker cannot equal.
            if (p[1] == marker) {
                ++p; // a doubled marker shows one marker character
            } else {
                continue;
            }
        }
        ++n;
    }
    return n;
}

// Writes the label without its markers and reports the span between the first two single ones.
// With '~' as marker, "E~x~it" becomes "Exit" with span 1 to 2 and returns 'x'. dst needs
// LabelLength + 1 bytes.
char LabelStrip(char* dst, const char* label, uint16_t* start, uint16_t* end) {
    char marker = static_cast<char>(labelMarker());
    uint16_t out = 0, hotStart = 0, hotEnd = 0;
    bool open = false, done = false;
    for (const char* p = label ? label : ""; *p; ++p) {
        if (marker != 0 && *p == marker) {
            if (p[1] == marker) {
                dst[out++] = marker;
                ++p;
                continue;
            }
            // The first single marker opens the span and the second closes it; done keeps a third
            // from opening another.
            if (!open && !done) {
                open = true;
                hotStart = out;
            } else if (open) {
                open = false;
                done = true;
                hotEnd = out;
            }
            continue; // markers after the span are dropped
        }
        dst[out++] = *p;
    }
    dst[out] = 0;
    // A span that was never closed covers one character: "~Open" gives 0 to 1. A marker at the
    // very end has nothing after it and gives an empty span.
    if (open) {
        hotEnd = hotStart < out ? static_cast<uint16_t>(hotStart + 1) : hotStart;
    }
    // Empty spans are brought to 0 and 0, so callers see one form of "no highlight".
    if (hotEnd <= hotStart) {
        hotStart = hotEnd = 0;
    }
    // Either pointer may be null when the caller has no use for the span.
    if (start) {
        *start = hotStart;
    }
    if (end) {
        *end = hotEnd;
    }
    return hotEnd > hotStart ? dst[hotStart] : '\0';
}

// A control is valid when it is still on the list of its window; the window is checked first,
// since the list is read from it.
int CtlValid(const Control* c) {
    if (!c || !WinIsValid(c->window)) {
        return 0;
    }
    for (const Control* p = c->window->controls; p; p = p->next) {
        if (p == c) {
            return 1;
        }
    }
    return 0;
}

Control* BtnCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t flags) {
    currentOp = OP_BTN_CREATE;
    // The standard style: the face as wide as the label, the shadow one column to its right
    // and one row below.
    Control* c = makeControl(CTL_BUTTON, w, label, x, y, 1, 2, flags, STYLE_BUTTON, BtnHandler);
    if (!c) {
        return nullptr;
    }
    uint8_t face = settingByte(SET_BUTTON_FACE_ATTR);
    c->attrs[BTN_FACE] = face;
    c->attrs[BTN_FACE_PRESSED] = settingByte(SET_BUTTON_PRESSED_ATTR);
    c->attrs[BTN_FACE_FOCUSED] = settingByte(SET_BUTTON_FOCUS_ATTR);
    c->attrs[BTN_FACE_PRESSED_FOCUSED] = settingByte(SET_BUTTON_PRESSED_FOCUS_ATTR);
    c->attrs[BTN_HOT] = settingByte(SET_BUTTON_HOT_ATTR);
    // Read as the full 16 bits: 0xFFFF takes the window's fill attribute, and through settingByte
    // it would look the same as 0xFF.
    uint16_t shadow = LibSettings[SET_BUTTON_SHADOW_ATTR];
    c->attrs[BTN_SHADOW] =
        shadow == 0xFFFF ? w->view->fillAttr : static_cast<uint8_t>(shadow & 0xFF);
    c->attrs[BTN_FRAME] = face;
    c->attrs[BTN_DISABLED] = settingByte(SET_DISABLED_ATTR);
    // Order that BtnDraw relies on: 0 is the shadow beside the label, 1 the rows below it, 2 the
    // bottom row. Glyph 7 is filled in by saveBackground.
    c->glyphs[0] = 220;
    c->glyphs[1] = 219;
    c->glyphs[2] = 223;
    saveBackground(c);
    c->value = value;
    c->draw = BtnDraw;
    redraw(c);
    addRegions(c);
    return c;
}

Control* CheckBoxCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t flags,
                        uint16_t* bound) {
    currentOp = OP_CHECK_BOX_CREATE;
    return CheckCreate(CTL_CHECK_BOX, w, label, x, y, value, 0xFFFF, flags, bound);
}

Control* RadioCreate(Window* w, const char* label, int x, int y, uint16_t value, uint16_t group,
                     uint16_t flags, uint16_t* bound) {
    currentOp = OP_RADIO_CREATE;
    return CheckCreate(CTL_RADIO, w, label, x, y, value, group, flags, bound);
}

namespace {

// The 16-bit field behind a word property, or null for the byte properties 19..34 and the
// spare ones.
uint16_t* wordProperty(Control* c, int property) {
    switch (property) {
    case PROP_KIND:
        return &c->kind;
    case PROP_X:
        // The language allows a signed field to be accessed through its unsigned counterpart, so x
        // and y can share the return type of the other words.
        return reinterpret_cast<uint16_t*>(&c->x);
    case PROP_Y:
        return reinterpret_cast<uint16_t*>(&c->y);
    case PROP_WIDTH:
        return &c->width;
    case PROP_HEIGHT:
        return &c->height;
    case PROP_VALUE:
        return &c->value;
    case PROP_PRESSED:
        return &c->pressed;
    case PROP_FOCUSED:
        return &c->focused;
    case PROP_CHECKED:
        return &c->checked;
    case PROP_DISABLED:
        return &c->disabled;
    case PROP_FLAGS:
        return &c->flags;
    case PROP_HOT_START:
        return &c->hotStart;
    case PROP_HOT_END:
        return &c->hotEnd;
    case PROP_GROUP:
        return &c->group;
    default:
        if (property >= PROP_GLYPHS && property < PROP_ATTRS) {
            return &c->glyphs[property - PROP_GLYPHS];
        }
        return nullptr;
    }
}

bool isAttrProperty(int property) {
    // These fields are single bytes, so they cannot be reached through the uint16_t pointer of
    // wordProperty and are handled apart.
    return property >= PROP_ATTRS && property < PROP_FLAGS;
}

} // namespace

// Values come back as 0 to 65535, so -1 cannot be mistaken for a stored one.
int CtlGet(Control* c, int property) {
    currentOp = OP_CTL_GET;
    if (!CtlValid(c)) {
        LibSetError(ERR_BAD_CONTROL);
        return -1;
    }
    if (property < PROP_KIND || property > PROP_LAST) {
        LibSetError(ERR_BAD_PROPERTY);
        return -1;
    }
    if (isAttrProperty(property)) {
        return c->attrs[property - PROP_ATTRS];
    }
    const uint16_t* word = wordProperty(c, property);
    return word ? *word : 0;
}

// Returns the previous value, or -1 on failure. The order is store, change message, redraw, so the
// handler and the drawing both see the new value.
int CtlSet(Control* c, int property, int value, int redrawFlag) {
    currentOp = OP_CTL_SET;
    if (!CtlValid(c)) {
        LibSetError(ERR_BAD_CONTROL);
        return -1;
    }
    // Properties below PROP_PRESSED can be read but not set. A redraw that was asked for still
    // happens before the error is reported.
    if (property < PROP_PRESSED || property > PROP_LAST) {
        if (redrawFlag) {
            send(c, CM_DRAW, nullptr);
        }
        LibSetError(ERR_BAD_PROPERTY);
        return -1;
    }
    int old = 0;
    if (isAttrProperty(property)) {
        old = c->attrs[property - PROP_ATTRS];
        // Only the low byte is kept: storing 0x11F leaves 0x1F.
        c->attrs[property - PROP_ATTRS] = static_cast<uint8_t>(value & 0xFF);
    } else if (uint16_t* word = wordProperty(c, property)) {
        old = *word;
        *word = static_cast<uint16_t>(value);
    }
    // The spare properties 39..42 stay 0 whatever is stored.
    if ((property == PROP_PRESSED || property == PROP_CHECKED) && old != (value & 0xFFFF)) {
        Event change;
        change.col = change.row = 0;
        change.window = c->window;
        // The previous value travels in the buttons field of the event; the new one is already in
        // the control.
        change.buttons = static_cast<uint16_t>(old);
        // For a check box or radio button this is how a value set from code reaches
        // checkedChanged. Storing the value already held sends nothing.
        send(c, property == PROP_PRESSED ? CM_PRESSED_CHANGED : CM_CHECKED_CHANGED, &change);
    }
    // A nonzero answer to the draw message turns the result into -1, though the new value stays
    // stored.
    if (redrawFlag && send(c, CM_DRAW, nullptr) != 0) {
        return -1;
    }
    return old;
}

int CtlRegionProc(Event* ev) {
    auto* c = static_cast<Control*>(ev->data);
    // The control is looked up in its window's list before its handler is called. The event code
    // serves as the message, which is where acceptsPress finds the button.
    if (CtlValid(c) && c->handler) {
        c->handler(c, ev->code, ev);
    }
    return 0;
}
