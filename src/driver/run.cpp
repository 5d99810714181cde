#include "driver/run.h"

#include "dialog/options_screen.h"
#include "driver/banner.h"
#include "driver/file_list.h"
#include "driver/print_run.h"
#include "driver/tray_switch.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "options/print_options.h"
#include "postscript/page_layout.h"
#include "support/build_info.h"
#include "support/messages.h"
#include "support/program_path.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>

namespace {

// The line outOfMemory writes: the scheduler of a print queue takes it with its prefix.
const char* outOfMemoryLine = "Out of memory\n";

[[noreturn]] void outOfMemory() {
    // write(2) needs no memory; exit still runs the handlers that restore the terminal.
    ssize_t ignored = ::write(STDERR_FILENO, outOfMemoryLine, std::strlen(outOfMemoryLine));
    (void)ignored;
    std::exit(1);
}

// Opens /dev/null on each of descriptors 0 to 2 that is closed, so that no file the run
// opens (the document above all) becomes standard input, output or error by accident.
void keepStandardDescriptorsOpen() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // open takes the lowest free descriptor, which is this one.
            int opened = ::open("/dev/null", O_RDWR);
            if (opened >= 0 && opened != fd) {
                ::close(opened);
            }
        }
    }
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

// The first "--help" or "--version" among the arguments before a "--", or null: like the
// machine's other tools, these act wherever they stand.
const char* longSwitch(int argc, char** argv) {
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0) {
            return argv[i];
        }
    }
    return nullptr;
}

} // namespace

void installOutOfMemoryHandler(bool forScheduler) {
    outOfMemoryLine = forScheduler ? "ERROR: Out of memory\n" : "Out of memory\n";
    std::set_new_handler(outOfMemory);
}

int runQuillet(int argc, char** argv) {
    installOutOfMemoryHandler(false);
    keepStandardDescriptorsOpen();
    // Found now, before another run can rename a new program file over this one.
    const std::string& self = programPath(argc > 0 ? argv[0] : nullptr);
    if (const char* suffix = traySwitchSuffix(argc, argv)) {
        holdBannerFor(nullptr);
        releaseBanner();
        if (argc > 2) {
            reportNote("Ignoring the arguments after %s: it takes none\n", argv[1]);
        }
        return switchTrayOption(suffix, self.c_str());
    }
    if (const char* word = longSwitch(argc, argv)) {
        if (std::strcmp(word, "--version") == 0) {
            std::fputs("Quillet v" QUILLET_VERSION "\n", stdout);
            return 0;
        }
        holdBannerFor(nullptr);
        releaseBanner();
        printUsage(true);
        return 0;
    }
    PrintOptions options;
    OwningPtrArray<DynString> files(1, 8);
    // The banner waits until the output name and -q are known (see driver/banner.h).
    holdBannerFor(&options.outputName, &options.quiet);
    const bool ok =
        buildOptions(options, argc, argv, files, runOptionsScreen, expandNames, layoutRefusal);
    releaseBanner();
    if (options.showHelp != 0 || options.showLongHelp != 0) {
        printUsage(options.showLongHelp != 0);
        return 0;
    }
    if (!ok) {
        return 1;
    }
    if (files.empty()) {
        reportError("Error: No files specified\n");
        return 1;
    }
    // Settings that cannot print are refused before anything is opened or written.
    if (const std::string refused = layoutRefusal(options); !refused.empty()) {
        reportError("%s\n", refused.c_str());
        return 1;
    }
    return printDocument(options, files);
}
