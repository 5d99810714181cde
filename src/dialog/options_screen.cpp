#include "dialog/options_screen.h"

#include "dialog/dialog.h"
#include "support/file_names.h"
#include "support/messages.h"

namespace {

// The screen's size in cells; the options window and its frame fill it.
constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// Takes over the screen when it is large enough for the options window, clearing it.
// Otherwise gives it back, with nothing drawn, and writes one line saying why.
bool openScreen() {
    // The screen is cleared only once its size is known to do.
    const uint16_t clear = LibGetSetting(SET_CLEAR_ON_OPEN);
    LibSetSetting(SET_CLEAR_ON_OPEN, 0);
    const int opened = LibOpen();
    LibSetSetting(SET_CLEAR_ON_OPEN, clear);
    if (opened != 0) {
        reportError("Error: Cannot open the options screen: %s\n", LibScreenProblem());
        return false;
    }
    if (screenCols < kScreenCols || screenRows < kScreenRows) {
        const int cols = screenCols, rows = screenRows;
        LibClose();
        reportError("Error: Cannot open the options screen: the terminal is %d x %d, it needs "
                    "at least %d x %d\n",
                    cols, rows, kScreenCols, kScreenRows);
        return false;
    }
    if (clear != 0) {
        ScrFill(videoMem, uint32_t(screenCols) * screenRows,
                static_cast<uint8_t>(LibGetSetting(SET_CLEAR_CHAR)),
                static_cast<uint8_t>(LibGetSetting(SET_CLEAR_ATTR)));
    }
    return true;
}

// The options' controls, made on the dialog: value fields at their own place or below the
// previous one, check boxes in the dialog's first group, choices as groups of radio buttons.
class ScreenControls : public OptionControls {
  public:
    explicit ScreenControls(Dialog& dialog) : dialog_(dialog) {}

    void addFlag(const char* label, uint8_t* target) override {
        if (!dialog_.groups.empty()) {
            new CheckItem(*dialog_.groups[0], label, target);
        }
    }
    void addTextField(int16_t x, int16_t y, const char* label, const char* picture,
                      DynString* target) override {
        addField<TextEdit>(x, y, label, picture, target);
    }
    void addIntField(int16_t x, int16_t y, const char* label, const char* picture,
                     int16_t* target) override {
        addField<IntEdit>(x, y, label, picture, target);
    }
    void addNumberField(int16_t x, int16_t y, const char* label, const char* picture,
                        float* target) override {
        addField<NumberEdit>(x, y, label, picture, target);
    }
    void addChoiceGroup(int16_t x, int16_t y, const char* label, ChoiceList& choices) override {
        ControlGroup& group = addGroup(x, y, label);
        for (Choice* choice : choices) {
            new RadioItem(group, choice->label, &choice->selected);
        }
    }

    // A titled group at column x, row y, also put in the dialog's groups.
    ControlGroup& addGroup(int16_t x, int16_t y, const char* label) {
        auto& group = dialog_.add<ControlGroup>(x, y, label);
        dialog_.groups.append(&group);
        return group;
    }

  private:
    // A value field of kind Edit at its own position when it has one, else below the
    // previous one; moves the dialog's next row on.
    template <class Edit, class Target>
    void addField(int16_t x, int16_t y, const char* label, const char* picture, Target* target) {
        if (x != -1 && y != -1) {
            dialog_.nextX = x;
            dialog_.nextY = y;
        }
        dialog_.add<Edit>(dialog_.nextX, dialog_.nextY, label, picture, target);
        dialog_.nextY = static_cast<int16_t>(dialog_.nextY + 2);
    }

    Dialog& dialog_;
};

// Builds the screen's controls in Tab order: the font fields, the check boxes, the other
// options, OK and Cancel, and last the input-files field, which is where the focus starts.
void addControls(Dialog& dialog, OptionSet& set, DynString& files) {
    for (const ScreenLabel* l : *set.labels) {
        dialog.addLabel(l->x, l->y, l->text);
    }
    ScreenControls controls(dialog);
    int32_t leading = set.leadingCount - 1;
    for (int32_t i = 0; i < leading && i < set.count(); ++i) {
        set[i]->addToDialog(controls);
    }
    // The check-box group is the dialog's first group, where every flag puts its box.
    controls.addGroup(set.flagsX, set.flagsY, "Options");
    for (int32_t i = leading < 0 ? 0 : leading; i < set.count(); ++i) {
        set[i]->addToDialog(controls);
    }
    dialog.add<DialogButton>(set.okX, set.okY, "   OK   ", OK_COMMAND);
    dialog.add<DialogButton>(set.cancelX, set.cancelY, " Cancel ", KEY_ESC);
    controls.addTextField(set.filesX, set.filesY, "Input files",
                          " _______________________________________", &files);
}

// Runs the dialog over the set; true on OK, with the values stored and the typed names in
// files. False when cancelled, or (windowOpened false) when its window cannot be opened.
bool runDialog(OptionSet& set, DynString& files, bool& windowOpened) {
    // Leaving this function removes the window, which gives the terminal back before
    // anything else is written.
    Dialog dialog(set.title, set.width, set.height);
    windowOpened = dialog.window != nullptr;
    if (!windowOpened) {
        return false;
    }
    addControls(dialog, set, files);
    if (set.refusal) {
        // On OK the values go into the options, which must be able to print.
        dialog.messageRow = static_cast<int16_t>(set.height - 3);
        dialog.messageWidth = static_cast<int16_t>(set.width - 4);
        dialog.validate = [&set] {
            for (Option* option : set) {
                option->storeFromDialog();
            }
            return set.refusal();
        };
    }
    if (!dialog.run()) {
        return false;
    }
    for (Option* option : set) {
        option->storeFromDialog();
    }
    return true;
}

} // namespace

bool runOptionsScreen(OptionSet& set, OwningPtrArray<DynString>& names) {
    if (!openScreen()) {
        return false;
    }
    DynString files("");
    bool windowOpened = false;
    const bool ok = runDialog(set, files, windowOpened);
    if (!windowOpened) {
        if (libIsOpen && !firstWindow) {
            LibClose();
        }
        reportError("Error: Cannot open the options screen\n");
        return false;
    }
    if (ok) {
        splitNames(names, files.data());
    }
    return ok;
}
