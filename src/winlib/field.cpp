// One-line input fields: a label and a template whose underscores hold the value, and the
// field editor's modal loop over keys and mouse events.

#include "winlib/winlib.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

bool insertMode = false;

namespace {

constexpr int FIELD_KIND = 2; // registry kind of input fields
constexpr uint16_t VIEW_SCROLLED = 8;

int countUnderscores(const char* tmpl) {
    int n = 0;
    for (const char* p = tmpl; *p; ++p) {
        if (*p == '_') {
            ++n;
        }
    }
    return n;
}

bool isField(const Field* f) {
    return f && RegFind(FIELD_KIND, f);
}

// The value still has one character per underscore of the template.
bool intact(const Field* f) {
    return std::strlen(f->value) == static_cast<size_t>(countUnderscores(f->tmpl));
}

uint8_t defaultFill(uint8_t type) {
    if (type == 0 || (type & (FLD_PRINTABLE | FLD_SPACE))) {
        return ' ';
    }
    if (type & FLD_DIGITS) {
        return '0';
    }
    if (type & FLD_LETTERS) {
        return 'A';
    }
    return ' ';
}

uint8_t fillOf(const Field* f) {
    return f->fill ? f->fill : defaultFill(f->type);
}

bool accepts(uint8_t type, unsigned ch) {
    if (ch > 255) {
        return false;
    }
    if (type == 0 || ((type & FLD_HIGH) && ch >= 128)) {
        return true;
    }
    if (type & FLD_PRINTABLE) {
        return ch >= 32 && ch <= 126;
    }
    bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    return ((type & FLD_LETTERS) && letter) || ((type & FLD_DIGITS) && ch >= '0' && ch <= '9') ||
           ((type & FLD_SPACE) && ch == ' ') || ((type & FLD_SIGNS) && (ch == '+' || ch == '-')) ||
           ((type & FLD_POINT) && ch == '.');
}

// The template with each underscore replaced by its value character.
std::string mergedText(const Field* f) {
    std::string text(f->tmpl);
    const char* v = f->value;
    for (char& c : text) {
        if (c == '_' && *v) {
            c = *v++;
        }
    }
    return text;
}

char* copyString(const char* s) {
    size_t n = std::strlen(s);
    char* copy = new (std::nothrow) char[n + 1];
    if (copy) {
        std::memcpy(copy, s, n + 1);
    }
    return copy;
}

// Checks a field for the operations that rely on its value: 52 or 44 recorded on failure.
bool usable(const Field* f) {
    if (!isField(f)) {
        LibSetError(ERR_BAD_FIELD);
        return false;
    }
    if (!intact(f)) {
        LibSetError(ERR_FIELD_BROKEN);
        return false;
    }
    return true;
}

// Sets the hardware cursor shape for the editor's insert mode.
void setEditorCursorShape(const Window* w) {
    if (insertMode) {
        if (startupMode == 7) {
            BiosSetCursorShape(5, 12);
        } else {
            BiosSetCursorShape(3, 7);
        }
    } else {
        BiosSetCursorShape(w->view->cursorStart, w->view->cursorEnd);
    }
}

// The field editor's state for one FldEdit call. The window cursor always rests on an
// underscore of the template: `t` is its template index and `p` its position 1..n.
class Editor {
  public:
    Editor(Window* w, int x, int y, Field* f)
        : w_(w), f_(f), x_(x), y_(y), labelLen_(static_cast<int>(std::strlen(f->label))),
          tmplLen_(static_cast<int>(std::strlen(f->tmpl))) {
        cellOf_.push_back(-1); // positions count from 1
        for (int i = 0; i < tmplLen_; ++i) {
            if (f->tmpl[i] == '_') {
                cellOf_.push_back(i);
            }
        }
        n_ = static_cast<int>(cellOf_.size()) - 1;
    }

    // Runs the loop; the code that ended it. `mouseElsewhere` tells whether a mouse event in
    // the field's window but outside the field ended it (that event is back in the queue).
    uint16_t run(bool& mouseElsewhere);

  private:
    enum class MouseResult { Continue, EndSameWindow, End };

