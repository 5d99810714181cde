// A small program for the terminal input test: one input field, one check box and one push
// button in a framed window, driven by keyboard and mouse. Tab moves the focus from the field
// to the check box and on to the button; Space toggles the check box; Enter or Space on the
// button, a click on it, or Esc ends the program. The last line of the window tells what
// happened (the key that ended each edit of the field, in hex; the test waits for it), and
// the result is written to the file named by the argument.

#include "winlib/winlib.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint16_t OK_VALUE = 0xDFFF;
constexpr int FIELD_X = 2, FIELD_Y = 2;

Window* win = nullptr;

void status(const std::string& text) {
    std::string line = text;
    line.resize(70, ' ');
    WinPutStringAt(win, 2, 10, line.c_str(), 0x70);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: input_demo REPORT-FILE\n");
        return 2;
    }
    LibSetSetting(SET_FIELD_HOLD_AT_END, 1);
    LibSetSetting(SET_SHOW_ON_OPEN, 0);
    win = WinOpen(1, 1, 78, 23);
    if (!win) {
        std::fprintf(stderr, "input_demo: %s\n", LibScreenProblem());
        return 1;
    }
    WinSetTitle(win, " Input demo ");
    Field* field = FldCreate("Name: ", "____________________");
    FldSetFill(field, ' ');
    FldDraw(win, FIELD_X, FIELD_Y, field, 1);
    uint16_t wrap = 0;
    Control* check = CheckBoxCreate(win, "~W~rap lines", 2, 4, 0, 0, &wrap);
    Control* ok = BtnCreate(win, "   OK   ", 2, 6, OK_VALUE, 0);
    WinShow(win);
    bool mouse = MouseStart() == 0;
    status(mouse ? "ready, mouse on" : "ready, no mouse");

    int focus = 0; // 0 field, 1 check box, 2 button
    std::string ending;
    Event ev;
    while (ending.empty()) {
        CtlSet(check, PROP_FOCUSED, focus == 1, 1);
        CtlSet(ok, PROP_FOCUSED, focus == 2, 1);
        uint16_t code;
        if (focus == 0) {
            hookDispatch = NoOpHook; // clicks during the edit go to the editor
            code = static_cast<uint16_t>(FldEdit(win, FIELD_X, FIELD_Y, field));
            hookDispatch = mouse ? HotDispatch : nullptr;
            char text[32];
            FldGetText(field, text);
            char ended[8];
            std::snprintf(ended, sizeof ended, "%04X", static_cast<unsigned>(code));
            status(std::string("field [") + text + "] ended " + ended);
            if (EventIsMouse(code)) {
                // The press that ended the edit is still queued: take it and let the control
                // under it handle it, so the field is not re-entered with the same press.
                code = EventWait(&ev);
                if (EventIsPress(code)) {
                    HotDispatch(&ev);
                }
                continue;
            }
        } else {
            code = EventWait(&ev);
            if (EventIsMouse(code)) {
                if (EventIsPress(code)) {
                    HotDispatch(&ev);
                }
                continue;
            }
        }
        switch (code) {
        case KEY_TAB:
            focus = (focus + 1) % 3;
            break;
        case KEY_SHIFT_TAB:
            focus = (focus + 2) % 3;
            break;
        case KEY_SPACE:
            if (focus == 1) {
                CtlSet(check, PROP_CHECKED, !CtlGet(check, PROP_CHECKED), 1);
                status(wrap ? "wrap on" : "wrap off");
            } else if (focus == 2) {
                ending = "key";
            }
            break;
        case KEY_ENTER:
            if (focus == 2) {
                ending = "key";
            } else {
                focus = (focus + 1) % 3;
            }
            break;
        case OK_VALUE:
            ending = "click";
            break;
        case KEY_ESC:
            ending = "esc";
            break;
        default:
            break;
        }
    }
    status("done by " + ending);
    char text[32];
    FldGetText(field, text);
    if (mouse) {
        MouseStop();
    }
    FldFree(field);
    WinDestroy(win);

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        return 1;
    }
    std::fprintf(out, "text=%s\nwrap=%u\nend=%s\n", text, static_cast<unsigned>(wrap),
                 ending.c_str());
    std::fclose(out);
    return 0;
}
