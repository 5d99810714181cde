#pragma once
// PdfWriter: the document as a PDF, page for page the PostScript document: the same layout,
// the sheets as pages (landscape and two-up drawn turned, with /Rotate so that readers show
// them upright), the glyph font as a Type 3 font and any other font by name. Each sheet's
// content stream is compressed and written when the sheet ends (in pieces of about
// kContentPiece bytes for a sheet with a huge line); the fonts, the page tree, the document
// information and the cross-reference table follow the last page. The tray choice has no PDF form
// and is left out.

#include "postscript/page_writer.h"
#include "postscript/pdf_font.h"
#include "postscript/pdf_output.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class PdfWriter final : public DocumentWriter {
  public:
    PdfWriter(OutStream& out, const PageLayout& layout);

    void beginDocument(const DocumentSettings& settings) override;
    void finishDocument(int32_t sheets) override;
    void beginPage(const PagePlace& place, const PageHeader* header) override;
    void grayBar() override;
    void line(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) override;
    // The columns as line shows them, a bold one shown twice (0.05 of the font size apart,
    // which a reader takes as one character), underlined runs with a rule 0.15 of the font
    // size below the base line, drawn after the line's text.
    void markedLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n,
                    const unsigned char* marks) override;
    void blankLine() override;
    void beginLine(const char* prefix, uint32_t prefixLen) override;
    void lineText(const char* text, size_t n) override;
    void endLine() override;
    void endPage(const PagePlace& place, bool footer, bool sheetEnds) override;

    // The content a sheet collects before a piece of it is written out as a stream (at the
    // end of a line), and the content inside one line that ends a stream there (a line of
    // megabytes): more than a line held whole (64 KB, escaped at most twice as long) can add
    // to kContentPiece, so only lines given in parts reach it.
    static constexpr size_t kContentPiece = size_t{128} * 1024;
    static constexpr size_t kLineSplit = kContentPiece + size_t{256} * 1024;

  private:
    // Puts the n bytes of a line into the open string, noting their codes as shown in the
    // font they are in; a font switch closes the string, switches and opens the next.
    void showText(const char* text, size_t n);
    // The same for text without switches in one font (headers and footers).
    void showPlain(const char* text, size_t n, int font = 0);
    // Selects font `font` for the text ("/F<n> size Tf").
    void selectFont(int font);
    // A text of the header or footer in `font` with its left end at x on the base line y.
    void placeText(float x, float y, const char* text, size_t n, int font = 0);
    // The width of n character cells: 0.6 of the font size each.
    double textWidth(size_t n) const { return 0.6 * layout_.fontSize * double(n); }
    // The width of the n bytes in the text font, as stringwidth gives it: cells for the glyph
    // font and Courier, the font's widths for the other standard fonts; any other font is
    // taken to be as wide as Courier.
    double textWidth(const char* text, size_t n) const;
    void rule(float y);
    // Writes the collected content as a content stream of the current sheet.
    void flushContent();
    void endSheet();

    PdfSink sink_;
    PdfStreamQueue streams_{sink_};
    PdfContent& content_;                       // the queue's, where the page's operators go
    std::unique_ptr<PdfGlyphFonts> glyphFonts_; // null with another font
    bool switches_ = false;                     // lines carry font switches
    int font_ = 0;                              // the font the text is in
    std::string fontName_;
    bool latinFont_ = false;           // the named font re-encoded for Unicode input
    const uint16_t* widths_ = nullptr; // the named font's widths (pdf_font_widths.h), or null
    std::string title_;
    uint32_t catalog_ = 0, pageTree_ = 0, info_ = 0;
    std::vector<uint32_t> sheetContents_; // the content streams of the current sheet
    std::deque<uint32_t> pages_;          // the page objects so far
    int64_t slot_ = 0;                    // the next line slot of the page
    char date_[64] = "";                  // the creation date, D:YYYYMMDDHHmmSS+HH'mm'
};
