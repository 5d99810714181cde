#pragma once
// The printing phase of a run: open the output, write the document for every file in list
// order, write the trailer and close.

#include "options/print_options.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"
#include "support/text_decoder.h"

#include <optional>
#include <string_view>

// The code page text names exactly ("437", "850", "852", "860", "863" or "865"), or 0 when it
// names none. Never fails.
int codePageNamed(std::string_view text);

// The code page QUILLET_CODEPAGE names: 437, 850, 852, 860, 863 or 865; unset, empty or any
// other value gives 437 (any other after a line on standard error that it is ignored).
int activeCodePage();

// Prints every file of the list into one document; returns the exit status (0, or 1 after a
// one-line message on standard error when the output could not be opened or written).
// headerName, when given, is the name every file's headers show instead of its path;
// codePage, when not 0, is the glyph font's code page instead of activeCodePage();
// encoding, when given, says how the inputs are read instead of QUILLET_ENCODING. The
// paper-size block is written when the tray options are shown; the inputs are read as
// QUILLET_ENCODING says; the progress goes to the console, which moves to standard error
// when the document goes to standard output.
int printDocument(PrintOptions& options, OwningPtrArray<DynString>& files,
                  const char* headerName = nullptr, int codePage = 0,
                  std::optional<EncodingSetting> encoding = std::nullopt);
