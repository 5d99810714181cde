#pragma once
// The banner and the run's one-line messages. The banner is written first on the console,
// but the console stream (standard output, or standard error when the document itself goes
// to standard output) is only known once the output name is. So the run holds the banner
// back and writes it once: when the output name is settled (releaseBanner), or just before
// the first message of the run, whichever comes first.

#include "support/dyn_string.h"

// The two banner lines, each ending in a line feed.
extern const char* const kBanner;

// Holds the banner back until releaseBanner or the first message; outputName is read then
// (standard output as the document, "-" or its file, sends the banner to standard error).
// It must live until the banner is written.
void holdBanner(const DynString* outputName);
// Writes the held banner now (at most once per run) to the console stream chosen by the
// output name, and moves the console to standard error when that name is standard output.
// Without a held banner it does nothing.
void releaseBanner();
// Writes a message to standard error (after the held banner, if any). Never fails.
void reportError(const char* format, ...) __attribute__((format(printf, 1, 2)));
