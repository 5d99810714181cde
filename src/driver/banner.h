#pragma once
// The banner, written first on the console. The console stream (standard output, or
// standard error when the document itself goes to standard output) is only known once the
// output name is, so the run holds the banner back (see support/messages.h) and it is
// written when the output name is settled (releaseBanner) or just before the first message
// of the run, whichever comes first.

#include "support/dyn_string.h"

#include <cstdint>

// Holds the banner back; outputName is read when it is written (standard output as the
// document, "-" or its file, sends the banner and the console to standard error). A null
// outputName keeps the console where it is. When quiet (if given) is set by then, nothing is
// written. Both must live until the banner is written.
void holdBannerFor(const DynString* outputName, const uint8_t* quiet = nullptr);
