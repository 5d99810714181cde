#pragma once
// PrintJob: one document being written: its output, its page layout, its writer and the page
// counters. The run creates one job, calls beginDocument, printFile per input file in list
// order, finishDocument, then close.

#include "options/print_options.h"
#include "postscript/output.h"
#include "postscript/page_layout.h"
#include "postscript/page_writer.h"
#include "support/dyn_string.h"
#include "support/out_stream.h"
#include "support/ptr_array.h"
#include "support/text_decoder.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct InputFile;

// For tests: lines longer than n bytes (below 1 acts as 1), or longer than that once their
// tabs are expanded, are read, expanded and written in parts of n bytes instead of whole
// (64 KiB unless changed); returns the size in use before. The document is the same for any n,
// but for a line with backspaces longer than n: only a line held whole is struck over.
uint32_t setLinePartSize(uint32_t n);

// What the run tells the document about its surroundings, so that the document layer looks
// at neither the program file, the environment nor the console itself.
struct DocumentContext {
    // Whether the setup selects the paper and its tray (%%BeginPaperSize): the tray options
    // are shown.
    bool paperSizeBlock = true;
    // The code page of the glyph font's codes 128 to 255 (a code page without a table of its
    // own gives the 437 table).
    int codePage = 437;
    // Where each file's name and page numbers are shown while it prints; null shows nothing.
    FILE* progress = nullptr;
    // Whether progress is a terminal, where the page number overwrites itself; elsewhere (a
    // log file) each file's line ends with its last page, so no backspaces pile up.
    bool progressInPlace = false;
    // The title a spooler gives the job.
    const char* jobTitle = "stdin";
    // How the inputs are read (QUILLET_ENCODING).
    EncodingSetting encoding = EncodingSetting::Auto;
};

// The counters pagination advances. The job owns them; printFile hands them to the pages of
// each file.
struct PageState {
    // Lines carry font switches (support/text_decoder.h) into the glyph catalogue's fonts.
    bool fontSwitching = false;
    // The current page within the current file (restarts at 1 per file) and the sheets
    // written so far: 32-bit, since real files pass 32767 pages.
    int32_t page = 0;
    int32_t pagesOut = 0;
};

class PrintJob {
  public:
    // Opens the output named by options.outputName and computes the page layout; options is
    // only read, here and while the job prints. When the output cannot be opened, openFailed() is
    // true after "Unable to open " + name + " for output\n" on standard error. A spooler gets
    // the context's job title.
    explicit PrintJob(const PrintOptions& options, const DocumentContext& context = {});
    // The same, writing the document into a stream the caller owns (tests).
    PrintJob(const PrintOptions& options, OutStream& out, const DocumentContext& context = {});
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob();

    bool openFailed() const { return openFailed_; }

    // Looks at the first block of every input before the document begins (QUILLET_ENCODING):
    // when one is Unicode text, the glyph catalogue's fonts follow the glyph font (another
    // font is re-encoded for Latin-1 and the Windows-1252 punctuation). Inputs that can be
    // read only once (standard input, FIFOs) stay open with their first block for
    // printFile. Inputs that cannot be opened are left for printFile to report.
    void examineInputs(OwningPtrArray<DynString>& files);
    // Writes the header comments, the glyph font (font "Quillet" only), the prolog and the
    // setup. The creation date is the local time of this call.
    void beginDocument();
    // Prints one input file as pages of the document and shows its progress (the context's);
    // the path "-" is standard input, shown as "stdin" and dated by the run.
    // The headers name the file by headerName when one is given (a print server's job
    // title), else by its path. False (after a one-line message on standard error) when the
    // file could not be opened or a read failed; the pages written before the failure stay.
    bool printFile(const char* path, const char* headerName = nullptr);
    // Writes the trailer with the number of sheets.
    void finishDocument();
    // Flushes and closes the output; false after a message naming the output when a write
    // or the close failed (disk full, spooler exiting with failure).
    bool close() { return output_.close(); }
    // True once a write to the output failed; printing further pages is then pointless.
    bool outputFailed() { return output_.stream().failed(); }

    // The page layout in use.
    const PageLayout& layout() const { return layout_; }
    // Sheets written so far.
    int32_t pagesOut() const { return pages_.pagesOut; }

  private:
    // The examined input kept open for path, or null.
    std::unique_ptr<InputFile> takeExamined(const char* path);
    OutStream& out() { return output_.stream(); }
    void makeWriter();
    // Prints the file's pages through the writer (the job's, as its own class), with the notes on
    // what was left out naming it `shown`.
    template <class Writer>
    void paginate(Writer& writer, InputFile& file, const std::string& shown);

    const PrintOptions* options_;
    DocumentContext context_;
    bool openFailed_ = false;
    DocumentOutput output_;
    PageLayout layout_;
    PageState pages_;
    std::unique_ptr<DocumentWriter> writer_;
    // Some input is Unicode text: the glyph catalogue's fonts follow the glyph font
    // (another font is re-encoded).
    bool unicodeGlyphs_ = false;
    std::vector<std::unique_ptr<InputFile>> examined_;
};
