#pragma once
// The document's own Type 3 font "Quillet": Courier for ASCII, a re-encoded Courier for
// accented letters, Symbol for Greek and maths, bitmaps for line drawing; codes 128 to 255
// follow the active code page.

#include "support/out_stream.h"

#include <string>

// The code pages with a table of their own, and the one whose table every other one gets.
inline constexpr int kCodePages[] = {437, 850, 852, 860, 863, 865};
inline constexpr int kDefaultCodePage = 437;

// Writes the whole font definition (QuilletAccent and Quillet) into the document, codes 128
// to 255 from the table of the given code page (the 437 table for a code page without one),
// with FontInfo naming the character of every glyph that prints something. unicodeGlyphs
// puts the extra glyphs of Unicode text into the control-code slots (documents with Unicode
// input only). Write failures stay in the stream's sticky error for the caller to test.
void writeGlyphFont(OutStream& out, int codePage, bool unicodeGlyphs = false);

// The names of the glyph catalogue's fonts, font 1 first ("Quillet1", ...): what the setup
// scales. Never fails.
std::string catalogueFontName(int font);

// Writes the glyph catalogue's fonts after the glyph font (documents with Unicode input): each
// glyph draws the interpreter's Courier glyph of its name where that Courier has it (asked
// when the document runs), else its recipe; codes 0 to 127 are the glyph font's. Write
// failures stay in the stream's sticky error.
void writeCatalogueFonts(OutStream& out);
