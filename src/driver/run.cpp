#include "driver/run.h"

#include "driver/messages.h"
#include "driver/print_run.h"
#include "driver/tray_switch.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "options/print_options.h"
#include "support/program_path.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void outOfMemory() {
    static const char message[] = "Out of memory\n";
    // write(2) needs no memory; exit still runs the handlers that restore the terminal.
    ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    std::exit(1);
}

// The first argument as the tray-option switch ("Off", "On"), or null.
const char* traySwitchSuffix(int argc, char** argv) {
    if (argc < 2) {
        return nullptr;
    }
    if (std::strcmp(argv[1], "-PTOFF") == 0) {
        return "Off";
    }
    if (std::strcmp(argv[1], "-PTON") == 0) {
        return "On";
    }
    return nullptr;
}

} // namespace

void installOutOfMemoryHandler() {
    std::set_new_handler(outOfMemory);
}

int runQuillet(int argc, char** argv) {
    installOutOfMemoryHandler();
    if (const char* suffix = traySwitchSuffix(argc, argv)) {
        holdBanner(nullptr);
        releaseBanner();
        return switchTrayOption(suffix, programPath(argv[0]).c_str());
    }
    PrintOptions options;
    OwningPtrArray<DynString> files(1, 8);
    // The banner waits until the output name is known (see driver/messages.h).
    holdBanner(&options.outputName);
    const bool ok = buildOptions(options, argc, argv, files);
    releaseBanner();
    if (options.showHelp != 0) {
        printUsage();
        return 0;
    }
    if (!ok) {
        return 1;
    }
    if (files.empty()) {
        reportError("Error: No files specified\n");
        return 1;
    }
    return printDocument(options, files);
}
