#include "postscript/pdf_font.h"

#include "postscript/glyph_font.h"
#include "postscript/unicode_map.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// The peseta sign's PostScript recipe and its PDF form: "P" narrowed, a small "t" beside it.
constexpr const char kPesetaPostScript[] =
    "gsave .7 1 scale/Courier findfont dup setfont 0 0 moveto(P)show .6\n"
    "scalefont setfont .45 0 moveto(t)show grestore";
constexpr const char kPesetaPdf[] =
    "q .7 0 0 1 0 0 cm BT/C 1 Tf(P)Tj/C .6 Tf 1 0 0 1 .45 0 Tm(t)Tj ET Q";

void putCode(PdfContent& out, unsigned char code) {
    out.putHexString(&code, 1);
}

// Shows code in the font `font` at the text origin: "BT/F 1 Tf<xx>Tj ET".
void showOne(PdfContent& out, const char* font, unsigned char code) {
    out.puts("BT/");
    out.puts(font);
    out.puts(" 1 Tf");
    putCode(out, code);
    out.puts("Tj ET");
}

// A bitmap of 8 x 10 cells as an inline image mask over the glyph cell: the rows reach from
// .8329 down to -.2634, as the PostScript image matrix places them.
void writeBitmap(PdfContent& out, const char* hex) {
    out.puts("q .6 0 0 1.09625 0 -.263375 cm BI/W 8/H 10/IM true/BPC 1/D[1 0]/F/AHx ID\n");
    out.puts(hex);
    out.puts(">\nEI Q");
}

} // namespace

bool writeGlyphDrawing(PdfContent& out, const GlyphRecipe& glyph) {
    switch (glyph.kind) {
    case GlyphKind::Empty:
        return true;
    case GlyphKind::Std:
        showOne(out, "C", glyph.code);
        return true;
    case GlyphKind::Acc:
        showOne(out, "A", glyph.code);
        return true;
    case GlyphKind::AcL:
    case GlyphKind::AcH:
    case GlyphKind::AcC:
        // The base letter, then the accent over it at the origin, raised, or moved.
        out.puts("BT/C 1 Tf");
        putCode(out, glyph.base);
        out.puts("Tj 1 0 0 1 ");
        out.puts(glyph.kind == GlyphKind::AcL   ? "0 0"
                 : glyph.kind == GlyphKind::AcH ? "0 .1"
                                                : glyph.text);
        out.puts(" Tm");
        putCode(out, glyph.code);
        out.puts("Tj ET");
        return true;
    case GlyphKind::Sym:
    case GlyphKind::SymMove: {
        // x scale, y scale, x and y position; a plain Sym gives only the x scale.
        const std::string place = glyph.kind == GlyphKind::Sym
                                      ? std::string(glyph.text) + " .83 .07 0"
                                      : std::string(glyph.text);
        const size_t third = place.find(' ', place.find(' ') + 1);
        out.puts("q ");
        out.puts(std::string_view(place).substr(0, place.find(' ')));
        out.puts(" 0 0 ");
        out.puts(std::string_view(place).substr(place.find(' ') + 1, third - place.find(' ') - 1));
        out.puts(" 0 0 cm BT/S 1 Tf ");
        out.puts(std::string_view(place).substr(third + 1));
        out.puts(" Td");
        putCode(out, glyph.code);
        out.puts("Tj ET Q");
        return true;
    }
    case GlyphKind::Bitmap:
        writeBitmap(out, glyph.text);
        return true;
    case GlyphKind::Sup:
        out.puts("BT/C .7 Tf .1 .25 Td");
        putCode(out, glyph.code);
        out.puts("Tj ET");
        return true;
    case GlyphKind::Frac:
        // The fraction bar, the denominator (base) at the right and the numerator above.
        out.puts("BT/C 1 Tf<A4>Tj/C .5 Tf 1 0 0 1 .3 0 Tm");
        putCode(out, glyph.base);
        out.puts("Tj 1 0 0 1 0 .3 Tm");
        putCode(out, glyph.code);
        out.puts("Tj ET");
        return true;
    case GlyphKind::Raw:
        if (std::strcmp(glyph.text, kPesetaPostScript) == 0) {
            out.puts(kPesetaPdf);
            return true;
        }
        return false;
    }
    return false;
}

namespace {

// The ToUnicode map of the shown codes that stand for a character.
void writeToUnicode(PdfContent& out, const bool* shown, int codePage, bool unicode) {
    out.puts("/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
             "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
             "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
             "1 begincodespacerange<00><FF>endcodespacerange\n");
    unsigned char codes[256];
    char32_t characters[256];
    int count = 0;
    for (int code = 0; code < 256; ++code) {
        const char32_t ch = shown[code] ? glyphCharacter(code, codePage, unicode) : 0;
        if (ch != 0) {
            codes[count] = static_cast<unsigned char>(code);
            characters[count++] = ch;
        }
    }
    // At most 100 entries in a block.
    for (int from = 0; from < count; from += 100) {
        const int n = count - from < 100 ? count - from : 100;
        out.putInt(n);
        out.puts(" beginbfchar\n");
        for (int i = from; i < from + n; ++i) {
            putCode(out, codes[i]);
            const char32_t ch = characters[i];
            unsigned char utf16[4];
            size_t len = 2;
            if (ch > 0xFFFF) {
                const char32_t v = ch - 0x10000;
                const char32_t high = 0xD800 + (v >> 10);
                const char32_t low = 0xDC00 + (v & 0x3FF);
                utf16[0] = static_cast<unsigned char>(high >> 8);
                utf16[1] = static_cast<unsigned char>(high & 0xFF);
                utf16[2] = static_cast<unsigned char>(low >> 8);
                utf16[3] = static_cast<unsigned char>(low & 0xFF);
                len = 4;
            } else {
                utf16[0] = static_cast<unsigned char>(ch >> 8);
                utf16[1] = static_cast<unsigned char>(ch & 0xFF);
            }
            out.putHexString(utf16, len);
            out.put('\n');
        }
        out.puts("endbfchar\n");
    }
    out.puts("endcmap CMapName currentdict/CMap defineresource pop end end\n");
}

} // namespace