    int column(int cell) const { return x_ + labelLen_ + cell; }
    // Template index of position `pos` (1..n).
    int cellOf(int pos) const { return cellOf_[static_cast<size_t>(pos)]; }
    char& valueAt(int pos) { return f_->value[pos - 1]; }
    bool underscore(int cell) const {
        return cell >= 0 && cell < tmplLen_ && f_->tmpl[cell] == '_';
    }
    bool blankAt(int cell) const { return valueOfCell(cell) == ' '; }
    char valueOfCell(int cell) const;

    void redraw() { FldDraw(w_, x_, y_, f_, 0); }
    void showCell(int col);
    void setCursorCell(int cell);
    void stepCell(int direction);
    bool moveRight(int k, uint16_t key);
    bool moveLeft(int k);
    bool nextWord(uint16_t key);
    bool previousWord();
    void shiftLeftFrom(int pos);
    void fillFrom(int pos);
    bool typed(uint16_t code);
    bool refusedWhenFull() const;
    bool refusedWhenCut() const;
    // Backspace, Del, Ins, Ctrl+Home and Ctrl+End: the keys that change the value or the
    // mode without moving on.
    void editingKey(uint16_t code);
    bool literalJump(char c);
    void moveToward(int cell);
    MouseResult mouse(Event& ev);

