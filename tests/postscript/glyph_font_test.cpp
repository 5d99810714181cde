// The text of the glyph font: golden fonts per code page, the character named for every
// glyph that prints, and the code page taken from the environment.
//
// After a deliberate change of the font, rewrite the golden fonts with
//   QUILLET_UPDATE_GOLDEN=1 ctest -R GlyphFont

#include "postscript/code_page_tables.h"
#include "postscript/glyph_font.h"
#include "testsupport/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string fontText(int codePage) {
    StringOutStream out;
    writeGlyphFont(out, codePage);
    return out.str();
}

// The text between the end of `from` and the start of `to`; fails when either is missing.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    size_t start = text.find(from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos) {
        return {};
    }
    start += from.size();
    size_t end = text.find(to, start);
    EXPECT_NE(end, std::string::npos) << to;
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// The procedure written for one code, without its trailing line break.
std::string procedure(const std::string& text, int code) {
    std::string head = "/c" + std::to_string(code) + "{";
    size_t start = text.find(head);
    if (start == std::string::npos) {
        return "(missing)";
    }
    size_t end = text.find("}def", start);
    return text.substr(start, end + 4 - start);
}

const int kCodePages[] = {437, 850, 852, 860, 863, 865};

// The whole font of each code page against its golden file, and the font with the glyphs
// of Unicode text (the same for every code page in the control slots it fills).
TEST(GlyphFontText, MatchesTheGoldenFontOfEachCodePage) {
    const std::string dir = std::string(QUILLET_TEST_DATA) + "/postscript/glyph_font/";
    for (int codePage : kCodePages) {
        SCOPED_TRACE(codePage);
        testsupport::expectGolden(fontText(codePage),
                                  dir + "cp" + std::to_string(codePage) + ".ps");
    }
    StringOutStream out;
    writeGlyphFont(out, 850, true);
    testsupport::expectGolden(out.str(), dir + "cp850-unicode.ps");
}

// The GlyphNames2Unicode entries of a font text, glyph code to character.
std::map<int, int> glyphCharacters(const std::string& text) {
    std::string info = between(text, "/GlyphNames2Unicode ", "{def}repeat end def end def");
    std::istringstream words(info);
    size_t count = 0;
    std::string word;
    words >> count >> word >> word >> word; // "dict dup begin"
    EXPECT_EQ(word, "begin");
    std::map<int, int> characters;
    std::string name;
    int value = 0;
    while (words >> name && name.compare(0, 2, "/c") == 0 && words >> value) {
        characters[std::stoi(name.substr(2))] = value;
    }
    EXPECT_EQ(characters.size(), count);
    EXPECT_EQ(name, std::to_string(count)) << "the loop defines every pair";
    return characters;
}

TEST(GlyphFontText, FontInfoNamesTheCharacterOfEveryGlyphThatPrints) {
    for (int codePage : kCodePages) {
        SCOPED_TRACE(codePage);
        const std::string text = fontText(codePage);
        const std::map<int, int> characters = glyphCharacters(text);
        // The no-break space draws nothing, like the space, and still stands for its
        // character (copied out of a PDF it is no 'y' with diaeresis).
        for (int code = 0; code < 256; ++code) {
            const bool prints = procedure(text, code) != "/c" + std::to_string(code) + "{}def";
            ASSERT_EQ(characters.count(code), prints || code == 255 ? 1u : 0u) << code;
        }
        EXPECT_EQ(characters.at(65), 65);
        EXPECT_EQ(characters.at(32), 32);
        EXPECT_EQ(characters.at(255), 0xA0);
        EXPECT_EQ(characters.at(205), 0x2550) << "box drawing";
    }
    EXPECT_EQ(glyphCharacters(fontText(437)).at(130), 0xE9);
    EXPECT_EQ(glyphCharacters(fontText(850)).at(225), 0xDF) << "drawn as germandbls";
    EXPECT_EQ(glyphCharacters(fontText(852)).at(165), 0x105);
}

TEST(GlyphFontText, UnicodeInputAddsOnlyTheSubstitute) {
    StringOutStream out;
    writeGlyphFont(out, 850, true);
    const std::string unicode = out.str();
    const std::string plain = fontText(850);
    for (int code : {0, 9, 10, 12, 13, 26}) {
        EXPECT_EQ(procedure(unicode, code), "/c" + std::to_string(code) + "{}def") << code;
    }
    // The control bytes switch fonts in such documents: their slots stay empty.
    for (int code = 0; code < 256; ++code) {
        if (code != 127) {
            EXPECT_EQ(procedure(unicode, code), procedure(plain, code)) << code;
        }
    }
    const std::map<int, int> characters = glyphCharacters(unicode);
    EXPECT_EQ(characters.at(127), 0xFFFD);
    EXPECT_EQ(characters.count(1), 0u);
    EXPECT_EQ(characters.count(0), 0u);
}

TEST(GlyphFontText, UnknownCodePageUsesThe437Table) {
    EXPECT_EQ(codePageTable(1252), nullptr);
    EXPECT_EQ(fontText(1252), fontText(437));
    EXPECT_NE(fontText(850), fontText(437));
}

} // namespace
