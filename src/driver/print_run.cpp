#include "driver/print_run.h"

#include "postscript/glyph_font.h"
#include "postscript/output.h"
#include "postscript/print_job.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/text_decoder.h"
#include "support/tray_marker.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True (after a message) when the output is an existing regular file that is also one of the
// inputs: opening it for writing would truncate the text before it is read, and standard
// output redirected into an input would feed the document back into itself.
bool outputIsAnInput(const char* output, OwningPtrArray<DynString>& files) {
    if (isPrinterName(output)) {
        return false;
    }
    const bool toStandardOutput = std::strcmp(output, "-") == 0;
    struct stat target;
    // Only a regular file is truncated or fed back; a device such as /dev/null is not.
    if ((toStandardOutput ? ::fstat(STDOUT_FILENO, &target) : ::stat(output, &target)) != 0 ||
        !S_ISREG(target.st_mode)) {
        return false;
    }
    for (const DynString* file : files) {
        struct stat input;
        if (::stat(file->c_str(), &input) == 0 && input.st_dev == target.st_dev &&
            input.st_ino == target.st_ino) {
            const std::string inputName = printableName(file->c_str());
            if (toStandardOutput) {
                reportError("Standard output is also an input file (%s)\n", inputName.c_str());
            } else {
                reportError("Output file %s is also an input file (%s)\n",
                            printableName(output).c_str(), inputName.c_str());
            }
            return true;
        }
    }
    return false;
}

// Copies every name of files that is not a directory to kept, after "NAME is a directory"
// for each one that is (a directory is named only exactly: wildcards match files); true
// when there was one.
bool keepAllButDirectories(const OwningPtrArray<DynString>& files,
                           OwningPtrArray<DynString>& kept) {
    bool dropped = false;
    for (const DynString* file : files) {
        const char* name = file->c_str();
        if (std::strcmp(name, kStdinName) != 0 && isEntryOfKind(name, EntryKind::Directory)) {
            reportError("%s is a directory\n", printableName(name).c_str());
            dropped = true;
        } else {
            kept.append(new DynString(*file));
        }
    }
    return dropped;
}

// The supported code pages as a message lists them ("437, 850, ...").
std::string codePageList() {
    std::string list;
    for (int supported : kCodePages) {
        list += (list.empty() ? "" : ", ") + std::to_string(supported);
    }
    return list;
}

} // namespace

int codePageNamed(std::string_view text) {
    for (int supported : kCodePages) {
        if (std::to_string(supported) == text) {
            return supported;
        }
    }
    return 0;
}

int activeCodePage() {
    const char* value = std::getenv("QUILLET_CODEPAGE");
    const int named = value != nullptr ? codePageNamed(value) : 0;
    if (named == 0 && value != nullptr && *value != '\0') {
        reportNote("Ignoring QUILLET_CODEPAGE=%s: not one of %s (%d is used)\n",
                   printableName(value).c_str(), codePageList().c_str(), kDefaultCodePage);
    }
    return named != 0 ? named : kDefaultCodePage;
}

int printDocument(PrintOptions& options, OwningPtrArray<DynString>& named, const char* headerName,
                  int codePage, std::optional<EncodingSetting> encoding) {
    OwningPtrArray<DynString> files(named.count(), 8);
    const bool directoriesNamed = keepAllButDirectories(named, files);
    if (directoriesNamed && files.empty()) {
        return 1; // nothing left to print: no document
    }
    if (outputIsAnInput(options.outputName.c_str(), files)) {
        return 1;
    }
    // The document on standard output leaves the console standard error.
    if (isStandardOutput(options.outputName.c_str())) {
        useStderrForConsole(true);
    }
    DocumentContext context;
    context.paperSizeBlock = trayOptionsShown();
    if (codePage == 0 && options.codePage != 0) {
        codePage = codePageNamed(std::to_string(options.codePage));
        if (codePage == 0) {
            reportError("Option --code-page must be followed by one of: %s\n",
                        codePageList().c_str());
            return 1;
        }
    }
    context.codePage = codePage != 0 ? codePage : activeCodePage();
    context.progress = options.quiet != 0 ? nullptr : consoleStream();
    context.progressInPlace = consoleIsTerminal();
    if (!encoding && !options.encoding.empty()) {
        encoding = encodingNamed(options.encoding.c_str());
    }
    // QUILLET_ENCODING is read (and a bad value reported) only when nothing else decides.
    context.encoding = encoding ? *encoding : encodingSetting();
    // The spooler's job title: the first file's name, as lp gives a job it reads itself.
    context.jobTitle = fileNamePart(shownInputName(files.empty() ? kStdinName : files[0]->c_str()));
    PrintJob job(options, context);
    if (job.openFailed()) {
        return 1;
    }
    job.examineInputs(files);
    job.beginDocument();
    bool allRead = true;
    for (const DynString* file : files) {
        if (job.outputFailed()) {
            break;
        }
        allRead = job.printFile(file->c_str(), headerName) && allRead;
    }
    job.finishDocument();
    bool written = job.close();
    return written && allRead && !directoriesNamed ? 0 : 1;
}