    Window* w_;
    Field* f_;
    int x_, y_;
    int labelLen_, tmplLen_;
    int n_ = 0;
    std::vector<int> cellOf_; // template index of each position
    int t_ = 0;               // template index of the cursor
    int p_ = 1;               // position of the cursor
    // A key was typed into the last position, where the cursor stayed, and neither the
    // cursor nor the value moved since.
    bool held_ = false;
};

char Editor::valueOfCell(int cell) const {
    int pos = 0;
    for (int i = 0; i <= cell && i < tmplLen_; ++i) {
        if (f_->tmpl[i] == '_') {
            ++pos;
        }
    }
    return pos > 0 ? f_->value[pos - 1] : '\0';
}

// Puts the window cursor on content column `col` of the field's row and scrolls the view
// to show it, telling the window when the view moved.
void Editor::showCell(int col) {
    WindowView* v = w_->view;
    int oldCol = v->scrollCol, oldRow = v->scrollRow;
    v->cursorCol = static_cast<uint16_t>(col);
    v->cursorRow = static_cast<uint16_t>(y_);
    if (WinKeepCursorVisible(v) && v->visible) {
        WinRedraw(w_);
        notifyHook(w_, VIEW_SCROLLED, 0, static_cast<int16_t>(v->scrollCol - oldCol),
                   static_cast<int16_t>(v->scrollRow - oldRow), 0, 0);
    }
}

void Editor::setCursorCell(int cell) {
    held_ = false;
    t_ = cell;
    w_->view->cursorCol = static_cast<uint16_t>(column(cell));
    w_->view->cursorRow = static_cast<uint16_t>(y_);
    WinFollowCursor(w_);
    p_ = 0;
    for (int i = 0; i <= cell; ++i) {
        if (f_->tmpl[i] == '_') {
            ++p_;
        }
    }
}

void Editor::stepCell(int direction) {
    held_ = false;
    WinMoveCursor(w_, direction > 0 ? CURSOR_RIGHT : CURSOR_LEFT, 1);
    WinFollowCursor(w_);
    t_ += direction;
}

// Moves k positions right; true when the move ends the edit (it started on the last
// position and either the field does not hold there or the key was Right).
bool Editor::moveRight(int k, uint16_t key) {
    if (p_ >= n_) {
        return f_->holdAtEnd == 0 || key == KEY_RIGHT;
    }
    int passed = 0;
    while (passed < k && p_ < n_) {
        stepCell(1);
        if (underscore(t_)) {
            ++passed;
            ++p_;
        }
    }
    CursorUpdate();
    return false;
}

// Moves k positions left; true when the move started on position 1 (the edit ends).
bool Editor::moveLeft(int k) {
    if (p_ <= 1) {
        return true;
    }
    int passed = 0;
    while (passed < k && p_ > 1) {
        stepCell(-1);
        if (underscore(t_)) {
            ++passed;
            --p_;
        }
    }
    CursorUpdate();
    return false;
}

// Ctrl+Right: to the start of the next word, to the first blank after this word when only
// blanks follow, past a literal that ends the run, or to the last position.
bool Editor::nextWord(uint16_t key) {
    int k = 1;
    while (underscore(t_ + k) && !blankAt(t_ + k)) {
        ++k;
    }
    if (underscore(t_ + k)) {
        int remembered = k;
        while (underscore(t_ + k) && blankAt(t_ + k)) {
            ++k;
        }
        if (t_ + k >= tmplLen_ && !blankAt(t_)) {
            k = remembered;
        }
    }
    return moveRight(k, key);
}

// Ctrl+Left: to the first character of the previous word, or to the first position after a
// literal when only blanks lie between. True when the edit ends.
bool Editor::previousWord() {
    if (p_ <= 1) {
        return true;
    }
    int cell = t_ - 1;
    while (cell >= 0 && !underscore(cell)) {
        --cell;
    }
    if (cell < 0) {
        return true;
    }
    int k = 1;
    while (cell > 0 && underscore(cell) && blankAt(cell)) {
        --cell;
        ++k;
    }
    if (underscore(cell)) {
        while (cell > 0 && underscore(cell - 1) && !blankAt(cell - 1)) {
            --cell;
            ++k;
        }
    } else if (k > 1) {
        --k;
    }
    return moveLeft(k);
}

// Removes the character at `pos`, closing the gap from the right; the last position
// receives the fill character.
void Editor::shiftLeftFrom(int pos) {
    held_ = false;
    std::memmove(&valueAt(pos), &valueAt(pos) + 1, static_cast<size_t>(n_ - pos));
    valueAt(n_) = static_cast<char>(fillOf(f_));
}

void Editor::fillFrom(int pos) {
    held_ = false;
    for (int i = pos; i <= n_; ++i) {
        valueAt(i) = static_cast<char>(fillOf(f_));
    }
    redraw();
}

// A typed character equal to a literal to the right of the cursor, with an underscore after
// it, moves what was typed since that literal's previous occurrence up against the literal
// and puts the cursor after it.
bool Editor::literalJump(char c) {
    int literal = -1;
    for (int i = t_ + 1; i < tmplLen_; ++i) {
        if (f_->tmpl[i] == c && c != '_') {
            literal = i;
            break;
        }
    }
    if (literal < 0) {
        return false;
    }
    bool underscoreAfter = false;
    for (int i = literal + 1; i < tmplLen_ && !underscoreAfter; ++i) {
        underscoreAfter = f_->tmpl[i] == '_';
    }
    if (!underscoreAfter) {
        return false;
    }
    int m = 0; // positions from the cursor up to the literal
    for (int i = t_; i < literal; ++i) {
        m += f_->tmpl[i] == '_' ? 1 : 0;
    }
    int previous = t_ - 1;
    while (previous >= 0 && f_->tmpl[previous] != c) {
        --previous;
    }
    int j = 0; // positions typed since the previous occurrence (or the start)
    for (int i = previous + 1; i < t_; ++i) {
        j += f_->tmpl[i] == '_' ? 1 : 0;
    }
    if (m > 0) {
        char* first = &valueAt(p_ - j);
        std::memmove(first + m, first, static_cast<size_t>(j));
        std::memset(first, fillOf(f_), static_cast<size_t>(m));
        redraw();
    }
    moveRight(m, 0);
    return true;
}

void beep() {
    std::fputc(7, stdout);
    std::fflush(stdout);
}

// True when a typed key would cost a character of a full value in a field that keeps it
// whole: insert mode with the last position taken, or the cursor held on the last position.
bool Editor::refusedWhenFull() const {
    if (f_->keepWhole == 0) {
        return false;
    }
    if (insertMode) {
        return static_cast<uint8_t>(f_->value[n_ - 1]) != fillOf(f_);
    }
    return held_ && p_ == n_;
}

// True, after a beep, when the value is the start of a longer text (see Field::cut): a
// change would drop the rest.
bool Editor::refusedWhenCut() const {
    if (f_->cut == 0) {
        return false;
    }
    beep();
    return true;
}

// Handles a typed character; true when the edit ends.
bool Editor::typed(uint16_t code) {
    if (code > 255) {
        return false; // extended keys the editor has no use for
    }
    char c = static_cast<char>(code);
    if (refusedWhenCut()) {
        return false;
    }
    if (literalJump(c)) {
        return false;
    }
    if (LibSettings[SET_FIELD_CHECK_CLASS] != 0 && !accepts(f_->type, code)) {
        if (LibSettings[SET_FIELD_BEEP_ON_REJECT] == 1) {
            beep();
        }
        return false;
    }
    if (refusedWhenFull()) {
        beep();
        return false;
    }
    const bool last = p_ == n_;
    if (insertMode) {
        std::memmove(&valueAt(p_) + 1, &valueAt(p_), static_cast<size_t>(n_ - p_));
        redraw();
    }
    valueAt(p_) = c;
    WinPutCharAtCursor(w_, static_cast<uint8_t>(code), f_->fieldAttr);
    const bool ended = moveRight(1, code);
    held_ = last;
    return ended;
}

// Moves the cursor toward a clicked template cell, resting on the nearest position on the
// way (a click on a literal stops before it).
void Editor::moveToward(int cell) {
    while (p_ < n_ && cellOf(p_ + 1) <= cell) {
        moveRight(1, 0);
    }
    while (p_ > 1 && cellOf(p_ - 1) >= cell) {
        moveLeft(1);
    }
}

Editor::MouseResult Editor::mouse(Event& ev) {
    uint16_t code = ev.code;
    if (!EventIsPress(code) && !EventIsDrag(code)) {
        return MouseResult::Continue;
    }
    uint16_t buttons = LibSettings[SET_FIELD_MOUSE_BUTTONS];
    if (buttons != 0 && (EventButton(code) & buttons) == 0) {
        return MouseResult::Continue;
    }
    if (ev.window == w_) {
        if (ev.row == y_ && ev.col >= x_ && ev.col <= x_ + labelLen_ + tmplLen_ - 1) {
            moveToward(ev.col - x_ - labelLen_);
            return MouseResult::Continue;
        }
        hookUngetEvent(&ev);
        return MouseResult::EndSameWindow;
    }
    if (ev.window && WinIsSelfOrChild(w_, ev.window)) {
        if (hookDispatch && hookDispatch(&ev)) {
            return MouseResult::Continue;
        }
        hookUngetEvent(&ev);
        return MouseResult::End;
    }
    if (EventIsPress(code)) {
        hookUngetEvent(&ev);
        return MouseResult::End;
    }
    return MouseResult::Continue;
}

void Editor::editingKey(uint16_t code) {
    switch (code) {
    case KEY_BACKSPACE:
        if (p_ > 1 && !refusedWhenCut()) {
            shiftLeftFrom(p_ - 1);
            redraw();
            moveLeft(1);
        }
        break;
    case KEY_DEL:
        if (!refusedWhenCut()) {
            shiftLeftFrom(p_);
            redraw();
        }
        break;
    case KEY_INS:
        insertMode = !insertMode;
        setEditorCursorShape(w_);
        break;
    case KEY_CTRL_HOME:
        f_->cut = 0; // nothing is left of the longer text
        fillFrom(1);
        break;
    case KEY_CTRL_END:
        if (p_ == 1) {
            f_->cut = 0; // clears the whole value, as Ctrl+Home
        }
        if (!refusedWhenCut()) {
            fillFrom(p_);
        }
        break;
    default:
        break;
    }
}

uint16_t Editor::run(bool& mouseElsewhere) {
    mouseElsewhere = false;
    int last = std::min(column(tmplLen_ - 1), w_->view->contentWidth - 1);
    showCell(last);
    showCell(x_);
    setCursorCell(cellOf(1));
    CursorUpdate();
    for (;;) {
        uint16_t code = hookGetEvent(&lastEvent);
        switch (code) {
        case KEY_ENTER:
        case KEY_DOWN:
        case KEY_UP:
        case KEY_TAB:
        case KEY_SHIFT_TAB:
        case KEY_CTRL_PGUP:
        case KEY_CTRL_PGDN:
        case KEY_ESC:
            return code;
        case KEY_RIGHT:
            if (moveRight(1, code)) {
                return code;
            }
            continue;
        case KEY_LEFT:
            if (moveLeft(1)) {
                return code;
            }
            continue;
        case KEY_CTRL_RIGHT:
            if (nextWord(code)) {
                return code;
            }
            continue;
        case KEY_CTRL_LEFT:
            if (previousWord()) {
                return code;
            }
            continue;
        case KEY_HOME:
            setCursorCell(cellOf(1));
            CursorUpdate();
            continue;
        case KEY_END:
            setCursorCell(cellOf(n_));
            CursorUpdate();
            continue;
        case KEY_BACKSPACE:
        case KEY_DEL:
        case KEY_INS:
        case KEY_CTRL_HOME:
        case KEY_CTRL_END:
            editingKey(code);
            continue;
        default:
            break;
        }
        if (EventIsMouse(code)) {
            MouseResult r = mouse(lastEvent);
            if (r == MouseResult::Continue) {
                continue;
            }
            mouseElsewhere = r == MouseResult::EndSameWindow;
            return code;
        }
        if (code == LibSettings[SET_HELP_KEY]) {
            continue;
        }
        if (typed(code)) {
            return code;
        }
    }
}

} // namespace

