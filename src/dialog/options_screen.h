#pragma once
// The options screen: a full-screen form over every option of the set, with a field for
// the input file names.

#include "options/option.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

// Shows the screen; on OK stores the values into the options and appends the typed names
// to names and returns true; false when the user cancels.
bool runOptionsScreen(OptionSet& set, OwningPtrArray<DynString>& names);
