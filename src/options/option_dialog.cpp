// The options screen's side of the option objects: each option adds its control to the
// dialog, bound to its field of PrintOptions.
#include "dialog/dialog.h"
#include "options/option.h"

namespace {

// Where a value control goes: the option's own position when it has one, else below the
// previous one. Returns the column and row and moves the dialog's next row on.
void placeValue(Dialog& dialog, const Option& option, int16_t& x, int16_t& y) {
    if (option.x != -1 && option.y != -1) {
        dialog.nextX = option.x;
        dialog.nextY = option.y;
    }
    x = dialog.nextX;
    y = dialog.nextY;
    dialog.nextY = static_cast<int16_t>(dialog.nextY + 2);
}

} // namespace

void FlagOption::addToDialog(Dialog& dialog) {
    if (dialog.groups.empty()) {
        return;
    }
    new CheckItem(*dialog.groups[0], label, target);
}

void StringOption::addToDialog(Dialog& dialog) {
    int16_t col, row;
    placeValue(dialog, *this, col, row);
    new TextEdit(dialog, col, row, label, picture.c_str(), target);
}

void IntOption::addToDialog(Dialog& dialog) {
    int16_t col, row;
    placeValue(dialog, *this, col, row);
    new IntEdit(dialog, col, row, label, picture.c_str(), target);
}

void NumberOption::addToDialog(Dialog& dialog) {
    int16_t col, row;
    placeValue(dialog, *this, col, row);
    new NumberEdit(dialog, col, row, label, picture.c_str(), target);
}

void ChoiceOption::addToDialog(Dialog& dialog) {
    auto* group = new ControlGroup(dialog, x, y, label);
    dialog.groups.append(group);
    for (Choice* choice : *choices) {
        choice->selected = choice->letter == *choices->target ? 1 : 0;
        new RadioItem(*group, choice->label, &choice->selected);
    }
}
