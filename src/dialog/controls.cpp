// The dialog's controls: labelled input fields, groups of check boxes and radio buttons, and
// push buttons.

#include "dialog/dialog.h"

#include "support/text_decoder.h"
#include "winlib/cp437.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

// ----- DialogControl ------------------------------------------------------------------------

DialogControl::DialogControl(Dialog& d) : dialog(d) {}

DialogControl::~DialogControl() = default;

// Zero tells Dialog::run that the arrow key was not turned into another key, so it calls edit()
// again on the same control.
uint16_t DialogControl::nextItem() {
    return 0;
}

uint16_t DialogControl::prevItem() {
    return 0;
}

uint16_t DialogControl::click(const Event&) {
    return edit();
}

// Dialog calls store on each of its controls, so those without a setting, such as push buttons,
// inherit this empty one.
void DialogControl::store() {}

uint16_t DialogControl::onSpace() {
    return 0;
}

// Enter on a control without its own onEnter asks to accept the whole dialog; Dialog::run still
// puts that through acceptOk first.
uint16_t DialogControl::onEnter() {
    return OK_COMMAND;
}

// Both edges are inclusive, so right and bottom must name the last column and row that belong to
// the control.
bool DialogControl::contains(int col, int row) const {
    return left <= col && col <= right && top <= row && row <= bottom;
}

LabeledControl::LabeledControl(Dialog& d, const char* text) : DialogControl(d), label(text) {}

// ----- Edit controls ------------------------------------------------------------------------

EditControl::EditControl(Dialog& d, int16_t x, int16_t y, const char* text, const char* picture)
    : LabeledControl(d, text), fieldX(x), startText_("") {
    // One blank column separates label and field: with x 20 and a four-letter label, the label
    // fills columns 15 to 18, and a ten-character picture makes right 29.
    labelX = static_cast<int16_t>(x - static_cast<int>(std::strlen(text)) - 1);
    labelY = y;
    left = labelX;
    right = static_cast<int16_t>(x + static_cast<int>(std::strlen(picture)) - 1);
    top = bottom = y;
    // The dialog writes the labels itself; the field is only its template.
    field = FldCreate("", picture);
    d.addLabel(labelX, labelY, label);
}

EditControl::~EditControl() {
    if (field) {
        FldFree(field);
    }
}

// The text is read back from the field instead of kept as passed, so that store() later compares
// two results of FldGetText and a reshaping by the picture does not count as a change.
void EditControl::start(const char* text) {
    FldSetText(field, text);
    int n = FldGetLength(field);
    if (n > 0) {
        DynString shown(static_cast<uint32_t>(n) + 1);
        int got = FldGetText(field, shown.data());
        startText_.assign(shown.data(), got > 0 ? static_cast<uint32_t>(got) : 0);
    }
    FldDraw(dialog.window, fieldX, bottom, field, 0);
}

uint16_t EditControl::edit() {
    dialog.addFocusLabel(labelX, labelY, label);
    // While editing, presses elsewhere end the edit instead of working the library's buttons.
    hookDispatch = NoOpHook;
    // Returns only when the editing ends; the code that ended it goes back to Dialog::run, which
    // handles it as the next key.
    int code = FldEdit(dialog.window, fieldX, bottom, field);
    // Must be restored on the way out, or presses read by later EventWait calls would keep going
    // to NoOpHook.
    hookDispatch = HotDispatch;
    return static_cast<uint16_t>(code);
}

void EditControl::leave() {
    dialog.addLabel(labelX, labelY, label);
}

// Text equal to startText_ is not written back, which protects values the field shows only
// roughly: 0.3333 appears as 0.33 and stays 0.3333 unless edited. A field that yields no text
// leaves the target alone too.
void EditControl::store() {
    int n = FldGetLength(field);
    if (n <= 0) {
        return;
    }
    DynString text(static_cast<uint32_t>(n) + 1);
    int got = FldGetText(field, text.data());
    if (got <= 0 || startText_.equals(text.c_str())) {
        return;
    }
    setFromText(text.c_str());
}

