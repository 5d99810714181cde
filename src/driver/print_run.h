#pragma once
// The printing phase of a run: open the output, write the document for every file in list
// order, write the trailer and close.

#include "options/print_options.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

// Prints every file of the list into one document; returns the exit status (0, or 1 after a
// one-line message on standard error when the output could not be opened or written).
// headerName, when given, is the name every file's headers show instead of its path.
int printDocument(PrintOptions& options, OwningPtrArray<DynString>& files,
                  const char* headerName = nullptr);
