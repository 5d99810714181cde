#include "postscript/glyph_font.h"

#include "postscript/code_page_tables.h"
#include "postscript/glyph_catalogue.h"

#include <iterator>

namespace {

constexpr const char* kAccentNames[] = {
    "Aacute",    "Acircumflex", "Adieresis",   "Agrave",      "Aring",     "Atilde",
    "aacute",    "acircumflex", "adieresis",   "agrave",      "aring",     "atilde",
    "Ccedilla",  "ccedilla",    "Eacute",      "Ecircumflex", "Edieresis", "Egrave",
    "eacute",    "ecircumflex", "edieresis",   "egrave",      "Iacute",    "Icircumflex",
    "Idieresis", "Igrave",      "iacute",      "icircumflex", "idieresis", "igrave",
    "Ntilde",    "ntilde",      "Oacute",      "Ocircumflex", "Odieresis", "Ograve",
    "Otilde",    "oacute",      "ocircumflex", "odieresis",   "ograve",    "otilde",
    "Scaron",    "scaron",      "Uacute",      "Ucircumflex", "Udieresis", "Ugrave",
    "uacute",    "ucircumflex", "udieresis",   "ugrave",      "ydieresis", "Zcaron",
    "zcaron"};

// Opens the font: QuilletAccent is a copy of Courier whose encoding is built from the
// code/name pairs that follow.
constexpr const char kAccentFontStart[] =
    "4 dict begin/baseFont/Courier findfont def/newFont baseFont maxlength dict\n"
    "def baseFont{exch dup dup/FID ne exch/Encoding ne and{exch newFont 3 1 roll\n"
    "put}{pop pop}ifelse}forall/newEncoding 256 array def 0 1 255{newEncoding\n"
    "exch/.notdef put}for/encodeArray[\n";

// Defines QuilletAccent, the drawing procedures the glyphs call, and opens the Type 3 font
// up to its encoding. Its box reaches down to -.264 because the bitmaps paint their bottom
// row down to -.2634; a shallower box would clip it and break joined line drawing.
constexpr const char kProcedures[] =
    "]def encodeArray aload pop encodeArray length 2 idiv{newEncoding 3 1 roll\n"
    "put}repeat newFont/Encoding newEncoding put newFont/FontName/QuilletAccent\n"
    "put/QuilletAccent newFont definefont pop end"
    "/std{/Courier findfont setfont 0 0\n"
    "moveto show}bind def/acc{/QuilletAccent findfont setfont 0 0 moveto show}bind\n"
    "def/acL{std 0 0 moveto show }bind def/acH{std 0 .1 moveto show }bind\n"
    "def/acC{std moveto show }bind def"
    "/sup{/Courier findfont .7 scalefont\n"
    "setfont .1 .25 moveto show}bind def"
    "/frac{/Courier findfont dup setfont 0 0\n"
    "moveto(\xA4)show .5 scalefont setfont .3 0 moveto show 0 .3 moveto show}bind\n"
    "def"
    "/symDict 5 dict def/symMove{symDict begin/yPos exch def/xPos exch\n"
    "def/yScale exch def/xScale exch def/char exch def gsave xScale yScale\n"
    "scale/Symbol findfont setfont xPos yPos moveto char show grestore end}bind\n"
    "def/sym{.83 .07 0 symMove}bind def"
    "/bmap{8 10 true[13.333333 0 0 -9.1220068\n"
    "0 7.597492]5 -1 roll imagemask}bind def"
    "/newfont 8 dict def newfont\n"
    "begin/FontType 3 def/FontMatrix[1 0 0 1 0 0]def/FontBBox[0 -.264 .6 .877]def\n"
    "/Encoding[";

constexpr const char kBuildChar[] =
    "]def/BuildChar{.6 0 0 -.264 .6 .877 setcachedevice exch begin Encoding\n"
    "exch get CharProcs exch get end exec}bind def/CharProcs 257 dict def\n"
    "CharProcs begin/.notdef{}def";

// Closes CharProcs; the font's FontInfo follows, then the font is defined.
constexpr const char kCharProcsEnd[] = "end";
constexpr const char kFontEnd[] = " end/Quillet newfont definefont pop\n";

// Writes a one-byte PostScript string; the string delimiters and the backslash are escaped,
// every other byte (codes above 127 too) goes in as it is.
void writeCharString(OutStream& out, unsigned char code) {
    out.put('(');
    if (code == '(' || code == ')' || code == '\\') {
        out.put('\\');
    }
    out.put(static_cast<char>(code));
    out.put(')');
}

// The operator that ends a body of the kind (after its operands).
const char* operatorOf(GlyphKind kind) {
    switch (kind) {
    case GlyphKind::Std:
        return "std";
    case GlyphKind::Acc:
        return "acc";
    case GlyphKind::AcL:
        return "acL";
    case GlyphKind::AcH:
        return "acH";
    case GlyphKind::AcC:
        return "acC";
    case GlyphKind::Sym:
        return " sym";
    case GlyphKind::SymMove:
        return " symMove";
    case GlyphKind::Bitmap:
        return ">bmap";
    case GlyphKind::Sup:
        return "sup";
    case GlyphKind::Frac:
        return "frac";
    case GlyphKind::Substitute:
        return "c127";
    case GlyphKind::AcS:
        return "acS";
    case GlyphKind::SymTonos:
        return "sTn";
    case GlyphKind::CommaBelow:
        return "cmb";
    case GlyphKind::Stroke:
        return " stk";
    case GlyphKind::Pair:
        return "pair";
    case GlyphKind::SmallCap:
        return "smc";
    case GlyphKind::Turned:
        return " turn";
    case GlyphKind::Empty:
    case GlyphKind::Raw:
        break;
    }
    return "";
}

void writeBody(OutStream& out, const GlyphRecipe& glyph) {
    switch (glyph.kind) {
    case GlyphKind::Empty:
        return;
    case GlyphKind::Raw:
        out.puts(glyph.text);
        return;
    case GlyphKind::Bitmap:
        out.put('<');
        out.puts(glyph.text);
        break;
    case GlyphKind::Substitute:
        break;
    case GlyphKind::Std:
    case GlyphKind::Acc:
    case GlyphKind::Sup:
    case GlyphKind::SymTonos:
    case GlyphKind::CommaBelow:
    case GlyphKind::SmallCap:
        writeCharString(out, glyph.code);
        break;
    case GlyphKind::Sym:
    case GlyphKind::SymMove:
    case GlyphKind::Stroke:
    case GlyphKind::Turned:
        writeCharString(out, glyph.code);
        out.puts(glyph.text);
        break;
    case GlyphKind::AcS:
        writeCharString(out, glyph.base);
        out.puts(glyph.text);
        writeCharString(out, glyph.code);
        break;
    case GlyphKind::Pair:
        writeCharString(out, glyph.base);
        writeCharString(out, glyph.code);
        break;
    case GlyphKind::AcL:
    case GlyphKind::AcH:
    case GlyphKind::Frac:
        writeCharString(out, glyph.code);
        writeCharString(out, glyph.base);
        break;
    case GlyphKind::AcC:
        writeCharString(out, glyph.code);
        out.puts(glyph.text);
        writeCharString(out, glyph.base);
        break;
    }
    out.puts(operatorOf(glyph.kind));
}

void writeProcedure(OutStream& out, int code, const GlyphRecipe& glyph) {
    out.puts("/c");
    out.putInt(code);
    out.put('{');
    writeBody(out, glyph);
    out.puts("}def");
}

// The extra glyph (the substitute) in a control-code slot of a document with Unicode input
// (unicodeGlyphs), or null.
const ExtraGlyph* extraGlyphIn(int slot, bool unicodeGlyphs) {
    if (unicodeGlyphs) {
        for (const ExtraGlyph& extra : extraGlyphs()) {
            if (extra.slot == slot) {
                return &extra;
            }
        }
    }
    return nullptr;
}

// Codes 0 to 127: control codes draw nothing (in documents with Unicode input 127 is the
// substitute), the printable ASCII codes draw Courier.
GlyphRecipe lowGlyph(int code, bool unicodeGlyphs) {
    if (code < 32 || code == 127) {
        const ExtraGlyph* extra = extraGlyphIn(code, unicodeGlyphs);
        return extra != nullptr ? extra->glyph : GlyphRecipe{GlyphKind::Empty, 0, 0, nullptr};
    }
    return {GlyphKind::Std, static_cast<unsigned char>(code), 0, nullptr};
}

// The character the glyph of a code stands for, or 0 when the glyph prints nothing. The
// no-break space prints nothing either but stands for its character, as the space does.
char32_t glyphCharacter(int code, const GlyphRecipe* table, const char16_t* characters,
                        bool unicodeGlyphs) {
    if (code >= 128) {
        const char32_t ch = characters[code - 128];
        return table[code - 128].kind != GlyphKind::Empty || ch == 0xA0 ? ch : 0;
    }
    if (code >= 32 && code != 127) {
        return static_cast<char32_t>(code);
    }
    const ExtraGlyph* extra = extraGlyphIn(code, unicodeGlyphs);
    return extra != nullptr ? extra->character : 0;
}

} // namespace