Field* FldCreate(const char* label, const char* tmpl) {
    currentOp = OP_FLD_CREATE;
    if (!tmpl || countUnderscores(tmpl) == 0) {
        return nullptr;
    }
    if (!label) {
        label = "";
    }
    int n = countUnderscores(tmpl);
    auto* f = new (std::nothrow) Field;
    char* value = new (std::nothrow) char[static_cast<size_t>(n) + 1];
    char* labelCopy = copyString(label);
    char* tmplCopy = copyString(tmpl);
    if (!f || !value || !labelCopy || !tmplCopy || !RegAdd(FIELD_KIND, f)) {
        if (!f || !value || !labelCopy || !tmplCopy) {
            LibSetError(ERR_RECORD_MEMORY);
        }
        delete f;
        delete[] value;
        delete[] labelCopy;
        delete[] tmplCopy;
        return nullptr;
    }
    f->type = static_cast<uint8_t>(LibSettings[SET_FIELD_CHAR_CLASS]);
    f->labelAttr = static_cast<uint8_t>(LibSettings[SET_FIELD_LABEL_ATTR]);
    f->fieldAttr = static_cast<uint8_t>(LibSettings[SET_FIELD_VALUE_ATTR]);
    f->holdAtEnd = LibSettings[SET_FIELD_HOLD_AT_END] != 0 ? 1 : 0;
    f->fill = 0;
    f->label = labelCopy;
    f->tmpl = tmplCopy;
    f->value = value;
    std::memset(value, defaultFill(f->type), static_cast<size_t>(n));
    value[n] = 0;
    return f;
}

