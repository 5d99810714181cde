#include "driver/print_run.h"

#include "postscript/output.h"
#include "postscript/print_job.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// True (after a message) when the output names an existing file that is also one of the
// inputs: opening it for writing would truncate the text before it is read.
bool outputIsAnInput(const char* output, OwningPtrArray<DynString>& files) {
    if (std::strcmp(output, "-") == 0 || isPrinterName(output)) {
        return false;
    }
    struct stat target;
    if (::stat(output, &target) != 0) {
        return false;
    }
    for (PtrArrayIter<DynString> it(files); it.valid(); it.advance()) {
        struct stat input;
        if (::stat(it.current()->c_str(), &input) == 0 && input.st_dev == target.st_dev &&
            input.st_ino == target.st_ino) {
            std::fprintf(stderr, "Output file %s is also an input file (%s)\n", output,
                         it.current()->c_str());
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
    PrintJob job(options);
    if (job.openFailed()) {
        return 1;
    }
    job.beginDocument();
    bool allRead = true;
    for (PtrArrayIter<DynString> it(files); it.valid() && !job.outputFailed(); it.advance()) {
        allRead = job.printFile(it.current()->c_str(), headerName) && allRead;
    }
    job.finishDocument();
    bool written = job.close();
    return written && allRead ? 0 : 1;
}
