// The constant code-page tables: well-formed entries, and the committed source matches what
// tools/gen_code_pages.py makes from the code-page definitions.

#include "postscript/code_page_tables.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Accepts exactly count lowercase digits; a null pointer, another length or an uppercase digit
// gives false.
bool isHexDigits(const char* text, size_t count) {
    if (text == nullptr || std::strlen(text) != count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        // strchr would also match a terminating zero, but the length check above rules out one
        // within the first count characters.
        if (std::strchr("0123456789abcdef", text[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// Standard-encoding accents the composed letters may use, and the hyphen.
bool isAccentCode(unsigned char code) {
    // strchr converts the code to char, so codes above 127 match the string's bytes even where
    // char is signed.
    return std::strchr("\xC2\xC6\xC7\xCA\xCB\xCD\xCE\xCF-", code) != nullptr;
}

// Which of code, base and text are checked depends on the kind. The function has to return void
// because ASSERT_NE leaves it by a plain return, which ends this call but not the loop in the
// calling test.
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
        EXPECT_TRUE(std::isalpha(g.base));
        // The text is required for AcC and must be null for AcL and AcH.
        EXPECT_EQ(g.kind == GlyphKind::AcC, g.text != nullptr);
        break;
    case GlyphKind::Sym:
    case GlyphKind::SymMove:
        EXPECT_GE(g.code, 32);
        ASSERT_NE(g.text, nullptr);
        // A space in the text separates the two kinds: SymMove needs one and Sym may have none.
        // The assertion above keeps strchr from a null pointer.
        EXPECT_EQ(g.kind == GlyphKind::Sym, std::strchr(g.text, ' ') == nullptr);
        break;
    case GlyphKind::Bitmap:
        EXPECT_TRUE(isHexDigits(g.text, 20));
        break;
    case GlyphKind::Frac:
        // Both are digit characters, '1' rather than the number 1.
        EXPECT_TRUE(std::isdigit(g.code) && std::isdigit(g.base));
        break;
    case GlyphKind::Raw:
        EXPECT_NE(g.text, nullptr);
        break;
    }
}

TEST(CodePageTables, EveryEntryIsWellFormed) {
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        const GlyphRecipe* table = codePageTable(codePage);
        ASSERT_NE(table, nullptr) << codePage;
        for (int i = 0; i < kHighGlyphCount; ++i) {
            const GlyphRecipe& g = table[i];
            SCOPED_TRACE("code page " + std::to_string(codePage) + " code " +
                         std::to_string(128 + i));
            expectWellFormed(g);
        }
        // Index i holds code 128 + i, so index 127 is code 255.
        EXPECT_EQ(table[127].kind, GlyphKind::Empty) << "no-break space";
    }
    for (const ExtraGlyph& extra : extraGlyphs()) {
        SCOPED_TRACE("extra glyph in slot " + std::to_string(extra.slot));
        expectWellFormed(extra.glyph);
        EXPECT_NE(extra.glyph.kind, GlyphKind::Empty);
    }
}

TEST(CodePageTables, GeneratedSourceIsCurrent) {
    testsupport::TempDir dir;
    std::string generated = dir.file("code_page_tables.cpp");
    testsupport::ProgramSpec spec;
    spec.args = {"/usr/bin/env", "python3",
                 std::string(QUILLET_SOURCE_DIR) + "/tools/gen_code_pages.py", generated};
    testsupport::ProgramResult run = testsupport::runProgram(spec);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string committed = testsupport::readFile(std::string(QUILLET_SOURCE_DIR) +
                                                  "/src/postscript/code_page_tables.cpp");
    // Two empty strings would compare equal, so an empty source has to fail first.
    ASSERT_FALSE(committed.empty());
    // Compared inside EXPECT_TRUE so that a mismatch shows the hint below and not both files in
    // full.
    EXPECT_TRUE(testsupport::readFile(generated) == committed)
        << "run tools/gen_code_pages.py and commit its output";
}

} // namespace
