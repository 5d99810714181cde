#include "dialog/options_screen.h"

// Until the screen exists, a run without names ends as an OK with no names typed does.
bool runOptionsScreen(OptionSet&, OwningPtrArray<DynString>&) {
    return true;
}