TextEdit::TextEdit(Dialog& d, int16_t x, int16_t y, const char* text, const char* picture,
                   DynString* t)
    : EditControl(d, x, y, text, picture), target(t) {
    // In a UTF-8 locale the setting's text is UTF-8 and the screen shows code page 437: the
    // field holds the text in screen codes, so what is typed beyond ASCII is kept, and it
    // goes back to UTF-8 on OK. A text the screen cannot show keeps its bytes, and then only
    // ASCII can be typed.
    std::string shown;
    // A name is never shortened by typing: keys that would cost a character are refused.
    if (field != nullptr) {
        field->keepWhole = 1;
    }
    // False either outside a UTF-8 locale or when the conversion fails; shown is used only when
    // this is true.
    screenCodes_ = utf8Locale() && utf8ToCp437(target->c_str(), shown);
    if (screenCodes_) {
        FldSetType(field, FLD_PRINTABLE | FLD_HIGH);
    }
    start(screenCodes_ ? shown.c_str() : target->c_str());
}

// Has to mirror the choice made in the constructor: only text that was loaded as screen codes is
// converted back.
void TextEdit::setFromText(const char* text) {
    target->assign(screenCodes_ ? cp437TextToUtf8(text).c_str() : text);
}

IntEdit::IntEdit(Dialog& d, int16_t x, int16_t y, const char* text, const char* picture, int16_t* t)
    : EditControl(d, x, y, text, picture), target(t) {
    FldSetFill(field, ' ');
    FldSetType(field, FLD_DIGITS);
    // to_chars writes no terminator, so it is given one byte less than the buffer and the end is
    // put where it stopped.
    char digits[8]; // "-32768" and its end
    *std::to_chars(digits, digits + sizeof digits - 1, *target).ptr = '\0';
    start(digits);
}

void IntEdit::setFromText(const char*) {
    *target = FldGetInt(field);
}

NumberEdit::NumberEdit(Dialog& d, int16_t x, int16_t y, const char* text, const char* picture,
                       float* t)
    : EditControl(d, x, y, text, picture), target(t) {
    FldSetFill(field, ' ');
    FldSetType(field, FLD_DIGITS | FLD_POINT);
    // Two decimals are always written, so 12.5 starts as "12.50". Sign, point and decimals bring
    // the widest value to 43 characters.
    char number[64]; // the widest float, FLT_MAX, has 39 digits before the point
    *std::to_chars(number, number + sizeof number - 1, *target, std::chars_format::fixed, 2).ptr =
        '\0';
    start(number);
}

void NumberEdit::setFromText(const char*) {
    // Out-of-range values become the float limit of the same sign; a NaN fails the v < 0 test and
    // so becomes FLT_MAX.
    long double v = FldGetNumber(field);
    // Converting a value beyond the float range would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<long double>(FLT_MAX)) {
        *target = v < 0 ? -FLT_MAX : FLT_MAX;
    } else {
        *target = static_cast<float>(v);
    }
}

// ----- Groups -------------------------------------------------------------------------------

GroupItem::GroupItem(uint8_t* t) : state(*t), target(t) {}

GroupItem::~GroupItem() = default;

void GroupItem::highlight(bool on) {
    CtlSet(handle, PROP_FOCUSED, on ? 1 : 0, 1);
}

// Needs handle, so the item constructors call it after creating their control.
void GroupItem::checkFromTarget() {
    if (*target != 0) {
        CtlSet(handle, PROP_CHECKED, 1, 1);
    }
}

// The group begins as its title row alone and each item adds a row below: with y 5 the title is on
// row 4 and the first item on row 5. The right edge starts at 0 and grows in add().
ControlGroup::ControlGroup(Dialog& d, int16_t x, int16_t y, const char* text)
    : LabeledControl(d, text), id(d.groupCounter++), groupItems(9, 8), current(groupItems) {
    left = x;
    right = 0;
    top = bottom = static_cast<int16_t>(y - 1);
    labelX = static_cast<int16_t>(x + 1);
    labelY = static_cast<int16_t>(y - 1);
    d.addLabel(labelX, labelY, label);
}

void ControlGroup::add(GroupItem* item, const char* itemLabel) {
    groupItems.append(item);
    // The widest label decides the edge: with left 10, labels of length 6 and 9 give 20 and then
    // 23.
    int16_t wanted = static_cast<int16_t>(left + LabelLength(itemLabel) + 4);
    if (wanted > right) {
        right = wanted;
    }
    resetCurrent();
}

void ControlGroup::resetCurrent() {
    current = PtrArrayIter<GroupItem>(groupItems);
}

