#include "postscript/unicode_map.h"

#include "postscript/code_page_tables.h"
#include "postscript/glyph_font.h"
#include "support/text_decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// The table of a code page that has one (one of kCodePages).
std::unique_ptr<unsigned char[]> buildTable(int codePage) {
    std::unique_ptr<unsigned char[]> table(new unsigned char[0x10000]);
    std::memset(table.get(), kSubstituteByte, 0x10000);
    for (unsigned c = 0; c < 128; ++c) {
        table[c] = static_cast<unsigned char>(c);
    }
    for (unsigned c = 0x80; c < 0xA0; ++c) {
        table[c] = 0; // C1 control characters print nothing
    }
    for (const ExtraGlyph& extra : extraGlyphs()) {
        table[extra.character] = extra.slot;
    }
    const char16_t* characters = codePageCharacters(codePage);
    for (int i = 0; i < kHighGlyphCount; ++i) {
        table[characters[i]] = static_cast<unsigned char>(128 + i);
    }
    for (const CharacterAlias& alias : characterAliases()) {
        table[alias.from] = table[alias.to];
    }
    return table;
}

} // namespace

const unsigned char* unicodeTable(int codePage) {
    static std::unique_ptr<unsigned char[]> tables[std::size(kCodePages)];
    const int* known = std::find(std::begin(kCodePages), std::end(kCodePages), codePage);
    if (known == std::end(kCodePages)) {
        known = std::find(std::begin(kCodePages), std::end(kCodePages), kDefaultCodePage);
    }
    std::unique_ptr<unsigned char[]>& table = tables[known - std::begin(kCodePages)];
    if (!table) {
        table = buildTable(*known);
    }
    return table.get();
}

const char* const kLatinGlyphNames[128] = {
    // 128 to 159: Windows-1252
    "Euro", ".notdef", "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger",
    "daggerdbl", "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", ".notdef", "Zcaron",
    ".notdef", ".notdef", "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet",
    "endash", "emdash", "tilde", "trademark", "scaron", "guilsinglright", "oe", ".notdef", "zcaron",
    "Ydieresis",
    // 160 to 255: Latin-1 (the no-break space a space, the soft hyphen a hyphen)
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered",
    "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter",
    "onehalf", "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde",
    "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex", "Edieresis",
    "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute",
    "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex",
    "Udieresis", "Yacute", "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde",
    "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis",
    "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve", "oacute",
    "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex",
    "udieresis", "yacute", "thorn", "ydieresis"};

const unsigned char* latinTable() {
    // The characters of Windows-1252's bytes 128 to 159 (0: none).
    static constexpr char16_t kWindowsPunctuation[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    static const std::unique_ptr<unsigned char[]> table = [] {
        std::unique_ptr<unsigned char[]> t(new unsigned char[0x10000]);
        std::memset(t.get(), kLatinSubstitute, 0x10000);
        for (unsigned c = 0; c < 0x100; ++c) {
            t[c] = c >= 0x80 && c < 0xA0 ? 0 : static_cast<unsigned char>(c);
        }
        for (unsigned i = 0; i < 32; ++i) {
            if (kWindowsPunctuation[i] != 0) {
                t[kWindowsPunctuation[i]] = static_cast<unsigned char>(0x80 + i);
            }
        }
        return t;
    }();
    return table.get();
}

std::string shownName(const char* name, int codePage, bool latinFont) {
    const size_t n = std::strlen(name);
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i) {
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    }
    if (ascii || !utf8Locale() || !isValidUtf8(name, n, true)) {
        return name;
    }
    std::string text(TextDecoder::kCarry, '\0');
    text.append(name, n);
    TextDecoder decoder(TextEncoding::Utf8, latinFont ? latinTable() : unicodeTable(codePage),
                        latinFont ? kLatinSubstitute : kSubstituteByte);
    const size_t got = decoder.decode(text.data() + TextDecoder::kCarry, n, true);
    return text.substr(0, got);
}
