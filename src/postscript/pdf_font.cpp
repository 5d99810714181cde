#include "postscript/pdf_font.h"

#include "postscript/glyph_catalogue.h"
#include "postscript/glyph_font.h"
#include "postscript/unicode_map.h"

#include <algorithm>
#include <cstdio>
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

// The x and y scales and position of a Symbol glyph: a plain Sym gives only the x scale.
void writeSymbol(PdfContent& out, unsigned char code, const char* text, bool plain) {
    const std::string place = plain ? std::string(text) + " .83 .07 0" : std::string(text);
    const std::string_view all(place);
    const size_t first = all.find(' ');
    const size_t second = all.find(' ', first + 1);
    out.puts("q ");
    out.puts(all.substr(0, first));
    out.puts(" 0 0 ");
    out.puts(all.substr(first + 1, second - first - 1));
    out.puts(" 0 0 cm BT/S 1 Tf ");
    out.puts(all.substr(second + 1));
    out.puts(" Td");
    putCode(out, code);
    out.puts("Tj ET Q");
}

// Shows a Courier code scaled and moved by the matrix text ("a b c d e f").
void showTransformed(PdfContent& out, const std::string& matrix, unsigned char code) {
    out.puts("q ");
    out.puts(matrix);
    out.puts(" cm BT/C 1 Tf");
    putCode(out, code);
    out.puts("Tj ET Q");
}

// The catalogue's kinds, as its PostScript procedures draw them.
bool writeCatalogueDrawing(PdfContent& out, const GlyphRecipe& glyph) {
    switch (glyph.kind) {
    case GlyphKind::AcS:
        // A Symbol letter, a Courier accent (base) moved by the offset.
        writeSymbol(out, glyph.code, ".83", true);
        out.puts(" BT/C 1 Tf 1 0 0 1 ");
        out.puts(glyph.text);
        out.puts(" Tm");
        putCode(out, glyph.base);
        out.puts("Tj ET");
        return true;
    case GlyphKind::SymTonos:
        writeSymbol(out, glyph.code, ".83", true);
        out.puts(" BT/C 1 Tf 1 0 0 1 0 .02 Tm<C8>Tj 1 0 0 1 .08 .14 Tm<C2>Tj ET");
        return true;
    case GlyphKind::CommaBelow:
        showOne(out, "C", glyph.code);
        out.puts(" BT/C .8 Tf .07 -.17 Td(,)Tj ET");
        return true;
    case GlyphKind::Stroke: {
        // The letter, crossed from x0 to x1 at y ("x0 x1 y").
        double x0 = 0, x1 = 0, y = 0;
        std::sscanf(glyph.text, "%lf %lf %lf", &x0, &x1, &y);
        showOne(out, "C", glyph.code);
        out.puts(" .05 w ");
        out.putNumbers({x0, y});
        out.puts(" m ");
        out.putNumbers({x1, y});
        out.puts(" l S");
        return true;
    }
    case GlyphKind::Pair:
        showTransformed(out, ".5 0 0 1 0 0", glyph.code);
        out.put(' ');
        showTransformed(out, ".5 0 0 1 .3 0", glyph.base);
        return true;
    case GlyphKind::SmallCap:
        showTransformed(out, ".8 0 0 .72 .06 0", glyph.code);
        return true;
    case GlyphKind::Turned: {
        // Moved to (x, y), turned half round and scaled ("x y xScale yScale").
        double x = 0, y = 0, xs = 0, ys = 0;
        std::sscanf(glyph.text, "%lf %lf %lf %lf", &x, &y, &xs, &ys);
        PdfContent m;
        m.putNumber(-xs);
        m.puts(" 0 0 ");
        m.putNumbers({-ys, x, y});
        showTransformed(out, std::string(m.data(), m.size()), glyph.code);
        return true;
    }
    default:
        return false;
    }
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
    case GlyphKind::SymMove:
        writeSymbol(out, glyph.code, glyph.text, glyph.kind == GlyphKind::Sym);
        return true;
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
    case GlyphKind::Substitute:
        return false; // the font draws its code 127 (PdfGlyphFonts)
    default:
        return writeCatalogueDrawing(out, glyph);
    }
}

