#pragma once
// Unicode text in the code page: which byte of the active code page prints each character,
// for input read as UTF-8 or UTF-16 and for file names in a UTF-8 locale.

#include <cstddef>
#include <string>

// The byte of the glyph that stands for characters nothing else can print (the substitute
// of documents with Unicode input).
inline constexpr unsigned char kSubstituteByte = 127;

// 65536 bytes: for each character up to U+FFFF the byte that prints it in the code page (the
// 437 table for a code page without one): its code-page byte, an extra glyph's slot, 0 for
// control characters that print nothing, or kSubstituteByte. ASCII keeps its bytes. Built
// once per code page; never fails.
const unsigned char* unicodeTable(int codePage);

// What a font other than the glyph font prints for characters it has no glyph for.
inline constexpr unsigned char kLatinSubstitute = '?';

// The glyph names of codes 128 to 255 of another font re-encoded for Unicode input: the
// Windows-1252 punctuation and letters, then Latin-1 (".notdef" where Windows-1252 has none).
extern const char* const kLatinGlyphNames[128];

// 65536 bytes, as unicodeTable, for another font re-encoded for Unicode input: ASCII, the
// Latin-1 letters and signs and the Windows-1252 characters at their Windows-1252 bytes; 0
// for control characters; kLatinSubstitute for everything else. Built once; never fails.
const unsigned char* latinTable();

// A file name as the document shows it: in a UTF-8 locale, a name that is valid UTF-8 is
// turned into the code page's bytes (with latinFont, another font re-encoded for Unicode
// input, into latinTable's); any other name (ASCII too) keeps its bytes.
std::string shownName(const char* name, int codePage, bool latinFont = false);
