// The field editor on arbitrary key sequences, on the virtual display.
//
// Input: byte 0 picks the template and the label, byte 1 the character classes, byte 2 the
// fill character, hold-at-end, insert mode, keep-whole and whether the mouse is on; then the text
// set before editing (up to a zero byte); then the script: a byte 1..0xEF is that character, 0 and
// the next byte an extended key (scan code), 0xF0..0xFF and two more bytes a click of button (byte
// & 3) + 1 at a screen cell. The field is edited again and again until the script is used up.
// Properties after every edit: the value holds exactly one character per underscore of the
// template, and the window's cursor is on the field's row between its first and last editable cell.

#include "fuzz_common.h"

#include "winlib/virtual_platform.h"
#include "winlib/winlib.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

struct Template {
    const char* label;
    const char* tmpl;
};

const Template kTemplates[] = {
    {"", " ___ "},
    {"Size", " __ "},
    {"Name ", " _____________________ "},
    {"", "____.__"},
    {"Date: ", "__/__/____"},
    {"", "_"},
    {"x", "(___) ___-____"},
    {"", "_______________________________________________________________"},
};

const uint8_t kFills[] = {' ', 0, '_', '0', '.', 'A', 0xB0, '*'};

constexpr int kFieldX = 2, kFieldY = 3;

VirtualPlatform* virtualDisplay() {
    static VirtualPlatform* vp = [] {
        auto* p = new VirtualPlatform(80, 25);
        setPlatform(p);
        return p;
    }();
    return vp;
}

size_t underscores(const char* text) {
    size_t n = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        n += *p == '_' ? 1 : 0;
    }
    return n;
}

void checkField(Window* w, const Field* f, const char* when) {
    const size_t n = underscores(f->tmpl);
    if (std::strlen(f->value) != n) {
        fuzz::fail("the value lost its length",
                   std::string(when) + ": [" + f->value + "] for " + f->tmpl);
    }
    const int start = kFieldX + static_cast<int>(std::strlen(f->label));
    const char* first = std::strchr(f->tmpl, '_');
    const char* last = std::strrchr(f->tmpl, '_');
    const int lo = start + static_cast<int>(first - f->tmpl);
    const int hi = start + static_cast<int>(last - f->tmpl);
    const int col = w->view->cursorCol;
    const int row = w->view->cursorRow;
    if (row != kFieldY || col < lo || col > hi) {
        fuzz::fail("the cursor left the field", std::string(when) + ": column " +
                                                    std::to_string(col) + " row " +
                                                    std::to_string(row) + " for " + f->tmpl);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    VirtualPlatform& vp = *virtualDisplay();
    const Template& t = kTemplates[data[0] % std::size(kTemplates)];
    const uint8_t type = data[1] & 0x3F;
    const uint8_t flags = data[2];
    size_t pos = 3;
    std::string text;
    while (pos < size && data[pos] != 0) {
        text += static_cast<char>(data[pos++]);
    }
    ++pos;

    Frame frame;
    frame.style = 0x0000;
    frame.frameAttr = 0x70;
    Window* w = WinCreate(1, 1, 70, 20, 70, 20, &frame, 0x70, 1, 1);
    if (w == nullptr) {
        fuzz::fail("cannot open a window on the virtual display");
    }
    const GetEventHook savedGet = hookGetEvent;
    const EventHook savedUnget = hookUngetEvent;
    const EventHook savedDispatch = hookDispatch;
    const bool mouse = (flags & 0x80) != 0 && MouseStart() == 0;
    if (mouse) {
        hookDispatch = NoOpHook; // as the options screen has it while a field is edited
    }
    Field* f = FldCreate(t.label, t.tmpl);
    if (f == nullptr) {
        fuzz::fail("cannot create a field");
    }
    if (type != 0) {
        FldSetType(f, type);
    }
    FldSetFill(f, kFills[flags & 7]);
    f->holdAtEnd = (flags & 8) != 0 ? 1 : 0;
    f->keepWhole = (flags & 0x20) != 0 ? 1 : 0;
    insertMode = (flags & 0x10) != 0;
    FldSetText(f, text.c_str());
    FldDraw(w, kFieldX, kFieldY, f, 1);

    while (pos < size) {
        uint8_t b = data[pos++];
        if (b == 0) {
            vp.pushKey(static_cast<uint16_t>((pos < size ? data[pos++] : 0) << 8));
        } else if (b >= 0xF0) {
            int col = pos < size ? data[pos++] % 80 : 0;
            int row = pos < size ? data[pos++] % 25 : 0;
            if (mouse) {
                vp.pushClick(static_cast<uint16_t>(1u << (b & 3) % 3), col, row);
            }
        } else {
            vp.pushKey(b);
        }
    }
    // An empty script answers Esc, which ends any edit.
    vp.onScriptEnd([&vp] { vp.pushKey(KEY_ESC); });
    int edits = 0;
    do {
        int code = FldEdit(w, kFieldX, kFieldY, f);
        if (code == -1) {
            fuzz::fail("FldEdit failed on a valid field");
        }
        checkField(w, f, "after an edit");
        // Whatever ended the edit and is still queued (a click elsewhere) is the dialog's
        // business: drop it, as a dispatch would.
        Event ev;
        while (EventTake(&ev)) {
        }
    } while (!vp.scriptDone() && ++edits < 10000);
    char buf[128];
    FldGetText(f, buf);
    FldGetInt(f);
    if (std::strlen(t.tmpl) < 30) {
        FldGetNumber(f);
    }

    vp.onScriptEnd(nullptr);
    while (KbdPoll()) {
        KbdGetKey();
    }
    FldFree(f);
    if (mouse) {
        MouseStop();
    }
    WinDestroy(w);
    hookGetEvent = savedGet;
    hookUngetEvent = savedUnget;
    hookDispatch = savedDispatch;
    insertMode = false;
    return 0;
}
