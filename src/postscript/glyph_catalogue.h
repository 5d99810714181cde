#pragma once
// The Unicode glyph catalogue: the glyphs documents with Unicode input draw beyond the active
// code page, in further fonts of codes 128 to 255 (font 0 is the code-page font). Every
// catalogue font's codes 32 to 126 are ASCII and code 127 the substitute, as in font 0, so
// ASCII text never needs a font switch. The data says what each glyph is and how it is made;
// the document writers turn it into their own font programs.

#include "postscript/code_page_tables.h"

// One catalogue glyph: its character, the name of the Courier glyph that an interpreter's
// Courier may have for it (null: none; a writer draws that glyph first where the name is
// known), and the recipe from the standard fonts' glyphs drawn otherwise (GlyphKind::Substitute
// draws the substitute).
struct CatalogueGlyph {
    char16_t character;
    const char* name;
    GlyphRecipe recipe;
};

// A character's place in the catalogue.
struct CatalogueEntry {
    char16_t character;
    unsigned char font; // 1 .. catalogueFontCount()
    unsigned char code; // 128 ..
};

// The first code of the glyphs of a catalogue font.
inline constexpr int kCatalogueFirstCode = 128;

// The number of catalogue fonts (numbered 1 to it).
int catalogueFontCount();

// The glyphs of catalogue font `font` (entry i has code kCatalogueFirstCode + i); empty for a
// number out of range.
Span<CatalogueGlyph> catalogueFont(int font);

// Every glyph of the catalogue with its font and code, sorted by character and then font. A
// character may be in more than one font (the Latin-1 letters of Central European languages
// are in their Latin Extended-A font too, so that their text needs no switch): its first
// entry is its own font, where text switches to for it.
Span<CatalogueEntry> catalogueIndex();

// The own font and code of c in the catalogue; font 0 when the catalogue lacks c.
CatalogueEntry catalogueCode(char32_t c);

// The glyph names every PDF reader's Courier has (the standard Latin character set, without
// the Latin Extended-A letters and mathematical signs that a printer's Courier has besides),
// sorted as strcmp orders them: the names a PDF can show through Courier and be sure of.
Span<const char*> readerCourierGlyphNames();
