/*
 * Defers printing a fixed two-line text through a callback that captures pointers, so later
 * changes to the name or flag still count.
 */
#include "driver/banner.h"

#include "postscript/output.h"
#include "support/build_info.h"
#include "support/console.h"
#include "support/messages.h"

#include <cstdio>

namespace {

// The two banner lines, each ending in a line feed.
const char* const kBanner =
    "Quillet v" QUILLET_VERSION " - prints text files on PostScript printers\n"
    "Free software, provided as is, without any warranty.\n";

} // namespace

void holdBannerFor(const DynString* outputName, const uint8_t* quiet) {
    holdBanner([outputName, quiet] {
        if (quiet != nullptr && *quiet != 0) {
            return;
        }
        // Must precede consoleStream(), or the banner could land inside the document.
        if (outputName != nullptr && isStandardOutput(outputName->c_str())) {
            useStderrForConsole(true);
        }
        FILE* console = consoleStream();
        std::fputs(kBanner, console);
        // Buffered text could otherwise appear after later standard error messages.
        std::fflush(console);
    });
}
