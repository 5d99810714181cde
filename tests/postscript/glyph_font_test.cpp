// The text of the glyph font: its fixed parts, the line breaks of its lists, and the glyph
// procedures the code-page tables produce.

#include "postscript/code_page_tables.h"
#include "postscript/glyph_font.h"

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

const std::string kStart =
    "4 dict begin/baseFont/Courier findfont def/newFont baseFont maxlength dict\n"
    "def baseFont{exch dup dup/FID ne exch/Encoding ne and{exch newFont 3 1 roll\n"
    "put}{pop pop}ifelse}forall/newEncoding 256 array def 0 1 255{newEncoding\n"
    "exch/.notdef put}for/encodeArray[\n";

const std::string kAccentPairs =
    "50/Aacute 51/Acircumflex 52/Adieresis 53/Agrave 54/Aring 55/Atilde\n"
    "56/aacute 57/acircumflex 58/adieresis 59/agrave 60/aring 61/atilde\n"
    "62/Ccedilla 63/ccedilla 64/Eacute 65/Ecircumflex 66/Edieresis 67/Egrave\n"
    "68/eacute 69/ecircumflex 70/edieresis 71/egrave 72/Iacute 73/Icircumflex\n"
    "74/Idieresis 75/Igrave 76/iacute 77/icircumflex 78/idieresis 79/igrave\n"
    "80/Ntilde 81/ntilde 82/Oacute 83/Ocircumflex 84/Odieresis 85/Ograve\n"
    "86/Otilde 87/oacute 88/ocircumflex 89/odieresis 90/ograve 91/otilde\n"
    "92/Scaron 93/scaron 94/Uacute 95/Ucircumflex 96/Udieresis 97/Ugrave\n"
    "98/uacute 99/ucircumflex 100/udieresis 101/ugrave 102/ydieresis 103/Zcaron\n"
    "104/zcaron ";

const std::string kProcedures =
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

const std::string kBuildChar =
    "]def/BuildChar{.6 0 0 -.264 .6 .877 setcachedevice exch begin Encoding\n"
    "exch get CharProcs exch get end exec}bind def/CharProcs 257 dict def\n"
    "CharProcs begin/.notdef{}def";

const std::string kEnd = " end/Quillet newfont definefont pop\n";

TEST(GlyphFontText, FixedPartsAndAccentPairsInOrder) {
    std::string text = fontText(437);
    ASSERT_EQ(text.compare(0, kStart.size(), kStart), 0);
    std::string expectedHead = kStart + kAccentPairs + kProcedures + "/c0/c1";
    EXPECT_EQ(text.substr(0, expectedHead.size()), expectedHead);
    EXPECT_NE(text.find("/c255" + kBuildChar + "/c0{}def"), std::string::npos);
    ASSERT_GE(text.size(), kEnd.size());
    EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
    EXPECT_EQ(text.find("-.2 "), std::string::npos) << "the font box reaches down to -.264";
}

TEST(GlyphFontText, EncodingBreaksAfterEveryFifteenthName) {
    std::string encoding = between(fontText(437), "/Encoding[", "]def/BuildChar");
    std::string expected;
    for (int code = 0; code < 256; ++code) {
        expected += "/c" + std::to_string(code);
        if (code % 15 == 14) {
            expected += '\n';
        }
    }
    EXPECT_EQ(encoding, expected);
    EXPECT_NE(encoding.find("/c254\n/c255"), std::string::npos);
}

TEST(GlyphFontText, LowCodesFourProceduresPerLine) {
    std::string low = between(fontText(437), "/.notdef{}def", "/c128{");
    EXPECT_EQ(low.substr(0, 41), "/c0{}def/c1{}def/c2{}def/c3{}def\n/c4{}def");
    EXPECT_NE(low.find("/c31{}def\n/c32{( )std}def/c33{(!)std}def"), std::string::npos);
    EXPECT_NE(low.find("/c40{(\\()std}def/c41{(\\))std}def"), std::string::npos);
    EXPECT_NE(low.find("/c92{(\\\\)std}def"), std::string::npos);
    EXPECT_NE(low.find("/c65{(A)std}def"), std::string::npos);
    EXPECT_NE(low.find("/c124{(|)std}def/c125{(})std}def/c126{(~)std}def/c127{}def\n"),
              std::string::npos);
    EXPECT_EQ(low.back(), '\n');
    size_t lines = 0;
    for (char c : low) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 32u);
}

TEST(GlyphFontText, HighCodesOneProcedurePerLine) {
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        std::string high = between(fontText(codePage), "/c127{}def\n", "end/FontInfo ");
        size_t pos = 0;
        for (int code = 128; code < 256; ++code) {
            std::string head = "/c" + std::to_string(code) + "{";
            ASSERT_EQ(high.compare(pos, head.size(), head), 0) << codePage << " " << code;
            size_t end = high.find("}def\n", pos);
            ASSERT_NE(end, std::string::npos);
            pos = end + 5;
        }
        EXPECT_EQ(pos, high.size()) << codePage;
    }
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

struct GlyphCase {
    int codePage;
    int code;
    const char* procedure;
};