char32_t glyphCharacter(int code, int codePage, bool unicodeGlyphs) {
    const int page = codePageTable(codePage) != nullptr ? codePage : kDefaultCodePage;
    return glyphCharacter(code, codePageTable(page), codePageCharacters(page), unicodeGlyphs);
}

GlyphRecipe glyphRecipe(int code, int codePage, bool unicodeGlyphs) {
    if (code < 128) {
        return lowGlyph(code, unicodeGlyphs);
    }
    const int page = codePageTable(codePage) != nullptr ? codePage : kDefaultCodePage;
    return codePageTable(page)[code - 128];
}

Span<const char*> accentGlyphNames() {
    return {kAccentNames, std::size(kAccentNames)};
}

namespace {

// FontInfo with GlyphNames2Unicode: the character of every glyph that prints something, so
// that text copied out of a PDF made from the document is the text that was printed. The
// pairs are pushed and defined by one loop, which keeps the entry short.
void writeFontInfo(OutStream& out, const GlyphRecipe* table, const char16_t* characters,
                   bool unicodeGlyphs) {
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        count += glyphCharacter(code, table, characters, unicodeGlyphs) != 0 ? 1 : 0;
    }
    out.puts("/FontInfo 1 dict dup begin/GlyphNames2Unicode ");
    out.putInt(count);
    out.puts(" dict dup begin");
    int written = 0;
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = glyphCharacter(code, table, characters, unicodeGlyphs);
        if (ch == 0) {
            continue;
        }
        out.put(written % 12 == 0 ? '\n' : ' ');
        out.puts("/c");
        out.putInt(code);
        out.put(' ');
        out.putInt(static_cast<int>(ch));
        ++written;
    }
    out.put('\n');
    out.putInt(count);
    out.puts("{def}repeat end def end def");
}