int FldFree(Field* f) {
    currentOp = OP_FLD_FREE;
    if (!isField(f)) {
        LibSetError(ERR_BAD_FIELD);
        return -1;
    }
    RegRemove(FIELD_KIND, f);
    delete[] f->value;
    delete[] f->label;
    delete[] f->tmpl;
    delete f;
    return 0;
}

int FldSetFill(Field* f, uint8_t ch) {
    currentOp = OP_FLD_SET_FILL;
    if (!usable(f)) {
        return -1;
    }
    f->fill = ch;
    // A fill of 0 stands for the type's default; it must never enter the value, where a zero
    // byte would cut it short.
    std::memset(f->value, fillOf(f), std::strlen(f->value));
    return 0;
}

int FldSetType(Field* f, uint8_t type) {
    currentOp = OP_FLD_SET_TYPE;
    if (!usable(f)) {
        return -1;
    }
    f->type = type;
    std::memset(f->value, fillOf(f), std::strlen(f->value));
    return 0;
}

int FldSetText(Field* f, const char* text) {
    currentOp = OP_FLD_SET_TEXT;
    if (!usable(f)) {
        return -1;
    }
    size_t n = std::strlen(f->value);
    size_t copied = text ? std::min(std::strlen(text), n) : 0;
    f->cut = f->keepWhole != 0 && text != nullptr && text[copied] != '\0' ? 1 : 0;
    if (copied) {
        std::memcpy(f->value, text, copied);
    }
    std::memset(f->value + copied, ' ', n - copied);
    return static_cast<int>(copied);
}