void PdfGlyphFont::write(PdfSink& sink, uint32_t fontObject) {
    constexpr int kLineFeed = 10;
    constexpr int kCarriageReturn = 13;
    shown_[kLineFeed] = shown_[kLineFeed] || shown_[kCarriageReturn];
    shown_[kCarriageReturn] = false;
    const uint32_t courier = sink.reserve();
    const uint32_t accent = sink.reserve();
    const uint32_t accentEncoding = sink.reserve();
    const uint32_t symbol = sink.reserve();
    const uint32_t resources = sink.reserve();
    const uint32_t toUnicode = sink.reserve();
    PdfContent text;
    int first = -1;
    int last = -1;
    uint32_t procedures[256] = {};
    for (int code = 0; code < 256; ++code) {
        if (!shown_[code]) {
            continue;
        }
        first = first < 0 ? code : first;
        last = code;
        text.clear();
        text.puts(".6 0 0 -.264 .6 .877 d1\n");
        writeGlyphDrawing(text, glyphRecipe(code, codePage_, unicode_));
        procedures[code] = sink.reserve();
        sink.streamObject(procedures[code], "", text.data(), text.size(), text.size() > 200);
    }
    if (first < 0) {
        first = last = 32; // nothing shown: a font with one code is still a valid font
    }
    text.clear();
    text.puts("<</Type/Font/Subtype/Type3/FontBBox[0 -.264 .6 .877]/FontMatrix[1 0 0 1 0 0]"
              "/Resources ");
    text.putInt(resources);
    text.puts(" 0 R/FirstChar ");
    text.putInt(first);
    text.puts("/LastChar ");
    text.putInt(last);
    text.puts("/Widths[");
    for (int code = first; code <= last; ++code) {
        text.puts(code % 16 == 15 ? ".6\n" : ".6 ");
    }
    text.puts("]/Encoding<</Type/Encoding/Differences[");
    int next = -1;
    for (int code = first; code <= last; ++code) {
        if (!shown_[code]) {
            continue;
        }
        if (code != next) {
            text.put(' ');
            text.putInt(code);
        }
        text.puts("/c");
        text.putInt(code);
        next = code + 1;
    }
    text.puts("]>>/CharProcs<<");
    for (int code = first; code <= last; ++code) {
        if (shown_[code]) {
            text.puts("/c");
            text.putInt(code);
            text.put(' ');
            text.putInt(procedures[code]);
            text.puts(" 0 R");
        }
    }
    text.puts(">>/ToUnicode ");
    text.putInt(toUnicode);
    text.puts(" 0 R>>");
    sink.valueObject(fontObject, std::string_view(text.data(), text.size()));

    sink.valueObject(courier, "<</Type/Font/Subtype/Type1/BaseFont/Courier>>");
    text.clear();
    text.puts("<</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding ");
    text.putInt(accentEncoding);
    text.puts(" 0 R>>");
    sink.valueObject(accent, std::string_view(text.data(), text.size()));
    text.clear();
    text.puts("<</Type/Encoding/Differences[");
    text.putInt(kFirstAccentCode);
    int i = 0;
    for (const char* name : accentGlyphNames()) {
        text.put(++i % 8 == 0 ? '\n' : '/');
        if (i % 8 == 0) {
            text.put('/');
        }
        text.puts(name);
    }
    text.puts("]>>");
    sink.valueObject(accentEncoding, std::string_view(text.data(), text.size()));
    sink.valueObject(symbol, "<</Type/Font/Subtype/Type1/BaseFont/Symbol>>");
    text.clear();
    text.puts("<</Font<</C ");
    text.putInt(courier);
    text.puts(" 0 R/A ");
    text.putInt(accent);
    text.puts(" 0 R/S ");
    text.putInt(symbol);
    text.puts(" 0 R>>>>");
    sink.valueObject(resources, std::string_view(text.data(), text.size()));
    text.clear();
    writeToUnicode(text, shown_, codePage_, unicode_);
    sink.streamObject(toUnicode, "", text.data(), text.size());
}

void writeNamedFont(PdfSink& sink, uint32_t fontObject, const char* name, size_t n, bool latin) {
    PdfContent text;
    text.puts("<</Type/Font/Subtype/Type1/BaseFont");
    text.putName(name, n);
    if (latin) {
        text.puts("/Encoding<</Type/Encoding/BaseEncoding/StandardEncoding/Differences[39"
                  "/quotesingle 96/grave 128");
        for (size_t i = 0; i < std::size(kLatinGlyphNames); ++i) {
            text.put(i % 8 == 7 ? '\n' : ' ');
            text.put('/');
            text.puts(kLatinGlyphNames[i]);
        }
        text.puts("]>>");
    }
    text.puts(">>");
    sink.valueObject(fontObject, std::string_view(text.data(), text.size()));
}
