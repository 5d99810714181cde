#include "postscript/glyph_font.h"

int activeCodePage() {
    return 437;
}

void writeGlyphFont(OutStream&, int) {}
