// The dialog window and its keyboard and mouse loop.

#include "dialog/dialog.h"

namespace {

// The library's look for a dialog, set before its window and controls are made (each
// object takes its colours when it is created).
void setDialogLook(uint8_t labelAttr) {
    LibSetSetting(SET_FIELD_HOLD_AT_END, 1);
    LibSetSetting(SET_FRAME_STYLE, 0x0F00);
    LibSetSetting(SET_SHOW_ON_OPEN, 0);
    LibSetSetting(SET_BUTTON_HOT_ATTR, MakeAttr(14, 2, 0, 0));
    LibSetSetting(SET_BUTTON_SHADOW_ATTR, labelAttr);
    LibSetSetting(SET_BUTTON_FACE_ATTR, MakeAttr(0, 2, 0, 0));
    LibSetSetting(SET_BUTTON_PRESSED_ATTR, MakeAttr(0, 2, 0, 0));
    LibSetSetting(SET_BUTTON_FOCUS_ATTR, MakeAttr(15, 2, 0, 0));
    LibSetSetting(SET_BUTTON_PRESSED_FOCUS_ATTR, MakeAttr(15, 2, 0, 0));
    LibSetSetting(SET_CHECK_LABEL_ATTR, MakeAttr(0, 3, 0, 0));
    LibSetSetting(SET_CHECK_MARK_ATTR, MakeAttr(0, 3, 0, 0));
    LibSetSetting(SET_CHECK_FOCUS_ATTR, MakeAttr(15, 3, 0, 0));
    LibSetSetting(SET_FIELD_VALUE_ATTR, MakeAttr(15, 1, 0, 0));
    LibSetSetting(SET_FRAME_ATTR, MakeAttr(15, 7, 0, 0));
    LibSetSetting(SET_TOP_TITLE_ATTR, labelAttr);
}

} // namespace

Dialog::Dialog(const char* title, int16_t width, int16_t height)
    : controls(11, 8), focus(controls), groups(1, 8), labelAttr(MakeAttr(0, 7, 0, 0)),
      focusAttr(MakeAttr(7, 2, 1, 0)) {
    setDialogLook(labelAttr);
    // Halves the free space, rounding down: a 60 x 15 window opens at column 10, row 5, and a
    // width of 61 gives column 9.
    window = WinOpen((80 - width) / 2, (25 - height) / 2, width, height);
    if (window) {
        WinSetTitle(window, title);
    }
}

Dialog::~Dialog() {
    // This body runs before the members are destroyed, so the window is gone by the time the
    // controls' own destructors run.
    if (window) {
        WinDestroy(window);
    }
}

void Dialog::addLabel(int16_t x, int16_t y, const char* text) {
    WinGotoXY(window, static_cast<unsigned>(x), static_cast<unsigned>(y));
    WinWrite(window, text);
}

void Dialog::addFocusLabel(int16_t x, int16_t y, const char* text) {
    // addLabel writes in the window's current fill attribute, so it is switched for this one text
    // and put back, or later labels would also appear in the focus colours.
    WinSetFillAttr(window, focusAttr);
    addLabel(x, y, text);
    WinSetFillAttr(window, labelAttr);
}

void Dialog::showMessage(const std::string& text) {
    // The whole row, so that a shorter line leaves nothing of a longer one before it.
    const size_t width = messageWidth > 0 ? size_t(messageWidth) : 0;
    std::string row = text.substr(0, width);
    row.resize(width, ' ');
    addFocusLabel(2, messageRow, row.c_str());
}

bool Dialog::acceptOk() {
    if (!validate) {
        return true;
    }
    for (DialogControl* control : controls) {
        control->store();
    }
    const std::string refused = validate();
    if (!refused.empty()) {
        showMessage(refused);
    }
    return refused.empty();
}

void Dialog::moveFocusTo(DialogControl* c) {
    if (c == focused()) {
        return;
    }
    focused()->leave();
    // The cursor can only step, so the search restarts at the first control. It ends only if c is
    // in the controls list, which holds for the hit found by clickDispatch.
    focus = PtrArrayIter<DialogControl>(controls);
    while (focused() != c) {
        focus.next();
    }
}

uint16_t Dialog::clickDispatch() {
    DialogControl* hit = nullptr;
    // Where rectangles overlap, the control made first gets the press.
    for (DialogControl* control : controls) {
        if (control->contains(event.col, event.row)) {
            hit = control;
            break;
        }
    }
    uint16_t key;
    if (hit) {
        moveFocusTo(hit);
        key = hit->click(event);
        if (key == 0) {
            // A library button, check box or radio button under the pointer takes the press.
            HotDispatch(&event);
        }
    } else {
        // A press outside every control leaves the focus alone and resumes editing.
        key = focused()->edit();
    }
    // The clicked field's editing was ended by another press, still queued: read it next.
    return key == EV_LEFT_DOWN ? 0 : key;
}

bool Dialog::run() {
    if (!window || controls.empty()) {
        return false;
    }
    for (ControlGroup* g : groups) {
        g->resetCurrent();
        WinSetAttrRect(window, g->left, g->top + 1, g->right, g->bottom, MakeAttr(0, 3, 0, 0));
    }
    // The focus starts on the last control made.
    focus = PtrArrayIter<DialogControl>(controls);
    focus.prev();
    WinShow(window);
    const int mouse = MouseStart();

    uint16_t key = focused()->edit();
    // Set while the key came from EventWait, so that a press is already in `event`.
    bool fromWait = false;
    for (;;) {
        if (key == OK_COMMAND && !acceptOk()) {
            key = focused()->edit();
            continue;
        }
        if (key == OK_COMMAND || key == KEY_ESC) {
            break;
        }
        switch (key) {
        case KEY_TAB:
            focused()->leave();
            focus.next();
            key = focused()->edit();
            break;
        case KEY_SHIFT_TAB:
            focused()->leave();
            focus.prev();
            key = focused()->edit();
            break;
        case KEY_UP:
        case KEY_LEFT:
            key = focused()->prevItem();
            if (key == 0) {
                key = focused()->edit();
            }
            break;
        case KEY_RIGHT:
        case KEY_DOWN:
            key = focused()->nextItem();
            if (key == 0) {
                key = focused()->edit();
            }
            break;
        case KEY_SPACE:
            key = focused()->onSpace();
            break;
        case KEY_ENTER:
            key = focused()->onEnter();
            break;
        case EV_LEFT_DOWN:
            if (!fromWait) {
                EventWait(&event);
            }
            key = clickDispatch();
            break;
        default:
            key = 0;
            break;
        }
        fromWait = false;
        while (key == 0) {
            key = EventWait(&event);
            fromWait = true;
        }
    }

    if (mouse == 0) {
        MouseStop();
    }
    WinHide(window);
    if (key != OK_COMMAND) {
        return false;
    }
    for (DialogControl* control : controls) {
        control->store();
    }
    return true;
}
