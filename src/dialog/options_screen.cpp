#include "dialog/options_screen.h"

#include "dialog/dialog.h"
#include "driver/file_list.h"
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

// Builds the screen's controls in Tab order: the font fields, the check boxes, the other
// options, OK and Cancel, and last the input-files field, which is where the focus starts.
void addControls(Dialog& dialog, OptionSet& set, DynString& files) {
    for (const ScreenLabel* l : *set.labels) {
        dialog.addLabel(l->x, l->y, l->text);
    }
    int32_t leading = set.leadingCount - 1;
    for (int32_t i = 0; i < leading && i < set.count(); ++i) {
        set[i]->addToDialog(dialog);
    }
    // The check-box group is the dialog's first group, where every flag puts its box.
    dialog.groups.append(new ControlGroup(dialog, set.flagsX, set.flagsY, "Options"));
    for (int32_t i = leading < 0 ? 0 : leading; i < set.count(); ++i) {
        set[i]->addToDialog(dialog);
    }
    new DialogButton(dialog, set.okX, set.okY, "   OK   ", OK_COMMAND);
    new DialogButton(dialog, set.cancelX, set.cancelY, " Cancel ", KEY_ESC);
    dialog.nextX = set.filesX;
    dialog.nextY = set.filesY;
    new TextEdit(dialog, dialog.nextX, dialog.nextY, "Input files",
                 " _______________________________________", &files);
    dialog.nextY = static_cast<int16_t>(dialog.nextY + 2);
}

} // namespace

bool runOptionsScreen(OptionSet& set, OwningPtrArray<DynString>& names) {
    if (!openScreen()) {
        return false;
    }
    DynString files("");
    auto* dialog = new Dialog(set.title, set.width, set.height);
    if (!dialog->window) {
        delete dialog;
        if (libIsOpen && !firstWindow) {
            LibClose();
        }
        reportError("Error: Cannot open the options screen\n");
        return false;
    }
    addControls(*dialog, set, files);
    const bool ok = dialog->run();
    if (ok) {
        for (Option* option : set) {
            option->storeFromDialog();
        }
        splitNames(names, files.data());
    }
    // Removing the window gives the terminal back before anything else is written.
    delete dialog;
    return ok;
}
