#pragma once
// Unicode text in the document's fonts: which font and byte print each character, for input
// read as UTF-8, UTF-16 or an 8-bit set and for file names in a UTF-8 locale.

#include <cstddef>
#include <cstdint>
#include <string>

// The byte of the glyph that stands for characters nothing else can print (the substitute
// of documents with Unicode input); the same in every font.
inline constexpr unsigned char kSubstituteByte = 127;

// 65536 entries (fontByte of support/text_decoder.h): for each character up to U+FFFF the font
// and byte that print it. A character the code page has (the 437 table for a code page
// without one) prints in font 0 with its code-page byte, ASCII with its own; with catalogue,
// the other characters of the glyph catalogue print in its fonts (and the sharp s as Courier's
// own, not as the code page's shared beta); control characters that print nothing get byte 0,
// everything else kSubstituteByte. Built once per code page and choice; never fails.
const uint16_t* unicodeTable(int codePage, bool catalogue);

// For each font below kMaxFonts, 65536 bytes: the code of each character in the glyph
// catalogue's font of that number, 0 where it has none (null for font 0 and for numbers
// without a font). What lets text that is in a font stay there for a character that font
// holds too. Built once; never fails.
const unsigned char* const* catalogueFontCodes();

// What a font other than the glyph font prints for characters it has no glyph for.
inline constexpr unsigned char kLatinSubstitute = '?';

// The glyph names of codes 128 to 255 of another font re-encoded for Unicode input: the
// Windows-1252 punctuation and letters, then Latin-1 (".notdef" where Windows-1252 has none).
extern const char* const kLatinGlyphNames[128];

// 65536 entries, as unicodeTable (all font 0), for another font re-encoded for Unicode input:
// ASCII, the Latin-1 letters and signs and the Windows-1252 characters at their Windows-1252 bytes;
// 0 for control characters; kLatinSubstitute for everything else. Built once; never fails.
const uint16_t* latinTable();

// A file name as the document shows it: in a UTF-8 locale, a name that is valid UTF-8 is
// turned into the code page's bytes, font 0 (with latinFont, another font re-encoded for Unicode
// input, into latinTable's); any other name (ASCII too) keeps its bytes.
std::string shownName(const char* name, int codePage, bool latinFont = false);