// The catalogue's drawing procedures and its glyph dictionary, which starts as a copy of the
// glyph font's (codes 0 to 127 of every catalogue font are the glyph font's). A glyph with a
// Courier name calls cg: the interpreter's Courier glyph where its CharStrings know the name,
// else the recipe.
constexpr const char kCatalogueStart[] =
    "/catDict 800 dict def/Quillet findfont/CharProcs get{catDict 3 1 roll put}forall\n"
    "/courierGlyphs/Courier findfont dup/CharStrings known{/CharStrings get}{pop 0 dict}\n"
    "ifelse def/cg{exch dup courierGlyphs exch known{exch pop/Courier findfont setfont 0 0\n"
    "moveto glyphshow}{pop exec}ifelse}bind def/acS{.83 sym/Courier findfont setfont moveto\n"
    "show}bind def/sTn{.83 sym/Courier findfont setfont 0 .02 moveto(\\310)show .08 .14\n"
    "moveto(\\302)show}bind def/cmb{std/Courier findfont .8 scalefont setfont .07 -.17\n"
    "moveto(,)show}bind def/stk{4 -1 roll std .05 setlinewidth dup 3 index exch moveto\n"
    "lineto stroke pop}bind def/pair{gsave .5 1 scale std grestore .3 0 translate .5 1\n"
    "scale std}bind def/smc{.06 0 translate .8 .72 scale std}bind def/turn{4 2 roll\n"
    "translate 180 rotate scale std}bind def\ncatDict begin\n";

