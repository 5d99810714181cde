#pragma once
// The character widths of the standard fonts that are not monospaced, which a PDF needs to
// place text by its width as the PostScript document's stringwidth does (the header's time
// at the right margin, its file name and the footer centred). Courier and the glyph font are
// 0.6 of the font size a character and have no table.

#include <cstddef>
#include <cstdint>

// The widths (thousandths of the font size) of codes 0 to 255 of the standard font named by
// the n bytes: in its own encoding or, with latin, re-encoded for Latin-1 and Windows-1252 as
// the PostScript document re-encodes it for Unicode input; null for any other name.
const uint16_t* standardFontWidths(const char* name, size_t n, bool latin);
