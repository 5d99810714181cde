// UTF-8 and UTF-16 input end to end: the built program prints fixtures, Ghostscript makes a
// PDF of the document and pdftotext copies the text back out.

#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"
#include "testsupport/utf16.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::TempDir;

using testsupport::utf16;

TEST(UnicodeInput, TextCopiedOutOfThePdfIsTheInput) {
    struct Case {
        const char* label;
        std::string input;
        std::string text; // what pdftotext gives back
        std::string err;  // standard error
        std::vector<std::pair<std::string, std::string>> env = {};
    } cases[] = {
        {"accents", "Caf\u00e9 Gr\u00f6\u00dfe Fran\u00e7ais na\u00efve\n",
         "Caf\u00e9 Gr\u00f6\u00dfe Fran\u00e7ais na\u00efve\n", ""},
        {"box drawing", "\u250c\u2500\u2500\u2510\n\u2502ok\u2502\n\u2514\u2500\u2500\u2518\n",
         "\u250c\u2500\u2500\u2510\n\u2502ok\u2502\n\u2514\u2500\u2500\u2518\n", ""},
        {"punctuation",
         "\u201cquotes\u201d \u2018it\u2019s\u2019 \u2013 \u2014 \u2026 \u2022 \u20ac5 \u2122 "
         "\u2020\u2021 \u2030 \u2039\u203a \u0153 \u2260 \u2192 \u2713\n",
         "\u201cquotes\u201d \u2018it\u2019s\u2019 \u2013 \u2014 \u2026 \u2022 \u20ac5 \u2122 "
         "\u2020\u2021 \u2030 \u2039\u203a \u0153 \u2260 \u2192 \u2713\n",
         ""},
        {"CJK", "caf\u00e9 \u65e5\u672c\u8a9e \U0001F600\n",
         "caf\u00e9 \ufffd\ufffd\ufffd \ufffd\n",
         "text.txt: 4 characters cannot be printed in code page 437\n"},
        {"Greek in 850",
         "\u00c1rbol \u03b1\n",
         "\u00c1rbol \u03b1\n",
         "",
         {{"QUILLET_CODEPAGE", "850"}}},
        {"byte-order mark", "\xEF\xBB\xBFplain\n", "plain\n", ""},
        {"UTF-16LE", "\xFF\xFE" + utf16(u"Gr\u00f6\u00dfe \u2554\u2557\r\n", true),
         "Gr\u00f6\u00dfe \u2554\u2557\n", ""},
        {"UTF-16BE", "\xFE\xFF" + utf16(u"\u201cok\u201d\n", false), "\u201cok\u201d\n", ""},
        // A stray Latin-1 é in UTF-8 text: read as UTF-8, the stray byte printed as its
        // code-page character (0xE9 is Θ in 437). PC text with box drawing and accents stays
        // code page.
        {"stray byte",
         "Gr\xC3\xB6\xC3\x9F"
         "e, na\xC3\xAFve, d\xC3\xA9j\xC3\xA0 caf\xE9\n",
         "Gr\u00f6\u00dfe, na\u00efve, d\u00e9j\u00e0 caf\u0398\n", ""},
        {"PC text", "\xC9\xCD\xCD\xCD\xBB\n\xBA\x84\x94\x81\xBA\n\xC8\xCD\xCD\xCD\xBC\n",
         "\u2554\u2550\u2550\u2550\u2557\n\u2551\u00e4\u00f6\u00fc\u2551\n\u255a\u2550\u2550\u2550"
         "\u255d\n",
         ""},
        // Bytes that are not UTF-8 print as their code-page characters (0x82 is é in 437).
        {"invalid bytes",
         "caf\xC3\xA9 \x82t\xE9\n",
         "caf\u00e9 \u00e9t\u0398\n",
         "",
         {{"QUILLET_ENCODING", "utf-8"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("text.txt", c.input);
        ProgramResult r = testsupport::runQuillet({"-oout.ps", "text.txt"}, dir.path(), c.env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        const std::string doc = dir.file("out.ps");
        EXPECT_EQ(testsupport::documentProblems(doc), "");
        EXPECT_EQ(testsupport::pdfText(doc), c.text);
    }
}

TEST(UnicodeInput, CodePageDocumentsStayAsTheyWere) {
    TempDir dir;
    dir.write("pc.txt", "Gr\x94\xE1"
                        "e \xC9\xCD\xBB\x01\n");
    dir.write("u.txt", "Gr\u00f6\u00dfe \u2554\u2550\u2557\n");
    auto document = [&](const std::vector<std::string>& args,
                        const std::vector<std::pair<std::string, std::string>>& env = {}) {
        std::vector<std::string> all = args;
        all.push_back("-oout.ps");
        ProgramResult r = testsupport::runQuillet(all, dir.path(), env);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string doc = readFile(dir.file("out.ps"));
        return doc.erase(doc.find("%%CreationDate"),
                         doc.find("%%Pages") - doc.find("%%CreationDate"));
    };
    const std::string pc = document({"pc.txt"});
    // With the setting codepage the UTF-8 file is read as bytes, as it always was.
    const std::string asBytes = document({"u.txt"}, {{"QUILLET_ENCODING", "codepage"}});
    EXPECT_EQ(asBytes.find("/c1{}def"), pc.find("/c1{}def")) << "no extra glyphs";
    EXPECT_NE(asBytes.find("(Gr\xC3\xB6\xC3\x9F"
                           "e \xE2\x95\x94"),
              std::string::npos);
    // Beside a Unicode input the same PC text prints the same bytes; its control byte
    // becomes 0, since control bytes now switch fonts.
    const std::string mixed = document({"pc.txt", "u.txt"});
    EXPECT_NE(mixed.find("/Quillet1 catFont"), std::string::npos);
    EXPECT_NE(mixed.find(std::string("(Gr\x94\xE1"
                                     "e \xC9\xCD\xBB\0)out",
                                     12)),
              std::string::npos);
    // The Unicode text: the sharp s is Courier's own, from the catalogue's first font.
    EXPECT_NE(mixed.find("B(Gr\x94)S1(\xBF"
                         "e )S0(\xC9\xCD\xBB)E"),
              std::string::npos);
    // Another font: the bytes as they are, no glyph font, the font as it is.
    const std::string otherFont = document({"-FCourier", "pc.txt"});
    EXPECT_EQ(otherFont.find("FontInfo"), std::string::npos);
    EXPECT_EQ(otherFont.find("QuilletLatin"), std::string::npos);
    EXPECT_NE(otherFont.find("(Gr\x94\xE1"
                             "e \xC9\xCD\xBB\x01)out"),
              std::string::npos);
}

// QUILLET_ENCODING names an 8-bit character set: its bytes are read as its characters and
// printed as Unicode text is; an unknown name gives one line and auto.
TEST(UnicodeInput, TextInAnEightBitCharacterSet) {
    struct Case {
        const char* encoding;
        std::string input;
        std::string text; // what pdftotext gives back
        std::string err = "";
    } cases[] = {
        // é is no longer Θ (0xE9 of code page 437).
        {"iso-8859-1",
         "Caf\xE9 Gr\xF6\xDF"
         "e na\xEFve \xBD\xB0\n",
         "Caf\u00e9 Gr\u00f6\u00dfe na\u00efve \u00bd\u00b0\n"},
        {"windows-1252",
         "\x93quoted\x94 \x96 \x80"
         "5\x85\n",
         "\u201cquoted\u201d \u2013 \u20ac5\u2026\n"},
        {"ISO-8859-15", "\xA4 \xBD\n", "\u20ac \u0153\n"},
        {"koi8-r", "\x82\x80\x80\x83\n\x84\x80\x80\x85\n",
         "\u250c\u2500\u2500\u2510\n\u2514\u2500\u2500\u2518\n"},
        {"iso-8859-7", "\xE1 \xF0 \xD3 \xC8 \xD9\n", "\u03b1 \u03c0 \u03a3 \u0398 \u03a9\n"},
        {"iso-8859-8", "\xF9\xEC\xE5\xED!\n", "\ufffd\ufffd\ufffd\ufffd!\n",
         "text.txt: 4 characters cannot be printed in code page 437\n"},
        {"no-such-set", "caf\xC3\xA9\n", "caf\u00e9\n",
         "Ignoring QUILLET_ENCODING=no-such-set: no 8-bit character set has that name (auto is "
         "used)\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        dir.write("text.txt", c.input);
        ProgramResult r = testsupport::runQuillet({"-oout.ps", "text.txt"}, dir.path(),
                                                  {{"QUILLET_ENCODING", c.encoding}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        const std::string doc = dir.file("out.ps");
        EXPECT_EQ(testsupport::documentProblems(doc), "");
        EXPECT_EQ(testsupport::pdfText(doc), c.text);
    }
}

// With another font, Unicode text is decoded too: the font is re-encoded for Latin-1 and the
// Windows-1252 punctuation, and other characters print as ?, counted in one line.
TEST(UnicodeInput, AnotherFontPrintsLatinOneAndWindowsPunctuation) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string input;
        std::string text; // what pdftotext gives back
        std::string err = "";
        std::vector<std::pair<std::string, std::string>> env = {};
    } cases[] = {
        {"Latin-1",
         {"-FCourier"},
         "Caf\u00e9 Gr\u00f6\u00dfe \u00bfS\u00ed? \u00c5\u00e6\u00f8 \u00ff\n",
         "Caf\u00e9 Gr\u00f6\u00dfe \u00bfS\u00ed? \u00c5\u00e6\u00f8 \u00ff\n"},
        {"Windows-1252 punctuation and ASCII quotes",
         {"-FCourier"},
         "\u201cit\u2019s\u201d \u2013 \u2014 \u2026 \u2022 \u0153 \u0160 \u2122 it's `x`\n",
         "\u201cit\u2019s\u201d \u2013 \u2014 \u2026 \u2022 \u0153 \u0160 \u2122 it's `x`\n"},
        {"other characters",
         {"-FTimes-Roman"},
         "caf\u00e9 \u03b1\u0416 \u65e5 \u2500\n",
         "caf\u00e9 ?? ? ?\n",
         "text.txt: 4 characters cannot be printed in font Times-Roman\n"},
        {"UTF-16", {"-FHelvetica"}, "\xFF\xFE" + utf16(u"na\u00efve\n", true), "na\u00efve\n"},
        {"8-bit set",
         {"-FCourier"},
         "\xE9t\xE9\n",
         "\u00e9t\u00e9\n",
         "",
         {{"QUILLET_ENCODING", "iso-8859-1"}}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        dir.write("text.txt", c.input);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-oout.ps", "text.txt"});
        ProgramResult r = testsupport::runQuillet(args, dir.path(), c.env);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        const std::string doc = dir.file("out.ps");
        EXPECT_EQ(testsupport::documentProblems(doc), "");
        EXPECT_EQ(testsupport::pdfText(doc), c.text);
    }
}

// A regular file is judged by its first bytes that are not ASCII, however far into the file
// they come; standard input (read once) by its first 64 KB.
TEST(UnicodeInput, AFileIsJudgedByItsFirstNonAsciiBytes) {
    TempDir dir;
    std::string ascii;
    for (int i = 0; i < 10; ++i) {
        ascii += std::string(10'000, 'x') + "\n";
    }
    const std::string text = ascii + "caf\xC3\xA9 \xE2\x94\x80\n";
    dir.write("far.txt", text);
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string input;
        std::string shown; // the last line as the document shows it
    } cases[] = {
        {"regular file", {"far.txt"}, "", "(caf\x82 \xC4)out"},
        {"standard input", {"-"}, text, "(caf\xC3\xA9 \xE2\x94\x80)out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testsupport::ProgramSpec spec;
        spec.args = {QUILLET_EXE, "-oout.ps"};
        spec.args.insert(spec.args.end(), c.args.begin(), c.args.end());
        spec.setEnv = {{"HOME", dir.path()}};
        spec.unsetEnv = {"QUILLET_CODEPAGE", "QUILLET_ENCODING"};
        spec.cwd = dir.path();
        spec.input = c.input;
        ProgramResult r = testsupport::runProgram(spec);
        EXPECT_EQ(r.status, 0) << r.err;
        const std::string doc = readFile(dir.file("out.ps"));
        EXPECT_NE(doc.find(c.shown), std::string::npos);
        EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");
    }
}

// In a UTF-8 locale a C1 control character in a file name becomes byte 0 of the header
// name; a name too long for the header still shows the last bytes of the whole name.
TEST(UnicodeInput, AShortenedHeaderNameEndsWithTheNameAfterAControlCharacter) {
    TempDir dir;
    const std::string name = "a\xC2\x85" + std::string(200, 'b') + ".txt";
    dir.write(name, "text\n");
    ProgramResult r =
        testsupport::runQuillet({"-h", "-oout.ps", name}, dir.path(), {{"LC_ALL", "C.UTF-8"}});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string doc = readFile(dir.file("out.ps"));
    const size_t from = doc.find("clipArea(");
    ASSERT_NE(from, std::string::npos);
    const size_t start = from + 9;
    const std::string shown = doc.substr(start, doc.find(")(", start) - start);
    EXPECT_TRUE(std::regex_match(shown, std::regex(R"(\.\.\.b+\.txt)"))) << shown;
}

// The strings of the page bodies ("(text)out") of a document, in order.
std::vector<std::string> printedLines(const std::string& doc) {
    std::vector<std::string> lines;
    for (size_t at = 0; (at = doc.find(")out\n", at)) != std::string::npos; at += 5) {
        size_t open = doc.rfind("\n(", at);
        lines.push_back(doc.substr(open + 2, at - open - 2));
    }
    return lines;
}

TEST(UnicodeInput, WrappingAndTabsCountCharacters) {
    TempDir dir;
    std::string line;
    for (int i = 0; i < 100; ++i) {
        line += "\u00e9";
    }
    dir.write("wide.txt", line + "\n");
    dir.write("tabs.txt", "\u00e9\u00e9\tx\n\u2500\ty\n");
    ASSERT_EQ(testsupport::runQuillet({"-W", "-oout.ps", "wide.txt"}, dir.path()).status, 0);
    EXPECT_EQ(printedLines(readFile(dir.file("out.ps"))),
              (std::vector<std::string>{std::string(80, '\x82'), std::string(20, '\x82')}));
    ASSERT_EQ(testsupport::runQuillet({"-t4", "-oout.ps", "tabs.txt"}, dir.path()).status, 0);
    EXPECT_EQ(printedLines(readFile(dir.file("out.ps"))),
              (std::vector<std::string>{"\x82\x82  x", "\xC4   y"}));
}

} // namespace
