#pragma once
// A small dialog layer over the window library: one framed window, a list of controls in Tab
// order with a focus cursor, and the keyboard and mouse loop that hands each key to the
// focused control. Every control wraps one library object (an input field, a check box, a
// radio button or a push button), draws its own label and, on OK, copies its value into the
// setting it is bound to.
//
// Errors: the dialog reports nothing itself; failed library calls are recorded by the library
// (its error store). A dialog whose window could not be opened has a null `window`.

#include "support/dyn_string.h"
#include "support/ptr_array.h"
#include "winlib/winlib.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

// The command of the OK button, and what Enter means to every control but a push button.
constexpr uint16_t OK_COMMAND = 0xDFFF;

class DialogControl;
class ControlGroup;

// One dialog window with its controls. Invariant: `controls` holds every control made for the
// dialog in creation order (the Tab order); `groups` holds some of them and owns none.
class Dialog {
  public:
    // Sets the library's look (field, frame, button and check-box colours, windows not shown
    // at once) and opens a framed window of width x height centred on an 80 x 25 screen, with
    // the title on its top edge. `window` stays null when the library cannot open it.
    Dialog(const char* title, int16_t width, int16_t height);
    // Removes the window, then destroys every control (edit controls release their fields).
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Makes a control of kind T (its constructor takes the dialog, then args) and appends it
    // to `controls`, which owns it from then on; returns the control.
    template <class T, class... Args> T& add(Args&&... args) {
        T* control = new T(*this, std::forward<Args>(args)...);
        controls.append(control);
        return *control;
    }
    // Writes a text at content column x, row y in the window's fill attribute (labelAttr).
    void addLabel(int16_t x, int16_t y, const char* text);
    // Writes a text as addLabel does, in focusAttr.
    void addFocusLabel(int16_t x, int16_t y, const char* text);
    // Shows the window and runs the keyboard and mouse loop until OK or Cancel, starting with
    // the focus on the last control made; hides the window again. On OK every control stores
    // its value, in creation order, and the result is true; Cancel or Esc stores nothing.
    // A dialog without a window or without controls returns false at once.
    bool run();

    // Asked on OK after every control stored its value: a line saying why the values cannot
    // be taken keeps the dialog open with the line shown at content row messageRow, from
    // column 2 over messageWidth cells; empty ends it. Null: OK always ends it.
    std::function<std::string()> validate;
    int16_t messageRow = 0;
    int16_t messageWidth = 0;

    Window* window = nullptr;
    OwningPtrArray<DialogControl> controls;
    PtrArrayIter<DialogControl> focus; // valid during run
    PtrArray<ControlGroup> groups;
    int16_t nextX = 14, nextY = 3; // where a value control without its own position goes
    uint8_t labelAttr;             // labels at rest: black on light grey
    uint8_t focusAttr;             // the focused control's label: bright white on green
    int16_t groupCounter = 0;      // number of the next group (the first made is 0)
    Event event;                   // the mouse or control event being handled

  private:
    DialogControl* focused() const { return focus.current(); }
    // On OK: true when there is no validate or it finds nothing (every control has stored
    // its value then); otherwise shows its line and returns false.
    bool acceptOk();
    // Writes text on the message row, cut or blank-padded to messageWidth.
    void showMessage(const std::string& text);
    // Gives the focus to `c`, telling the control that has it now.
    void moveFocusTo(DialogControl* c);
    // Hands a press held in `event` to the control under it; the key to go on with.
    uint16_t clickDispatch();
};

// The root of all controls, made by Dialog::add, which gives it to the dialog's `controls`.
// Operations that return a value return a key code, a command, or 0 (wait for the next input).
class DialogControl {
  public:
    explicit DialogControl(Dialog& dialog);
    virtual ~DialogControl();
    DialogControl(const DialogControl&) = delete;
    DialogControl& operator=(const DialogControl&) = delete;

    // Right and Down keys; 0 here.
    virtual uint16_t nextItem();
    // Up and Left keys; 0 here.
    virtual uint16_t prevItem();
    // The control receives the focus.
    virtual uint16_t edit() = 0;
    // A mouse press inside the control; edit() here.
    virtual uint16_t click(const Event& ev);
    // The control loses the focus.
    virtual void leave() = 0;
    // OK: copies the value to the target; nothing here.
    virtual void store();
    // The Space key; 0 here.
    virtual uint16_t onSpace();
    // The Enter key; OK_COMMAND here.
    virtual uint16_t onEnter();

    // True when content cell (col, row) lies in the rectangle that answers clicks.
    bool contains(int col, int row) const;

    Dialog& dialog;
    int16_t left = 0, right = 0, top = 0, bottom = 0; // inclusive, in window content cells
};

// A control with a label of its own.
class LabeledControl : public DialogControl {
  public:
    LabeledControl(Dialog& dialog, const char* label);

    const char* label; // constant text that outlives the control
    int16_t labelX = 0, labelY = 0;
};

// A labelled input field: the label ends one blank before the field, the field is as wide as
// its picture. The value is edited by the library's field editor.
class EditControl : public LabeledControl {
  public:
    // The field starts at content column x of row y; picture is its template (each
    // underscore holds one character).
    EditControl(Dialog& dialog, int16_t x, int16_t y, const char* label, const char* picture);
    ~EditControl() override;

