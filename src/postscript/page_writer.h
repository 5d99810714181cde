#pragma once
// PageWriter: how a document writer draws what pagination puts on a page. Pagination decides
// which pages exist, what each line slot holds and where sheets begin and end; the writer
// turns that into its own document form (PostScript procedures, PDF content streams), using
// the PageLayout it was made with for every position. The calls come in this order:
//   beginPage, then per line slot [grayBar] and one of line, blankLine or
//   beginLine lineText... endLine, then endPage.
// Writers keep the stream's sticky error: nothing here fails on its own, and a caller tests
// failed() when it wants to stop early.
// In a document with font switches (DocumentSettings::fontSwitches) the texts of lines may
// hold font switch bytes (support/text_decoder.h): the bytes after one print in the font it
// chooses, up to the next one, across lines; each page starts in the font PagePlace names.

#include "postscript/page_layout.h"
#include "support/out_stream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where a page goes: its number in its file, the sheet it is on, and which part of that
// sheet it takes (two-up puts two pages on a sheet).
struct PagePlace {
    enum class Part : uint8_t { Whole, FirstHalf, SecondHalf };
    int32_t page = 1;  // within the file, from 1
    int32_t sheet = 1; // within the document, from 1
    Part part = Part::Whole;
    // The font the page's text starts in (the last font switch before it; 0 the glyph font).
    unsigned char font = 0;
    // A page that is not the second half of a sheet starts the sheet.
    bool startsSheet() const { return part != Part::SecondHalf; }
};

// The header of a page: the file name (after `lead`, "..." when the name was shortened to its
// tail), the date at the left and the time at the right. The texts are bytes of the
// document's font, not zero-terminated except date and time.
struct PageHeader {
    const char* lead = "";
    const char* name = "";
    size_t nameLength = 0;
    const char* date = "";
    const char* time = "";
};

class PageWriter {
  public:
    PageWriter(OutStream& out, const PageLayout& layout) : out_(out), layout_(layout) {}
    virtual ~PageWriter() = default;
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Starts the page at `place` (a new sheet when place.startsSheet()), with the header
    // unless header is null, and puts the next line slot at the top of the text area.
    virtual void beginPage(const PagePlace& place, const PageHeader* header) = 0;
    // Shades the next line slot (a gray bar reaching from the text's left edge past the
    // right margin, clipped to the text area).
    virtual void grayBar() = 0;
    // One line slot showing the prefix and then the text from the left margin. The text has
    // kShortText readable bytes after it (the slack of a line buffer); n + prefixLen > 0.
    virtual void line(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) = 0;
    // line for a text that the caller knows to hold no font switch (plainLine) or some
    // (switchedLine), so that the writer need not look for them again.
    virtual void plainLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n) {
        line(prefix, prefixLen, text, n);
    }
    virtual void switchedLine(const char* prefix, uint32_t prefixLen, const char* text,
                              uint32_t n) {
        line(prefix, prefixLen, text, n);
    }
    // line for text whose bytes carry overstrike marks (one per byte, kMarkBold and
    // kMarkUnderline of postscript/overstrike.h; 0 for a font switch): each column shown once,
    // so that its text copies out once, a bold one struck again a little to the right, an
    // underlined one with a rule below it. A writer without marks shows the plain line.
    virtual void markedLine(const char* prefix, uint32_t prefixLen, const char* text, uint32_t n,
                            const unsigned char* marks) {
        (void)marks;
        line(prefix, prefixLen, text, n);
    }
    // One line slot with nothing shown.
    virtual void blankLine() = 0;
    // One line slot whose text comes in parts: the prefix, then lineText for each part (any
    // number, any length), then endLine.
    virtual void beginLine(const char* prefix, uint32_t prefixLen) = 0;
    virtual void lineText(const char* text, size_t n) = 0;
    virtual void endLine() = 0;
    // Ends the page at `place`, with the footer ("- page -") when footer; the sheet ends too
    // when sheetEnds (always, unless place is the first half of a sheet).
    virtual void endPage(const PagePlace& place, bool footer, bool sheetEnds) = 0;

    // True once a write to the document failed; later pages are then pointless.
    bool failed() const { return out_.failed(); }

  protected:
    OutStream& out_;
    const PageLayout& layout_;
};

// The settings a document writer needs besides the layout: what the run knows about the
// document as a whole.
struct DocumentSettings {
    const char* fontName = "Quillet"; // the -F font, zero-terminated (may hold any bytes)
    size_t fontNameLength = 7;
    int codePage = 437; // codes 128 to 255 of the glyph font
    // Some input is Unicode text: the glyph font carries the substitute and the glyph
    // catalogue's fonts follow it (lines then carry font switches); another font is
    // re-encoded for Latin-1 and Windows-1252 (kLatinGlyphNames).
    bool unicodeGlyphs = false;
    bool paperSizeBlock = true;  // select the paper and its tray (PostScript only)
    const char* title = "stdin"; // the first file's name as shown
    // Whether the font is the document's own glyph font.
    bool glyphFont() const { return std::string_view(fontName, fontNameLength) == "Quillet"; }
    // Whether lines carry font switches into the glyph catalogue's fonts.
    bool fontSwitches() const { return glyphFont() && unicodeGlyphs; }
};

// A whole document: its beginning, the pages (PageWriter) and its end.
class DocumentWriter : public PageWriter {
  public:
    using PageWriter::PageWriter;
    // Writes what comes before the first page; the creation date is the local time now.
    virtual void beginDocument(const DocumentSettings& settings) = 0;
    // Writes what comes after the last page; `sheets` sheets were written.
    virtual void finishDocument(int32_t sheets) = 0;
};
