/*
 * Keeps one pending banner in file-level state: holdBanner arms it, and releaseBanner, called
 * directly or through reportError, disarms it, picks the console stream and prints.
 */
#include "driver/messages.h"

#include "postscript/output.h"
#include "support/build_info.h"
#include "support/console.h"

#include <cstdarg>
#include <cstdio>

const char* const kBanner =
    "Quillet v" QUILLET_VERSION " - prints text files on PostScript printers\n"
    "Free software, provided as is, without any warranty.\n";

namespace {
const DynString* heldFor = nullptr;
bool held = false;
} // namespace

void holdBanner(const DynString* outputName) {
    heldFor = outputName;
    held = true;
}

void releaseBanner() {
    if (!held) {
        return;
    }
    held = false;
    if (heldFor != nullptr && isStandardOutput(heldFor->c_str())) {
        // Must come before consoleStream() is asked below, or the banner would land in the
        // document.
        useStderrForConsole(true);
    }
    heldFor = nullptr;
    FILE* console = consoleStream();
    std::fputs(kBanner, console);
    // Flushed so that an error written next to stderr cannot overtake a banner still buffered for
    // standard output.
    std::fflush(console);
}

void reportError(const char* format, ...) {
    releaseBanner();
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
