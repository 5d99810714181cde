#pragma once
// Glyph recipes: how the font "Quillet" draws one character, and the constant tables that
// give every code 128 to 255 of the six supported DOS code pages its recipe and its character,
// and the substitute of documents with Unicode input.

#include <cstddef>

// What a glyph procedure does; each kind writes its own procedure body.
enum class GlyphKind : unsigned char {
    Empty,   // draws nothing (the cell still advances)
    Std,     // (code)std: a Courier character of the standard encoding
    Acc,     // (code)acc: a letter of the re-encoded Courier "QuilletAccent"
    AcL,     // (code)(base)acL: letter with a standard-encoding accent on it
    AcH,     // (code)(base)acH: the same with the accent raised
    AcC,     // (code)text(base)acC: the accent moved by the offset in text
    Sym,     // (code)text sym: a Symbol character, text is the x scale
    SymMove, // (code)text symMove: a Symbol character, text is scales and position
    Bitmap,  // <text>bmap: an 8 x 10 bitmap, text is 20 hexadecimal digits
    Sup,     // (code)sup: a small raised Courier character
    Frac,    // (code)(base)frac: numerator code over denominator base
    Raw,     // text: a PostScript text written as it is
    // Kinds of the Unicode glyph catalogue (see glyph_catalogue.h):
    Substitute, // draws the substitute glyph
    AcS,        // a Symbol letter (code) with a Courier accent (base) moved by the offset text
    SymTonos,   // a Symbol letter (code) with the dieresis and the acute accent over it
    CommaBelow, // a Courier letter (code) with a small comma under it
    Stroke,     // a Courier letter (code) crossed by a stroke, text "x0 x1 y"
    Pair,       // two Courier letters side by side in one cell: code left, base right
    SmallCap,   // a Courier capital (code) scaled to the height of the small letters
    Turned,     // a Courier letter (code) turned upside down, text "x y xScale yScale"
};

// One glyph: which of code, base and text a kind uses is listed at GlyphKind; unused fields
// are 0 and null.
struct GlyphRecipe {
    GlyphKind kind;
    unsigned char code;
    unsigned char base;
    const char* text;
};

// Number of entries of a code-page table: codes 128 to 255.
inline constexpr int kHighGlyphCount = 128;

// The table of codes 128 to 255 (entry 0 is code 128) for code page 437, 850, 852, 860, 863
// or 865; null for any other number.
const GlyphRecipe* codePageTable(int codePage);

// The character (Unicode value) of each code 128 to 255 (entry 0 is code 128) of code page
// 437, 850, 852, 860, 863 or 865; null for any other number.
const char16_t* codePageCharacters(int codePage);

// A constant array and its length.
template <class T> struct Span {
    const T* data;
    size_t size;
    const T* begin() const { return data; }
    const T* end() const { return data + size; }
};

// A glyph written into a control-code slot of documents with Unicode input: the substitute
// for characters nothing can draw.
struct ExtraGlyph {
    unsigned char slot;
    char16_t character;
    GlyphRecipe glyph;
};

// The extra glyphs, by slot; the last one is the substitute (character U+FFFD).
Span<ExtraGlyph> extraGlyphs();

// A character printed with the glyph of another that looks the same (U+2010 HYPHEN as "-").
struct CharacterAlias {
    char16_t from;
    char16_t to;
};

// The aliases; a target that the active code page lacks still prints as the substitute.
Span<CharacterAlias> characterAliases();