// Closes the glyph dictionary, fills the shared GlyphNames2Unicode (the glyph font's entries,
// and the character of every catalogue glyph from its name uXXXX), and defines catFont, which
// makes a catalogue font from its glyph names of codes 128 up and its name.
constexpr const char kCatalogueEnd[] =
    "end/g2u 800 dict def/Quillet findfont/FontInfo get/GlyphNames2Unicode get{g2u 3 1\n"
    "roll put}forall catDict{pop dup 16 string cvs dup length 5 eq{dup 0 get 117 eq}{false}\n"
    "ifelse{7 string dup 0(16#)putinterval dup 3 3 index 1 4 getinterval putinterval cvx\n"
    "exec exch pop g2u 3 1 roll put}{pop pop}ifelse}forall/catFont{8 dict begin/FontType 3\n"
    "def/FontMatrix[1 0 0 1 0 0]def/FontBBox[0 -.264 .6 .877]def/Encoding/Quillet findfont\n"
    "/Encoding get 256 array copy def exch Encoding 128 3 -1 roll putinterval/FontInfo 1\n"
    "dict dup/GlyphNames2Unicode g2u put def/BuildChar{.6 0 0 -.264 .6 .877 setcachedevice\n"
    "exch/Encoding get exch get catDict begin catDict exch get exec end}bind def currentdict\n"
    "end definefont pop}bind def\n";

// The name of a catalogue glyph: u and the four hexadecimal digits of its character.
void writeGlyphName(OutStream& out, char16_t character) {
    static const char kHex[] = "0123456789ABCDEF";
    out.puts("/u");
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.put(kHex[(character >> shift) & 0xF]);
    }
}

} // namespace

std::string catalogueFontName(int font) {
    return "Quillet" + std::to_string(font);
}

void writeCatalogueFonts(OutStream& out) {
    out.puts(kCatalogueStart);
    for (int font = 1; font <= catalogueFontCount(); ++font) {
        for (const CatalogueGlyph& glyph : catalogueFont(font)) {
            writeGlyphName(out, glyph.character);
            out.put('{');
            if (glyph.name != nullptr) {
                out.put('/');
                out.puts(glyph.name);
                out.put('{');
                writeBody(out, glyph.recipe);
                out.puts("}cg");
            } else {
                writeBody(out, glyph.recipe);
            }
            out.puts("}def\n");
        }
    }
    out.puts(kCatalogueEnd);
    for (int font = 1; font <= catalogueFontCount(); ++font) {
        out.put('[');
        int written = 0;
        for (const CatalogueGlyph& glyph : catalogueFont(font)) {
            writeGlyphName(out, glyph.character);
            if (++written % 12 == 0) {
                out.put('\n');
            }
        }
        out.puts("]/");
        out.puts(catalogueFontName(font).c_str());
        out.puts(" catFont\n");
    }
}

void writeGlyphFont(OutStream& out, int codePage, bool unicodeGlyphs) {
    out.puts(kAccentFontStart);
    constexpr int accentCount = static_cast<int>(std::size(kAccentNames));
    for (int i = 0; i < accentCount; ++i) {
        out.putInt(kFirstAccentCode + i);
        out.put('/');
        out.puts(kAccentNames[i]);
        out.put((i + 1) % 6 == 0 ? '\n' : ' ');
    }
    out.puts(kProcedures);

    for (int code = 0; code < 256; ++code) {
        out.puts("/c");
        out.putInt(code);
        if (code % 15 == 14) {
            out.put('\n');
        }
    }
    out.puts(kBuildChar);

    for (int code = 0; code < 128; ++code) {
        writeProcedure(out, code, lowGlyph(code, unicodeGlyphs));
        if (code % 4 == 3) {
            out.put('\n');
        }
    }
    if (codePageTable(codePage) == nullptr) {
        codePage = kDefaultCodePage;
    }
    const GlyphRecipe* table = codePageTable(codePage);
    for (int i = 0; i < kHighGlyphCount; ++i) {
        writeProcedure(out, 128 + i, table[i]);
        out.put('\n');
    }
    out.puts(kCharProcsEnd);
    writeFontInfo(out, table, codePageCharacters(codePage), unicodeGlyphs);
    out.puts(kFontEnd);
}
