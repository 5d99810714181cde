#pragma once
// The document's own Type 3 font "Quillet": Courier for ASCII, a re-encoded Courier for
// accented letters, Symbol for Greek and maths, bitmaps for line drawing; codes 128 to 255
// follow the active code page.

#include "postscript/code_page_tables.h"
#include "support/out_stream.h"

#include <string>

// The code pages with a table of their own, and the one whose table every other one gets.
inline constexpr int kCodePages[] = {437, 850, 852, 860, 863, 865};
inline constexpr int kDefaultCodePage = 437;

// Writes the whole font definition (QuilletAccent and Quillet) into the document, codes 128
// to 255 from the table of the given code page (the 437 table for a code page without one),
// with FontInfo naming the character of every glyph that prints something. unicodeGlyphs
// puts the substitute into code 127 (documents with Unicode input only, which draw the rest
// of Unicode text from the glyph catalogue's fonts). Write failures stay in the stream's sticky
// error for the caller to test.
void writeGlyphFont(OutStream& out, int codePage, bool unicodeGlyphs = false);

// The names of the glyph catalogue's fonts, font 1 first ("Quillet1", ...): what the setup
// scales. Never fails.
std::string catalogueFontName(int font);

// Writes the glyph catalogue's fonts after the glyph font (documents with Unicode input): each
// glyph draws the interpreter's Courier glyph of its name where that Courier has it (asked
// when the document runs), else its recipe; codes 0 to 127 are the glyph font's. Write
// failures stay in the stream's sticky error.
void writeCatalogueFonts(OutStream& out);

// The recipe of the glyph at code (0 to 255) in the font for the code page (the 437 table for
// a code page without one), with the substitute at 127 when unicodeGlyphs; the same recipes
// writeGlyphFont draws.
GlyphRecipe glyphRecipe(int code, int codePage, bool unicodeGlyphs);
// The character (Unicode value) the glyph at code stands for, 0 when it prints nothing: the
// characters of FontInfo's GlyphNames2Unicode.
char32_t glyphCharacter(int code, int codePage, bool unicodeGlyphs);
// The glyph names of QuilletAccent (a Courier re-encoded for accented letters), at codes
// kFirstAccentCode, kFirstAccentCode + 1, ...
Span<const char*> accentGlyphNames();
inline constexpr int kFirstAccentCode = 50;
