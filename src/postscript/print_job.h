#pragma once
// PrintJob: one PostScript document being written: its output, paper, page geometry and page
// counters. The run creates one job, calls beginDocument, printFile per input file in list
// order, finishDocument, then close.

#include "options/print_options.h"
#include "postscript/output.h"
#include "support/dyn_string.h"
#include "support/out_stream.h"
#include "support/ptr_array.h"
#include "support/text_decoder.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

struct InputFile;

// One paper size with the code that selects its paper source. Fields are null or zero until
// set by paperFor.
struct PaperSpec {
    const char* name = nullptr; // "Letter", "Legal", "A4"
    int16_t width = 0;          // portrait size in points
    int16_t height = 0;
    const char* trayCode = nullptr; // PostScript run inside statusdict to pick the source
};

// The paper for paperSize (l, g, a; any other letter gives letter) with the tray code of
// paperTray ("1" and "2" pick a tray and win over the paper's own code; "a" keeps it).
PaperSpec paperFor(char paperSize, char paperTray);

// For tests: lines longer than n bytes (below 1 acts as 1), or longer than that once their
// tabs are expanded, are read, expanded and written in parts of n bytes instead of whole
// (64 KiB unless changed); returns the size in use before. The document is the same for any n.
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

// What pagination reads and advances of a job: what fits a page, the page range and the
// counters. The job owns it; printFile hands it to the pages of each file.
struct PageState {
    bool rotate = false;
    // Text lines per page; zero or negative when the settings leave no room (each page then
    // holds one line).
    int32_t linesPerPage = 0;
    uint64_t cellsPerLine = 0;
    uint32_t wrapWidth = 80;
    // The page range, 32-bit so that two-up can round 32767 up to a whole sheet.
    int32_t firstPage = 1;
    int32_t lastPage = 999;
    // The current page within the current file (restarts at 1 per file) and the sheets
    // written so far: 32-bit, since real files pass 32767 pages.
    int32_t page = 0;
    int32_t pagesOut = 0;
};

class PrintJob {
  public:
    // Opens the output named by options.outputName and computes the geometry, writing the
    // adjusted values back into options. When the output cannot be opened, openFailed() is
    // true after "Unable to open " + name + " for output\n" on standard error. A spooler gets
    // the context's job title.
    explicit PrintJob(PrintOptions& options, const DocumentContext& context = {});
    // The same, writing the document into a stream the caller owns (tests).
    PrintJob(PrintOptions& options, OutStream& out, const DocumentContext& context = {});
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;
    ~PrintJob();

    bool openFailed() const { return openFailed_; }

    // Looks at the first block of every input before the document begins (QUILLET_ENCODING):
    // when one is Unicode text, the glyph font carries the extra glyphs. Inputs that can be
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

    // Geometry and counters, as computed and written (points; sheets).
    const PaperSpec& paper() const { return paper_; }
    bool rotate() const { return pages_.rotate; }
    float xMin() const { return xMin_; }
    float yMin() const { return yMin_; }
    float xMax() const { return xMax_; }
    float yMax() const { return yMax_; }
    int32_t linesPerPage() const { return pages_.linesPerPage; }
    // Character cells of 0.6 x font size that fit the text width (0 when none): text past
    // them is cut off at the right margin.
    uint64_t cellsPerLine() const { return pages_.cellsPerLine; }
    // Characters per wrapped piece (-W), the number and its blank included: 80, or fewer
    // when fewer cells fit, at least 1.
    uint32_t wrapWidth() const { return pages_.wrapWidth; }
    static constexpr uint32_t kMaxWrapWidth = 80;
    static_assert(PageState{}.wrapWidth == kMaxWrapWidth);
    int32_t pagesOut() const { return pages_.pagesOut; }
    // The page range in effect (two-up widens it to whole sheets).
    int32_t firstPage() const { return pages_.firstPage; }
    int32_t lastPage() const { return pages_.lastPage; }

  private:
    void computeGeometry();
    // The examined input kept open for path, or null.
    std::unique_ptr<InputFile> takeExamined(const char* path);
    void writeHeaderComments();
    void writeProlog();
    void writeSetup();
    OutStream& out() { return output_.stream(); }

    PrintOptions* options_;
    DocumentContext context_;
    bool openFailed_ = false;
    DocumentOutput output_;
    PaperSpec paper_;
    float xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0;
    PageState pages_;
    float sheetHeight_ = 0; // paper height, two-up only
    float dropFactor_ = 0;  // gray bar bottom below the base line
    // Some input is Unicode text: the control-code slots carry the extra glyphs.
    bool unicodeGlyphs_ = false;
    std::vector<std::unique_ptr<InputFile>> examined_;
};
