#pragma once
// Where the document goes: a file, "-" (standard output, as is any name of the file standard
// output already writes to) or PRN in any letter case (piped to the print spooler, lp -t TITLE
// or else lpr -J TITLE, started without a shell). A regular file is written as a temporary
// file beside it that replaces it only once the whole document was written; devices and FIFOs
// are written directly. All spooler handling lives here, so a spooler's refusal can be
// explained in one place.

#include "support/dyn_string.h"
#include "support/file_descriptor.h"
#include "support/out_stream.h"

#include <memory>
#include <string>

// True when name is the printer device PRN (in any letter case).
bool isPrinterName(const char* name);
// True when name ends in ".pdf" in any letter case: such an output gets a PDF.
bool isPdfName(const char* name);
// True when name is "-" or names the file that standard output writes to (the same device
// and inode), so the document goes to standard output and the console to standard error.
bool isStandardOutput(const char* name);

class DocumentOutput {
  public:
    DocumentOutput() = default;
    ~DocumentOutput();
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    // Opens the output for the document; false after "Unable to open " + name +
    // " for output" on standard error, with ": " + the reason when the system gives one
    // (cannot create the file; no spooler on PATH, the spooler cannot be started). The
    // spooler gets jobTitle as the job's title.
    bool open(const char* name, const char* jobTitle = "stdin");
    // Uses a stream the caller owns instead (tests); close() then only flushes it.
    void attach(OutStream& stream, const char* name);
    // The document stream; only valid after a successful open() or attach().
    OutStream& stream() { return *stream_; }
    // Flushes and closes (waiting for the spooler) and gives a regular file its name; false
    // after "Error writing NAME: REASON" on standard error ("standard output" for "-") when
    // any write, the close or the rename failed; the earlier file is then left as it was.
    // Safe to repeat.
    bool close();

  private:
    // Opens a file output: a temporary file beside a regular file (recorded in temp_ and
    // target_), the name itself for anything else; an empty owner with errno set when it
    // fails.
    FileDescriptor openFile(const char* name);

    std::unique_ptr<OutStream> owned_;
    OutStream* stream_ = nullptr;
    DynString name_{""}; // the output as messages name it
    std::string temp_;   // the temporary file being written, or empty
    std::string target_; // the name it takes when complete
    bool closed_ = false;
};
