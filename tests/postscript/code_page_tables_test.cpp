// The constant code-page tables: well-formed entries, and the committed source matches what
// tools/gen_code_pages.py makes from the code-page definitions.

#include "postscript/code_page_tables.h"
#include "postscript/glyph_catalogue.h"
#include "support/text_decoder.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Upper-case digits are refused: "0a" passes for a count of 2 and "0A" does not.
bool isHexDigits(const char* text, size_t count) {
    // Null is tested before strlen may read the text. The exact length also keeps the terminating
    // zero out of the loop, where strchr would find it.
    if (text == nullptr || std::strlen(text) != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        if (std::strchr("0123456789abcdef", text[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// Standard-encoding accents the composed letters may use, and the hyphen.
bool isAccentCode(unsigned char code) {
    // strchr converts its argument to char, so a code such as 0xC1 matches its byte in the string
    // even where char is signed.
    return std::strchr("\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xCA\xCB\xCD\xCE\xCF\xB4-", code) !=
           nullptr;
}

// Holds the rules for the code, base and text of each kind of recipe. The recipe is not named
// here, so callers set a SCOPED_TRACE first. A kind without a case would pass unchecked, so a new
// one needs its rule added.
void expectWellFormed(const GlyphRecipe& g) {
    switch (g.kind) {
    case GlyphKind::Empty:
        EXPECT_EQ(g.code, 0);
        break;
    case GlyphKind::Std:
    case GlyphKind::Sup:
        EXPECT_GE(g.code, 32);
        break;
    case GlyphKind::Acc:
        EXPECT_GE(g.code, 50);
        EXPECT_LE(g.code, 104);
        break;
    case GlyphKind::AcL:
    case GlyphKind::AcH:
    case GlyphKind::AcC:
        EXPECT_TRUE(isAccentCode(g.code));
        // A letter, the dotless i, or an accent under another one.
        EXPECT_TRUE(std::isalpha(g.base) || g.base == 245 || isAccentCode(g.base));
        // Text goes with AcC alone; AcL and AcH must have none.
        EXPECT_EQ(g.kind == GlyphKind::AcC, g.text != nullptr);
        break;
    case GlyphKind::Sym:
    case GlyphKind::SymMove:
        EXPECT_GE(g.code, 32);
        // Leaves this function on null, because strchr below would read through the pointer. The
        // caller goes on with its next entry.
        ASSERT_NE(g.text, nullptr);
        // A space in the text is what separates the two kinds: Sym has none, SymMove at least one.
        EXPECT_EQ(g.kind == GlyphKind::Sym, std::strchr(g.text, ' ') == nullptr);
        break;
    case GlyphKind::Bitmap:
        EXPECT_TRUE(isHexDigits(g.text, 20));
        break;
    case GlyphKind::Frac:
        // Both are digit characters, not numbers: '1' (49) passes, 1 does not.
        EXPECT_TRUE(std::isdigit(g.code) && std::isdigit(g.base));
        break;
    case GlyphKind::Raw:
        EXPECT_NE(g.text, nullptr);
        break;
    case GlyphKind::Substitute:
        EXPECT_EQ(g.code, 0);
        break;
    case GlyphKind::AcS:
    case GlyphKind::SymTonos:
        // The letter is in code and the accent in base here, the reverse of AcL, AcH and AcC.
        EXPECT_TRUE(std::isalpha(g.code));
        EXPECT_TRUE(isAccentCode(g.base));
        EXPECT_EQ(g.kind == GlyphKind::AcS, g.text != nullptr);
        break;
    case GlyphKind::CommaBelow:
    case GlyphKind::SmallCap:
        EXPECT_TRUE(std::isalpha(g.code));
        break;
    case GlyphKind::Stroke:
    case GlyphKind::Turned:
        EXPECT_TRUE(std::isalpha(g.code));
        EXPECT_NE(g.text, nullptr);
        break;
    case GlyphKind::Pair:
        EXPECT_GE(g.code, 32);
        EXPECT_GE(g.base, 32);
        break;
    }
}

TEST(CodePageTables, EveryEntryIsWellFormed) {
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        const GlyphRecipe* table = codePageTable(codePage);
        // Ends the test on a null table, before the loop would index it.
        ASSERT_NE(table, nullptr) << codePage;
        for (int i = 0; i < kHighGlyphCount; ++i) {
            const GlyphRecipe& g = table[i];
            SCOPED_TRACE("code page " + std::to_string(codePage) + " code " +
                         std::to_string(128 + i));
            expectWellFormed(g);
        }
        // Index 127 is code 128 + 127 = 255.
        EXPECT_EQ(table[127].kind, GlyphKind::Empty) << "no-break space";
    }
    for (const ExtraGlyph& extra : extraGlyphs()) {
        SCOPED_TRACE("extra glyph in slot " + std::to_string(extra.slot));
        expectWellFormed(extra.glyph);
        // An Empty recipe with code 0 would pass expectWellFormed, so it is ruled out separately.
        EXPECT_NE(extra.glyph.kind, GlyphKind::Empty);
    }
    EXPECT_LT(catalogueFontCount(), kMaxFonts) << "every font needs a switch byte";
    // Fonts count from 1, as font 0 is the answer for a character not found.
    for (int font = 1; font <= catalogueFontCount(); ++font) {
        EXPECT_LE(catalogueFont(font).size, 128u) << font;
        for (const CatalogueGlyph& glyph : catalogueFont(font)) {
            SCOPED_TRACE("catalogue character " + std::to_string(glyph.character));
            expectWellFormed(glyph.recipe);
            EXPECT_TRUE(glyph.name == nullptr || std::isalpha(glyph.name[0]));
            // Its own font is the first that holds it, and its code there draws it.
            const CatalogueEntry at = catalogueCode(glyph.character);
            // A character may be in several fonts, and the lookup must give the lowest. For one
            // held by fonts 1 and 3, the pass over font 3 still expects font 1.
            EXPECT_LE(at.font, font);
            EXPECT_GE(at.font, 1);
            EXPECT_EQ(catalogueFont(at.font).data[at.code - kCatalogueFirstCode].character,
                      glyph.character);
        }
    }
    EXPECT_EQ(catalogueCode(0x4E00).font, 0) << "CJK is not in the catalogue";
}

// Runs each generator into a temporary directory and compares the result with the committed source
// byte for byte, so a hand edit or a forgotten run fails. Needs python3 on the PATH.
TEST(CodePageTables, GeneratedSourcesAreCurrent) {
    for (const char* name : {"code_page_tables", "glyph_catalogue_tables"}) {
        testsupport::TempDir dir;
        std::string generated = dir.file(std::string(name) + ".cpp");
        // strcmp is needed because name is a char pointer, and == would compare addresses.
        const std::string tool = std::strcmp(name, "code_page_tables") == 0
                                     ? "/tools/gen_code_pages.py"
                                     : "/tools/gen_glyph_catalogue.py";
        testsupport::ProgramSpec spec;
        spec.args = {"/usr/bin/env", "python3", std::string(QUILLET_SOURCE_DIR) + tool, generated};
        testsupport::ProgramResult run = testsupport::runProgram(spec);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string committed = testsupport::readFile(std::string(QUILLET_SOURCE_DIR) +
                                                      "/src/postscript/" + name + ".cpp");
        // Keeps two empty texts from counting as a match.
        ASSERT_FALSE(committed.empty());
        // EXPECT_TRUE on the comparison keeps both whole files out of the failure message, leaving
        // the hint readable.
        EXPECT_TRUE(testsupport::readFile(generated) == committed)
            << "run " << tool << " and commit its output";
    }
}

} // namespace
