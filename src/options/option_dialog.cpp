// The options screen's side of the option objects: each option adds its control to the
// dialog. Empty until the options screen exists.
#include "options/option.h"

void FlagOption::addToDialog(Dialog&) {}

void StringOption::addToDialog(Dialog&) {}

void IntOption::addToDialog(Dialog&) {}

void NumberOption::addToDialog(Dialog&) {}

void ChoiceOption::addToDialog(Dialog&) {}
