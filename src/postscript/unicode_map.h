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

// A file name as the document shows it: in a UTF-8 locale, a name that is valid UTF-8 is
// turned into the code page's bytes; any other name (ASCII too) keeps its bytes.
std::string shownName(const char* name, int codePage);
