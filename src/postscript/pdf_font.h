#pragma once
// The fonts of a PDF. The glyph font is a Type 3 font drawn from the same recipes as the
// PostScript document's "Quillet" (Courier, the accented Courier, Symbol, bitmaps), with one
// glyph procedure for each code the pages showed, written after the last page, and a ToUnicode
// map from the characters GlyphNames2Unicode names. Courier and Symbol are named, not
// embedded, as readers have them. Any other font (-F) is named as a Type 1 font: the 14
// standard fonts every reader has, any other name for the reader to find or substitute.

#include "postscript/code_page_tables.h"
#include "postscript/pdf_output.h"

#include <cstddef>
#include <cstdint>

// Appends the drawing of a glyph procedure for the recipe (what follows its d1), in the
// glyph space of the Type 3 font (1 unit = the font size), using the procedure resources
// /C (Courier), /A (the accented Courier) and /S (Symbol). False for a recipe with no PDF
// form (a PostScript text this writer does not know), which then draws nothing.
bool writeGlyphDrawing(PdfContent& out, const GlyphRecipe& glyph);

// The codes a document's pages showed in the glyph font, and the font written at the end.
class PdfGlyphFont {
  public:
    PdfGlyphFont(int codePage, bool unicodeGlyphs) : codePage_(codePage), unicode_(unicodeGlyphs) {}

    // Notes the codes of the n bytes as shown (a carriage return as a line feed, as a
    // reader reads it in a string).
    void markShown(const char* text, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            shown_[static_cast<unsigned char>(text[i])] = true;
        }
    }
    // Writes the Type 3 font as object fontObject with its procedures, resources, encoding
    // and ToUnicode map.
    void write(PdfSink& sink, uint32_t fontObject);

  private:
    int codePage_;
    bool unicode_;
    bool shown_[256] = {};
};

// Writes the font named by the n bytes (-F) as object fontObject: a Type 1 font of that
// name in the standard encoding its PostScript findfont gives or, with latin (Unicode input),
// re-encoded as the PostScript document re-encodes it (codes 128 to 255 kLatinGlyphNames,
// 39 and 96 the straight quote and the grave).
void writeNamedFont(PdfSink& sink, uint32_t fontObject, const char* name, size_t n, bool latin);
