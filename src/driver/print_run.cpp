#include "driver/print_run.h"

#include "postscript/output.h"
#include "postscript/print_job.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True (after a message) when the output is an existing file that is also one of the
// inputs: opening it for writing would truncate the text before it is read, and standard
// output redirected into an input would feed the document back into itself.
bool outputIsAnInput(const char* output, OwningPtrArray<DynString>& files) {
    if (isPrinterName(output)) {
        return false;
    }
    const bool toStandardOutput = std::strcmp(output, "-") == 0;
    struct stat target;
    if ((toStandardOutput ? ::fstat(STDOUT_FILENO, &target) : ::stat(output, &target)) != 0) {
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

} // namespace

int printDocument(PrintOptions& options, OwningPtrArray<DynString>& files, const char* headerName) {
    if (outputIsAnInput(options.outputName.c_str(), files)) {
        return 1;
    }
    // The spooler's job title: the first file's name, as lp gives a job it reads itself.
    PrintJob job(options, files.empty() ? "stdin" : fileNamePart(files[0]->c_str()));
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
    return written && allRead ? 0 : 1;
}
