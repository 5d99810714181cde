/*
 * Looks characters up by binary search in the sorted catalogue index.
 */
#include "postscript/glyph_catalogue.h"

#include <algorithm>

CatalogueEntry catalogueCode(char32_t c) {
    const Span<CatalogueEntry> index = catalogueIndex();
    // Among duplicates this lands on the first entry, the character's own font.
    const CatalogueEntry* at =
        std::lower_bound(index.begin(), index.end(), c,
                         [](const CatalogueEntry& e, char32_t v) { return e.character < v; });
    if (at == index.end() || at->character != c) {
        return {static_cast<char16_t>(0), 0, 0};
    }
    return *at;
}
