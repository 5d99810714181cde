#pragma once
// Where the document goes: a file (created or truncated), "-" (standard output) or PRN in any
// letter case (piped to the print spooler, lp or else lpr, started without a shell). All
// spooler handling lives here, so a spooler's refusal can be explained in one place.

#include "support/dyn_string.h"
#include "support/out_stream.h"

#include <memory>

// True when name is the printer device PRN (in any letter case).
bool isPrinterName(const char* name);

class DocumentOutput {
  public:
    DocumentOutput() = default;
    ~DocumentOutput();
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    // Opens the output for the document; false after "Unable to open " + name +
    // " for output\n" on standard error (cannot create the file, no spooler on PATH, the
    // spooler cannot be started). With "-" the console moves to standard error.
    bool open(const char* name);
    // Uses a stream the caller owns instead (tests); close() then only flushes it.
    void attach(OutStream& stream, const char* name);
    // The document stream; only valid after a successful open() or attach().
    OutStream& stream() { return *stream_; }
    // Flushes and closes (waiting for the spooler); false after a one-line message on
    // standard error naming the output when any write or the close failed. Safe to repeat.
    bool close();

  private:
    std::unique_ptr<OutStream> owned_;
    OutStream* stream_ = nullptr;
    DynString name_{""};
    bool closed_ = false;
};