// The new current item is used without a null check, so next() and prev() must land on an item
// whenever the group has one.
void ControlGroup::moveCurrent(bool forward) {
    if (GroupItem* item = currentItem()) {
        item->highlight(false);
        if (forward) {
            current.next();
        } else {
            current.prev();
        }
        currentItem()->highlight(true);
    }
}

uint16_t ControlGroup::nextItem() {
    moveCurrent(true);
    return 0;
}

uint16_t ControlGroup::prevItem() {
    moveCurrent(false);
    return 0;
}

uint16_t ControlGroup::edit() {
    dialog.addFocusLabel(labelX, labelY, label);
    if (GroupItem* item = currentItem()) {
        item->highlight(true);
    }
    return 0;
}

uint16_t ControlGroup::click(const Event& ev) {
    // With the title on row 4, a press on row 6 gives 1, the second item. A press on the title
    // gives -1 and keeps the current item.
    int row = ev.row - top - 1;
    if (row >= 0 && row < groupItems.count()) {
        if (GroupItem* item = currentItem()) {
            item->highlight(false);
        }
        resetCurrent();
        for (int i = 0; i < row; ++i) {
            current.next();
        }
    }
    // This returns 0, which makes Dialog::clickDispatch hand the press to HotDispatch; here only
    // the highlight moves, and no item is checked.
    return edit();
}

void ControlGroup::leave() {
    dialog.addLabel(labelX, labelY, label);
    if (GroupItem* item = currentItem()) {
        item->highlight(false);
    }
}

// The library controls were given the address of state, not of the setting, so choices reach the
// targets here.
void ControlGroup::store() {
    for (GroupItem* item : groupItems) {
        *item->target = static_cast<uint8_t>(item->state & 0xFF);
    }
}

uint16_t ControlGroup::onSpace() {
    if (GroupItem* item = currentItem()) {
        item->activate();
    }
    return 0;
}

CheckItem::CheckItem(ControlGroup& group, const char* text, uint8_t* t) : GroupItem(t) {
    // The row is claimed first because bottom is then the row the box is created on; it also
    // extends the area that contains() tests and Dialog::run colours.
    ++group.bottom;
    handle = CheckBoxCreate(group.dialog.window, text, group.left + 1, group.bottom, 0, 0, &state);
    group.add(this, text);
    checkFromTarget();
}

void CheckItem::activate() {
    int checked = CtlGet(handle, PROP_CHECKED);
    CtlSet(handle, PROP_CHECKED, checked == 0 ? 1 : 0, 1);
}

RadioItem::RadioItem(ControlGroup& group, const char* text, uint8_t* t) : GroupItem(t) {
    ++group.bottom;
    // All the buttons of one ControlGroup pass the same id, and each group takes a fresh one from
    // the dialog's groupCounter.
    handle = RadioCreate(group.dialog.window, text, group.left + 1, group.bottom, 0,
                         static_cast<uint16_t>(group.id), 0, &state);
    group.add(this, text);
    checkFromTarget();
}

// Unlike a check box this never clears, so Space on a chosen button leaves it chosen.
void RadioItem::activate() {
    CtlSet(handle, PROP_CHECKED, 1, 1);
}

// ----- Push buttons -------------------------------------------------------------------------

DialogButton::DialogButton(Dialog& d, int16_t x, int16_t y, const char* text, uint16_t cmd)
    : DialogControl(d), command(cmd) {
    // The library button gets the same command that onSpace() and onEnter() return, so Dialog::run
    // can treat mouse and keyboard alike.
    handle = BtnCreate(d.window, text, x, y, command, 0);
    left = x;
    right = static_cast<int16_t>(x + LabelLength(text));
    top = bottom = y;
}

// Unlike an input field this does not wait for a key; the 0 sends Dialog::run to EventWait with
// the button shown as focused.
uint16_t DialogButton::edit() {
    CtlSet(handle, PROP_FOCUSED, 1, 1);
    return 0;
}

void DialogButton::leave() {
    CtlSet(handle, PROP_FOCUSED, 0, 1);
}

uint16_t DialogButton::onSpace() {
    return command;
}

// Replaces the inherited OK_COMMAND, so that Enter on a button with another command does not
// accept the dialog.
uint16_t DialogButton::onEnter() {
    return command;
}