    // Runs the field editor (mouse presses go to the editor, not the library's buttons);
    // returns the key or event that ended the editing.
    uint16_t edit() override;
    void leave() override;
    // Takes the field's text (trailing blanks removed) to the target, unless it is empty or
    // still the text the field was given at the start: an untouched field leaves its setting
    // exactly as it was, also when the value was too long for the field or not exactly
    // representable with two decimals.
    void store() override;
    // Sets the target from a non-empty text.
    virtual void setFromText(const char* text) = 0;

    Field* field = nullptr;
    int16_t fieldX;

  protected:
    // Gives the field its first text and draws it (without label).
    void start(const char* text);

  private:
    DynString startText_;
};

// A field for a text setting. In a UTF-8 locale a UTF-8 text the screen can show is edited
// in the screen's code page (characters 128..255 can be typed) and stored as UTF-8 again.
class TextEdit : public EditControl {
  public:
    // Starts with the target's text (cut to the field's length).
    TextEdit(Dialog& dialog, int16_t x, int16_t y, const char* label, const char* picture,
             DynString* target);
    // Replaces the target's text.
    void setFromText(const char* text) override;

    DynString* target;

  private:
    bool screenCodes_ = false; // the field holds the target's text in screen codes
};

// A field for a 16-bit integer setting; accepts digits only.
class IntEdit : public EditControl {
  public:
    // Starts with the target in decimal.
    IntEdit(Dialog& dialog, int16_t x, int16_t y, const char* label, const char* picture,
            int16_t* target);
    // The field's integer (truncated to 16 bits).
    void setFromText(const char* text) override;

    int16_t* target;
};

// A field for a single-precision number; accepts digits and the point.
class NumberEdit : public EditControl {
  public:
    // Starts with the target formatted with two decimals.
    NumberEdit(Dialog& dialog, int16_t x, int16_t y, const char* label, const char* picture,
               float* target);
    // The field's number rounded to single precision (beyond the float range: the largest
    // float).
    void setFromText(const char* text) override;

    float* target;
};

// One check box or radio button of a group. The library keeps `state` equal to the control's
// checked property (1 ticked or selected, 0 not).
class GroupItem {
  public:
    virtual ~GroupItem();
    GroupItem(const GroupItem&) = delete;
    GroupItem& operator=(const GroupItem&) = delete;

    // Space on the item: toggles a check box, selects a radio button.
    virtual void activate() = 0;
    // Switches the item's highlight (the control's focused property) on or off and redraws.
    void highlight(bool on);

    Control* handle = nullptr; // owned by the window
    uint16_t state;
    uint8_t* target; // receives the state on store

  protected:
    // Starts from the target byte.
    explicit GroupItem(uint8_t* target);
    // Ticks the control when the target byte is set.
    void checkFromTarget();
};

// A titled block of check boxes or radio buttons, one per row below the title.
class ControlGroup : public LabeledControl {
  public:
    // Title at column x + 1 of row y - 1; the first item goes on row y in column x + 1. Takes
    // the dialog's next group number. Not added to the dialog's groups by itself.
    ControlGroup(Dialog& dialog, int16_t x, int16_t y, const char* label);

    // Appends an item made for this group on the row below the last one; the group widens
    // to hold its label (the item's box and the label, with room to spare).
    void add(GroupItem* item, const char* itemLabel);
    // Makes the first item current (the cursor is only valid after the last add).
    void resetCurrent();

    uint16_t nextItem() override;
    uint16_t prevItem() override;
    uint16_t edit() override;
    // A press on an item's row makes it current; then edit().
    uint16_t click(const Event& ev) override;
    void leave() override;
    // Every item writes its state into its target byte.
    void store() override;
    // Activates the current item.
    uint16_t onSpace() override;

    int16_t id;
    OwningPtrArray<GroupItem> groupItems;
    PtrArrayIter<GroupItem> current;

  private:
    GroupItem* currentItem() const { return groupItems.empty() ? nullptr : current.current(); }
    // Moves the highlight to the next (or previous) item, wrapping at the ends.
    void moveCurrent(bool forward);
};

// A check box in a group.
class CheckItem : public GroupItem {
  public:
    // Adds a check box labelled `label`, bound to the flag byte `target`, to the group.
    CheckItem(ControlGroup& group, const char* label, uint8_t* target);
    void activate() override;
};

// A radio button in a group; the group's number makes its buttons exclusive.
class RadioItem : public GroupItem {
  public:
    // Adds a radio button labelled `label`, bound to the byte `target`, to the group.
    RadioItem(ControlGroup& group, const char* label, uint8_t* target);
    void activate() override;
};

// A push button that gives its command for Space, Enter or a click.
class DialogButton : public DialogControl {
  public:
    DialogButton(Dialog& dialog, int16_t x, int16_t y, const char* label, uint16_t command);

    uint16_t edit() override;
    void leave() override;
    uint16_t onSpace() override;
    uint16_t onEnter() override;

    Control* handle = nullptr; // owned by the window
    uint16_t command;
};