int FldGetText(Field* f, char* dst) {
    currentOp = OP_FLD_GET_TEXT;
    if (!usable(f) || !dst) {
        return -1;
    }
    size_t n = std::strlen(f->value);
    while (n > 0 && f->value[n - 1] == ' ') {
        --n;
    }
    std::memcpy(dst, f->value, n);
    dst[n] = 0;
    return static_cast<int>(n);
}

int FldGetLength(Field* f) {
    currentOp = OP_FLD_GET_LENGTH;
    if (!isField(f)) {
        LibSetError(ERR_BAD_FIELD);
        return -1;
    }
    return static_cast<int>(std::strlen(f->value));
}

int16_t FldGetInt(Field* f) {
    currentOp = OP_FLD_GET_INT;
    if (!usable(f)) {
        return -1;
    }
    const char* p = f->value;
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') {
        ++p;
    }
    uint32_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (negative) {
        v = 0u - v;
    }
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

long double FldGetNumber(Field* f) {
    currentOp = OP_FLD_GET_NUMBER;
    if (!usable(f)) {
        return 0;
    }
    std::string kept;
    for (char c : mergedText(f)) {
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
            kept.push_back(c);
        }
    }
    // The longest leading number: sign, digits, point, digits (at least one digit).
    size_t i = 0;
    bool negative = false;
    if (i < kept.size() && (kept[i] == '+' || kept[i] == '-')) {
        negative = kept[i] == '-';
        ++i;
    }
    size_t start = i;
    size_t digits = 0;
    while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < kept.size() && kept[i] == '.') {
        ++i;
        while (i < kept.size() && kept[i] >= '0' && kept[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    std::string number = kept.substr(start, i - start);
    long double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    return negative ? -value : value;
}

void FldDraw(Window* w, int x, int y, Field* f, int withLabel) {
    if (!isField(f) || !WinIsValid(w)) {
        return;
    }
    if (withLabel) {
        WinPutStringAt(w, x, y, f->label, f->labelAttr);
    }
    std::string text = mergedText(f);
    WinPutStringAt(w, x + static_cast<int>(std::strlen(f->label)), y, text.c_str(), f->fieldAttr);
}

int FldEdit(Window* w, int x, int y, Field* f) {
    currentOp = OP_FLD_EDIT;
    if (!isField(f)) {
        LibSetError(ERR_BAD_FIELD);
        return -1;
    }
    if (!WinIsValid(w)) {
        LibSetError(ERR_BAD_WINDOW);
        return -1;
    }
    if (!intact(f)) {
        LibSetError(ERR_FIELD_BROKEN);
        return -1;
    }
    const WindowView* v = w->view;
    int width = static_cast<int>(std::strlen(f->label) + std::strlen(f->tmpl));
    if (x < 0 || y < 0 || y >= v->contentHeight || x + width > v->contentWidth) {
        LibSetError(ERR_FIELD_NO_ROOM);
        return -1;
    }
    FldDraw(w, x, y, f, 1);
    Window* savedCursorWindow = cursorWindow;

    Editor editor(w, x, y, f);
    cursorWindow = w;
    setEditorCursorShape(w);
    cursorShown = true;
    bool mouseElsewhere = false;
    uint16_t code = editor.run(mouseElsewhere);

    if (mouseElsewhere) {
        // The press belongs to something else in this window: offer it there, and leave it
        // at the front of the queue when nothing takes it.
        hookGetEvent(&lastEvent);
        if (!hookDispatch || hookDispatch(&lastEvent) == 0) {
            hookUngetEvent(&lastEvent);
        }
    }
    cursorWindow = WinIsValid(savedCursorWindow) ? savedCursorWindow : nullptr;
    CursorUpdate();
    return code;
}
