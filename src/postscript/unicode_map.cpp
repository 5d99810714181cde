/*
 * Maps each character up to U+FFFF to a font and byte through flat tables of 65536 entries,
 * indexed directly by the character. The tables are built on first use, kept in function-level
 * statics and handed out as pointers that callers must not free. One table follows a code page,
 * optionally widened with the glyph catalogue's fonts; another follows Windows-1252 for a
 * re-encoded font, and its byte order has to agree with the list of glyph names. File names are
 * decoded through these same tables, so they get the same bytes as text in font 0.
 */
#include "postscript/unicode_map.h"

#include "postscript/code_page_tables.h"
#include "postscript/glyph_catalogue.h"
#include "postscript/glyph_font.h"
#include "support/text_decoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr char16_t kSharpS = 0x00DF;

// The table of a code page that has one (one of kCodePages).
std::unique_ptr<uint16_t[]> buildTable(int codePage, bool catalogue) {
    std::unique_ptr<uint16_t[]> table(new uint16_t[0x10000]);
    // Everything starts as the substitute, which also marks an entry as still free: the catalogue
    // and alias steps below fill only entries that hold this value.
    std::fill(table.get(), table.get() + 0x10000, fontByte(0, kSubstituteByte));
    for (unsigned c = 0; c < 128; ++c) {
        table[c] = fontByte(0, static_cast<unsigned char>(c));
    }
    for (unsigned c = 0x80; c < 0xA0; ++c) {
        table[c] = 0; // C1 control characters print nothing
    }
    // This runs before the code page so that a character found in both ends up in font 0; the
    // code-page loop overwrites without looking.
    if (catalogue) {
        // A character's first entry is its own font.
        for (const CatalogueEntry& entry : catalogueIndex()) {
            if (table[entry.character] == fontByte(0, kSubstituteByte)) {
                table[entry.character] = fontByte(entry.font, entry.code);
            }
        }
    }
    const char16_t* characters = codePageCharacters(codePage);
    for (int i = 0; i < kHighGlyphCount; ++i) {
        // With the catalogue, the sharp s keeps whatever the catalogue step gave it, even though
        // the code page has a byte for it.
        if (!(catalogue && characters[i] == kSharpS)) {
            table[characters[i]] = fontByte(0, static_cast<unsigned char>(128 + i));
        }
    }
    // Aliases come last because they copy the finished entry of their target. A character that
    // already prints is left alone, and one whose target has no glyph stays the substitute.
    for (const CharacterAlias& alias : characterAliases()) {
        if (table[alias.from] == fontByte(0, kSubstituteByte)) {
            table[alias.from] = table[alias.to];
        }
    }
    return table;
}

} // namespace

const uint16_t* unicodeTable(int codePage, bool catalogue) {
    static std::unique_ptr<uint16_t[]> tables[2][std::size(kCodePages)];
    const int* known = std::find(std::begin(kCodePages), std::end(kCodePages), codePage);
    if (known == std::end(kCodePages)) {
        // An unlisted code page shares the default's slot, so no second copy is built.
        // kDefaultCodePage must itself be in kCodePages, or the index below would run past the
        // array.
        known = std::find(std::begin(kCodePages), std::end(kCodePages), kDefaultCodePage);
    }
    std::unique_ptr<uint16_t[]>& table = tables[catalogue ? 1 : 0][known - std::begin(kCodePages)];
    if (!table) {
        table = buildTable(*known, catalogue);
    }
    return table.get();
}

const unsigned char* const* catalogueFontCodes() {
    static const unsigned char* fonts[kMaxFonts] = {};
    static const std::unique_ptr<unsigned char[]> codes = [] {
        const auto count = static_cast<size_t>(catalogueFontCount());
        // The trailing () zeroes the block, and 0 is what says that a font lacks a character.
        std::unique_ptr<unsigned char[]> all(new unsigned char[count * 0x10000]());
        for (const CatalogueEntry& entry : catalogueIndex()) {
            // Fonts count from 1 but their 65536-byte slices from 0: character 0x41 of font 2 is
            // at 1 * 65536 + 65 = 65601.
            all[(entry.font - 1u) * 0x10000 + entry.character] = entry.code;
        }
        // Slot 0 stays null, as do the slots above the last catalogue font.
        for (size_t font = 1; font <= count && font < kMaxFonts; ++font) {
            fonts[font] = all.get() + (font - 1) * 0x10000;
        }
        return all;
    }();
    return codes ? fonts : nullptr;
}

// Position is the encoding: entry i names code 128 + i. The ".notdef" entries among the first 32
// sit where kWindowsPunctuation in latinTable has 0, so a change to one list needs the same change
// in the other.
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

const uint16_t* latinTable() {
    // The characters of Windows-1252's bytes 128 to 159 (0: none).
    static constexpr char16_t kWindowsPunctuation[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    static const std::unique_ptr<uint16_t[]> table = [] {
        std::unique_ptr<uint16_t[]> t(new uint16_t[0x10000]);
        std::fill(t.get(), t.get() + 0x10000, fontByte(0, kLatinSubstitute));
        for (unsigned c = 0; c < 0x100; ++c) {
            // Characters 0x80 to 0x9F are control characters in Unicode and print nothing; the
            // bytes of the same values are reached only through the punctuation below. U+2019, at
            // index 18, gets byte 0x80 + 18 = 0x92.
            t[c] = c >= 0x80 && c < 0xA0 ? 0 : fontByte(0, static_cast<unsigned char>(c));
        }
        for (unsigned i = 0; i < 32; ++i) {
            if (kWindowsPunctuation[i] != 0) {
                t[kWindowsPunctuation[i]] = fontByte(0, static_cast<unsigned char>(0x80 + i));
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
    // An empty name counts as ASCII and comes back empty.
    if (ascii || !utf8Locale() || !isValidUtf8(name, n, true)) {
        return name;
    }
    // The decoder is given a pointer kCarry bytes into the buffer, so that many bytes are kept in
    // front of the name.
    std::string text(TextDecoder::kCarry, '\0');
    text.append(name, n);
    std::string shown(TextDecoder::outRoom(n), '\0');
    // The table without the catalogue holds font 0 only, so the shown name needs no font switches.
    TextDecoder decoder(TextEncoding::Utf8,
                        latinFont ? latinTable() : unicodeTable(codePage, false),
                        latinFont ? kLatinSubstitute : kSubstituteByte);
    // The output is sized by outRoom for the decoder to write into, then cut to the length it
    // returns.
    shown.resize(decoder.decode(text.data() + TextDecoder::kCarry, n, true, shown.data()));
    return shown;
}