// Every kind of recipe, the escapes, the exceptions of the code pages, and letters that keep
// their own glyph where another would change the text.
const GlyphCase kGlyphCases[] = {
    {437, 128, "/c128{(>)acc}def"},
    {437, 179, "/c179{<18181818181818181818>bmap}def"},
    {437, 224, "/c224{(a).83 sym}def"},
    {437, 253, "/c253{(2)sup}def"},
    {437, 225, "/c225{(b).83 .83 .1 0 symMove}def"},
    {437, 236, "/c236{(\xA5).75 sym}def"},
    {437, 237, "/c237{(f).83 .83 .1 0 symMove}def"},
    {437, 244, "/c244{(\xF3).83 .83 0 -.23 symMove}def"},
    {437, 171, "/c171{(1)(2)frac}def"},
    {437, 172, "/c172{(1)(4)frac}def"},
    {437, 252, "/c252{(n)sup}def"},
    {437, 145, "/c145{(\xF1)std}def"},
    {437, 155, "/c155{(\xA2)std}def"},
    {437, 248, "/c248{(\xCA)std}def"},
    {437, 158,
     "/c158{gsave .7 1 scale/Courier findfont dup setfont 0 0 moveto(P)show .6\n"
     "scalefont setfont .45 0 moveto(t)show grestore}def"},
    {437, 151, "/c151{(e)acc}def"},
    {437, 255, "/c255{}def"},
    {850, 225, "/c225{(\xFB)std}def"},
    {850, 247, "/c247{<00004c3c000000000000>bmap}def"},
    {850, 250, "/c250{(\xC7)std}def"},
    {850, 240, "/c240{(-)std}def"},
    {850, 208, "/c208{(d).83 .83 .15 0 symMove}def"},
    {850, 209, "/c209{(-)-.15 -.05(D)acC}def"},
    {850, 213, "/c213{<18181818000000000000>bmap}def"},
    {850, 169, "/c169{(\xD2).83 .83 0 0 symMove}def"},
    {850, 255, "/c255{}def"},
    {852, 225, "/c225{(\xFB)std}def"},
    {852, 240, "/c240{(\xC5)std}def"},
    {852, 170, "/c170{<00000000fc0c0c000000>bmap}def"},
    {852, 230, "/c230{(\\\\)acc}def"},
    {852, 164, "/c164{(\xCE).1 0(A)acC}def"},
    {852, 165, "/c165{(\xCE).1 0(a)acC}def"},
    {852, 208, "/c208{(-).15 .17(d)acC}def"},
    {852, 209, "/c209{(-)-.15 -.05(D)acC}def"},
    {852, 143, "/c143{(\xC2)(C)acH}def"},
    {852, 134, "/c134{(\xC2)(c)acL}def"},
    {852, 183, "/c183{(\xCF)(E)acH}def"},
    {852, 133, "/c133{(\xCA)(u)acL}def"},
    {852, 138, "/c138{(\xCD)(O)acH}def"},
    {852, 184, "/c184{(\xCE)(S)acL}def"},
    {852, 173, "/c173{(\xCB)(s)acL}def"},
    {852, 250, "/c250{(\xC7)std}def"},
    {860, 139, "/c139{(H)acc}def"},
    {860, 140, "/c140{(S)acc}def"},
    {863, 161, "/c161{(')std}def"},
    {863, 165, "/c165{(\xB8)std}def"},
    {863, 151, "/c151{(e)acc}def"},
    {865, 151, "/c151{(e)acc}def"},
    {865, 175, "/c175{(\xA8)std}def"},
};

TEST(GlyphFontText, ProceduresOfTheCodePages) {
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        std::string text = fontText(codePage);
        for (const GlyphCase& c : kGlyphCases) {
            if (c.codePage == codePage) {
                EXPECT_EQ(procedure(text, c.code), c.procedure) << codePage << " " << c.code;
            }
        }
    }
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
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        SCOPED_TRACE(codePage);
        const std::string text = fontText(codePage);
        const std::map<int, int> characters = glyphCharacters(text);
        for (int code = 0; code < 256; ++code) {
            const bool prints = procedure(text, code) != "/c" + std::to_string(code) + "{}def";
            ASSERT_EQ(characters.count(code), prints ? 1u : 0u) << code;
        }
        EXPECT_EQ(characters.at(65), 65);
        EXPECT_EQ(characters.at(32), 32);
        EXPECT_EQ(characters.at(205), 0x2550) << "box drawing";
    }
    EXPECT_EQ(glyphCharacters(fontText(437)).at(130), 0xE9);
    EXPECT_EQ(glyphCharacters(fontText(850)).at(225), 0xDF) << "drawn as germandbls";
    EXPECT_EQ(glyphCharacters(fontText(852)).at(165), 0x105);
}

TEST(GlyphFontText, UnicodeGlyphsFillTheControlSlotsOnly) {
    StringOutStream out;
    writeGlyphFont(out, 850, true);
    const std::string unicode = out.str();
    const std::string plain = fontText(850);
    EXPECT_EQ(procedure(unicode, 3), "/c3{(\xAA)std}def");
    EXPECT_EQ(procedure(unicode, 8), "/c8{(\xD0)std}def");
    EXPECT_EQ(procedure(unicode, 127), "/c127{<7e5a464a4a424a7e0000>bmap}def");
    for (int code : {0, 9, 10, 12, 13, 26}) {
        EXPECT_EQ(procedure(unicode, code), "/c" + std::to_string(code) + "{}def") << code;
    }
    for (int code = 32; code < 256; ++code) {
        if (code != 127) {
            EXPECT_EQ(procedure(unicode, code), procedure(plain, code)) << code;
        }
    }
    const std::map<int, int> characters = glyphCharacters(unicode);
    EXPECT_EQ(characters.at(1), 0x2018);
    EXPECT_EQ(characters.at(15), 0x20AC);
    EXPECT_EQ(characters.at(127), 0xFFFD);
    EXPECT_EQ(characters.count(0), 0u);
}

TEST(GlyphFontText, UnknownCodePageUsesThe437Table) {
    EXPECT_EQ(codePageTable(1252), nullptr);
    EXPECT_EQ(fontText(1252), fontText(437));
    EXPECT_NE(fontText(850), fontText(437));
}

} // namespace
