/*
 * Maps Unicode characters to code-page bytes through a flat table indexed by character. Tables are
 * built on first request and kept in one slot per code page; file names are decoded through the
 * same tables.
 */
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
    // Later steps overwrite earlier ones, so this default must come first; whatever no step sets
    // stays the substitute.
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
    // Runs after the extra glyphs, so a character in both gets its code-page byte. Index 2, for
    // example, is stored as byte 130.
    const char16_t* characters = codePageCharacters(codePage);
    for (int i = 0; i < kHighGlyphCount; ++i) {
        table[characters[i]] = static_cast<unsigned char>(128 + i);
    }
    // Last, because each alias copies the finished entry of its target.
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
        // An unknown code page shares the default's slot. kDefaultCodePage must itself be in
        // kCodePages, since this search's result is not checked.
        known = std::find(std::begin(kCodePages), std::end(kCodePages), kDefaultCodePage);
    }
    std::unique_ptr<unsigned char[]>& table = tables[known - std::begin(kCodePages)];
    if (!table) {
        table = buildTable(*known);
    }
    return table.get();
}

std::string shownName(const char* name, int codePage) {
    const size_t n = std::strlen(name);
    bool ascii = true;
    for (size_t i = 0; i < n && ascii; ++i) {
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    }
    if (ascii || !utf8Locale() || !isValidUtf8(name, n, true)) {
        return name;
    }
    // The decoder gets the name behind kCarry spare bytes, and its output is taken from the start
    // of the same buffer.
    std::string text(TextDecoder::kCarry, '\0');
    text.append(name, n);
    TextDecoder decoder(TextEncoding::Utf8, unicodeTable(codePage), kSubstituteByte);
    const size_t got = decoder.decode(text.data() + TextDecoder::kCarry, n, true);
    return text.substr(0, got);
}
