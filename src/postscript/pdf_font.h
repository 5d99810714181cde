#pragma once
// The fonts of a PDF. The glyph font is a Type 3 font drawn from the same recipes as the
// PostScript document's "Quillet" (Courier, the accented Courier, Symbol, bitmaps), with one
// glyph procedure for each code the pages showed, written after the last page, and a ToUnicode
// map from the characters GlyphNames2Unicode names. Courier and Symbol are named, not
// embedded, as readers have them. Any other font (-F) is named as a Type 1 font: the 14
// standard fonts every reader has, any other name for the reader to find or substitute.

#include "postscript/code_page_tables.h"
#include "postscript/pdf_output.h"
#include "support/text_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Appends the drawing of a glyph procedure for the recipe (what follows its d1), in the
// glyph space of the Type 3 font (1 unit = the font size), using the procedure resources
// /C (Courier), /A (the accented Courier) and /S (Symbol). False for a recipe with no PDF
// form (a PostScript text this writer does not know), which then draws nothing.
bool writeGlyphDrawing(PdfContent& out, const GlyphRecipe& glyph);

// The glyph font and, in documents with font switches, the glyph catalogue's fonts: which
// codes of each the pages showed, and at the end each font that showed any as a Type 3 font
// with one procedure per shown code, its encoding, widths and ToUnicode map. A catalogue
// glyph whose Courier glyph name every reader's Courier has (readerCourierGlyphNames) is that
// Courier glyph, named through a Courier font whose /Differences encoding gives it a code; so
// is a glyph of another name without a recipe (Cyrillic: a larger Courier draws it, a smaller
// one nothing). Any other glyph is its recipe, from those glyphs and Symbol's only, as the
// PostScript document draws it where the interpreter's Courier lacks the name.
class PdfGlyphFonts {
  public:
    PdfGlyphFonts(int codePage, bool unicodeGlyphs, bool catalogue);

    // Notes the codes of the n bytes as shown in font `font` (a carriage return as a line
    // feed, as a reader reads it in a string).
    void markShown(int font, const char* text, size_t n) {
        bool* shown = shown_[font];
        for (size_t i = 0; i < n; ++i) {
            shown[static_cast<unsigned char>(text[i])] = true;
        }
    }
    // Writes every font that showed a code (font 0 always) with what it refers to; returns
    // the entries of the pages' font resources ("/F 4 0 R/F2 9 0 R": /F font 0, /F<n> the
    // catalogue's font n).
    std::string write(PdfSink& sink);

  private:
    // The recipe, Courier glyph name (or null) and character of a font's code.
    struct Glyph {
        GlyphRecipe recipe;
        const char* name;
        char32_t character;
    };
    Glyph glyphAt(int font, int code) const;
    // Writes font `font` as object `object` with its procedures, using the shared resources.
    void writeFont(PdfSink& sink, int font, uint32_t object, uint32_t resources);

    int codePage_;
    bool unicode_;
    int fonts_;                       // font 0 and the catalogue's
    bool shown_[kMaxFonts][256] = {}; // a font switch chooses a font below kMaxFonts
    // The Courier glyph names the procedures show, in the order they got their codes: name
    // i is code i % 255 + 1 of the named Courier font i / 255.
    std::vector<const char*> names_;
};

// Writes the font named by the n bytes (-F) as object fontObject: a Type 1 font of that
// name in the standard encoding its PostScript findfont gives or, with latin (Unicode input),
// re-encoded as the PostScript document re-encodes it (codes 128 to 255 kLatinGlyphNames,
// 39 and 96 the straight quote and the grave).
void writeNamedFont(PdfSink& sink, uint32_t fontObject, const char* name, size_t n, bool latin);