PdfGlyphFonts::PdfGlyphFonts(int codePage, bool unicodeGlyphs, bool catalogue)
    : codePage_(codePage), unicode_(unicodeGlyphs),
      fonts_(catalogue ? std::min(1 + catalogueFontCount(), kMaxFonts) : 1) {}

PdfGlyphFonts::Glyph PdfGlyphFonts::glyphAt(int font, int code) const {
    if (font == 0 || code < kCatalogueFirstCode) {
        return {glyphRecipe(code, codePage_, unicode_), nullptr,
                glyphCharacter(code, codePage_, unicode_)};
    }
    const Span<CatalogueGlyph> glyphs = catalogueFont(font);
    const size_t i = static_cast<size_t>(code - kCatalogueFirstCode);
    if (i >= glyphs.size) {
        return {{GlyphKind::Empty, 0, 0, nullptr}, nullptr, 0};
    }
    return {glyphs.data[i].recipe, glyphs.data[i].name, glyphs.data[i].character};
}

namespace {

// The ToUnicode map of codes and their characters (at most 256).
void writeToUnicode(PdfContent& out, const unsigned char* codes, const char32_t* characters,
                    int count) {
    out.puts("/CIDInit/ProcSet findresource begin 12 dict begin begincmap\n"
             "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
             "/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
             "1 begincodespacerange<00><FF>endcodespacerange\n");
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
                const char32_t high = 0xD800 + ((ch - 0x10000) >> 10);
                const char32_t low = 0xDC00 + ((ch - 0x10000) & 0x3FF);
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

// Whether every PDF reader's Courier has the glyph of this name.
bool readerCourierGlyph(const char* name) {
    const Span<const char*> names = readerCourierGlyphNames();
    const char* const* at =
        std::lower_bound(names.begin(), names.end(), name,
                         [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    return at != names.end() && std::strcmp(*at, name) == 0;
}

void putReference(PdfContent& out, uint32_t object) {
    out.putInt(object);
    out.puts(" 0 R");
}

} // namespace

void PdfGlyphFonts::writeFont(PdfSink& sink, int font, uint32_t object, uint32_t resources) {
    const bool* shown = shown_[font];
    const uint32_t toUnicode = sink.reserve();
    PdfContent text;
    int first = -1;
    int last = -1;
    uint32_t procedures[256] = {};
    unsigned char codes[256];
    char32_t characters[256];
    int mapped = 0;
    for (int code = 0; code < 256; ++code) {
        if (!shown[code]) {
            continue;
        }
        first = first < 0 ? code : first;
        last = code;
        const Glyph glyph = glyphAt(font, code);
        text.clear();
        text.puts(".6 0 0 -.264 .6 .877 d1\n");
        // A PDF cannot ask the reader's Courier what it has: a name outside the set every
        // reader has would leave the cell empty where its Courier lacks it (pdf.js), so such a
        // glyph is its recipe; only a glyph without one is named, for a larger Courier.
        if (glyph.name != nullptr &&
            (glyph.recipe.kind == GlyphKind::Substitute || readerCourierGlyph(glyph.name))) {
            const size_t n = names_.size();
            names_.push_back(glyph.name);
            text.puts("BT/N");
            text.putInt(static_cast<long long>(n / 255));
            text.puts(" 1 Tf");
            putCode(text, static_cast<unsigned char>(n % 255 + 1));
            text.puts("Tj ET");
        } else if (glyph.recipe.kind == GlyphKind::Substitute) {
            writeGlyphDrawing(text, glyphRecipe(kSubstituteByte, codePage_, unicode_));
        } else {
            writeGlyphDrawing(text, glyph.recipe);
        }
        procedures[code] = sink.reserve();
        sink.streamObject(procedures[code], "", text.data(), text.size(), text.size() > 200);
        if (glyph.character != 0) {
            codes[mapped] = static_cast<unsigned char>(code);
            characters[mapped++] = glyph.character;
        }
    }
    if (first < 0) {
        first = last = 32; // nothing shown: a font with one code is still a valid font
    }
    text.clear();
    text.puts("<</Type/Font/Subtype/Type3/FontBBox[0 -.264 .6 .877]/FontMatrix[1 0 0 1 0 0]"
              "/Resources ");
    putReference(text, resources);
    text.puts("/FirstChar ");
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
        if (!shown[code]) {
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
        if (shown[code]) {
            text.puts("/c");
            text.putInt(code);
            text.put(' ');
            putReference(text, procedures[code]);
        }
    }
    text.puts(">>/ToUnicode ");
    putReference(text, toUnicode);
    text.puts(">>");
    sink.valueObject(object, std::string_view(text.data(), text.size()));
    text.clear();
    writeToUnicode(text, codes, characters, mapped);
    sink.streamObject(toUnicode, "", text.data(), text.size());
}

std::string PdfGlyphFonts::write(PdfSink& sink) {
    // A carriage return in a string reads as a line feed; both draw nothing.
    constexpr int kLineFeed = 10;
    constexpr int kCarriageReturn = 13;
    const uint32_t resources = sink.reserve();
    PdfContent entries;
    for (int font = 0; font < fonts_; ++font) {
        bool* shown = shown_[font];
        shown[kLineFeed] = shown[kLineFeed] || shown[kCarriageReturn];
        shown[kCarriageReturn] = false;
        if (font != 0 && std::find(shown, shown + 256, true) == shown + 256) {
            continue;
        }
        const uint32_t object = sink.reserve();
        entries.puts("/F");
        if (font != 0) {
            entries.putInt(font);
        }
        entries.put(' ');
        putReference(entries, object);
        writeFont(sink, font, object, resources);
    }

    // The fonts the procedures draw from.
    const uint32_t courier = sink.reserve();
    const uint32_t accent = sink.reserve();
    const uint32_t symbol = sink.reserve();
    PdfContent text;
    sink.valueObject(courier, "<</Type/Font/Subtype/Type1/BaseFont/Courier>>");
    text.puts("<</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding<</Type/Encoding"
              "/Differences[");
    text.putInt(kFirstAccentCode);
    int i = 0;
    for (const char* name : accentGlyphNames()) {
        text.put(++i % 8 == 0 ? '\n' : ' ');
        text.put('/');
        text.puts(name);
    }
    text.puts("]>>>>");
    sink.valueObject(accent, std::string_view(text.data(), text.size()));
    sink.valueObject(symbol, "<</Type/Font/Subtype/Type1/BaseFont/Symbol>>");
    text.clear();
    text.puts("<</Font<</C ");
    putReference(text, courier);
    text.puts("/A ");
    putReference(text, accent);
    text.puts("/S ");
    putReference(text, symbol);
    for (size_t from = 0; from < names_.size(); from += 255) {
        // A Courier whose codes 1 to 255 are the next 255 glyph names.
        PdfContent named;
        named.puts("<</Type/Font/Subtype/Type1/BaseFont/Courier/Encoding<</Type/Encoding"
                   "/Differences[1");
        for (size_t k = from; k < names_.size() && k < from + 255; ++k) {
            named.put((k - from) % 8 == 7 ? '\n' : ' ');
            named.put('/');
            named.puts(names_[k]);
        }
        named.puts("]>>>>");
        const uint32_t object = sink.reserve();
        sink.valueObject(object, std::string_view(named.data(), named.size()));
        text.puts("/N");
        text.putInt(static_cast<long long>(from / 255));
        text.put(' ');
        putReference(text, object);
    }
    text.puts(">>>>");
    sink.valueObject(resources, std::string_view(text.data(), text.size()));
    return std::string(entries.data(), entries.size());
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
