#pragma once
// Test helpers for PostScript documents, all through the real Ghostscript and poppler tools:
// - documentProblems: interpret a document and check that it ends cleanly;
// - renderGray / renderPng: rasterise its pages;
// - textWords: the words of its pages with their boxes (ps2pdf, then pdftotext -bbox);
// - withCourierOf: the document as drawn with a Courier of fewer glyphs.
// Every call passes -sPAPERSIZE=letter (the machine's default paper is A4).

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// What Ghostscript said about a document.
struct GsResult {
    int status = -1;     // exit status of gs
    std::string out;     // standard output (the document's own prints, the check line)
    std::string err;     // standard error
    int operands = -1;   // operand-stack count after the document; -1 when not reached
    int dictDepth = -1;  // dictionary-stack depth after the document; -1 when not reached
    int startDepth = -1; // dictionary-stack depth of an empty document
};

// Runs gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage -sPAPERSIZE=letter, then the files
// of `before` (test prologues, for example redefinitions of statusdict procedures), the
// document and a check file that prints the operand count and the dictionary depth.
GsResult interpretDocument(const std::string& docPath, const std::vector<std::string>& before = {});

// Empty when the document interpreted cleanly (exit 0, no "Error:" in either stream, empty
// operand stack, starting dictionary depth); otherwise a description with gs's output.
std::string documentProblems(const std::string& docPath,
                             const std::vector<std::string>& before = {});

// One rendered page: 8-bit gray, 0 black to 255 white, row-major from the top left.
struct GrayPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Renders every page at dpi without anti-aliasing (the raster of -sDEVICE=pnggray, read
// back through the pgmraw device so no PNG decoder is needed); empty when gs fails.
std::vector<GrayPage> renderGray(const std::string& docPath, int dpi);

// Renders every page of a PDF with poppler's pdftoppm (gray, without anti-aliasing), as a
// reader shows it (turned by /Rotate); empty when pdftoppm fails.
std::vector<GrayPage> renderPdfGray(const std::string& pdfPath, int dpi);

// Renders every page with -sDEVICE=pnggray to outputPattern (a gs -sOutputFile pattern such
// as "/tmp/x/page-%03d.png"); returns gs's exit status.
int renderPng(const std::string& docPath, int dpi, const std::string& outputPattern);

// A word of the text on a page, with its box in points from the page's top left.
struct TextWord {
    int page = 0; // 1-based
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// The words of every page in reading order (ps2pdf, then pdftotext -bbox); empty on failure.
std::vector<TextWord> textWords(const std::string& docPath);

// The text a reader copies out of a PDF made from the document (ps2pdf, then pdftotext in
// UTF-8), without page ends ("\f") and blank lines at the end; "(failed)" when either step
// fails.
std::string pdfText(const std::string& docPath);

// The glyph names of a list of tools/glyph_names/: "printer-Courier" (a printer's standard
// Courier), "reader-Courier" (every PDF reader's Courier), "ghostscript-Courier".
std::vector<std::string> courierGlyphNames(const std::string& list);

// The document with a prologue after its first line that makes Courier a copy of itself with
// only the glyphs of these names, as a printer or a reader whose Courier has only those (not
// Ghostscript's larger one) draws the document.
std::string withCourierOf(const std::string& doc, const std::vector<std::string>& names);

} // namespace testsupport
