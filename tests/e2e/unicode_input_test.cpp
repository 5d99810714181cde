// UTF-8 and UTF-16 input end to end: the built program prints fixtures, Ghostscript makes a
// PDF of the document and pdftotext copies the text back out.

#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"
#include "testsupport/utf16.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_NE(mixed.find("(Gr\x94)B S1(\xBF"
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

// The text of each printed line of a document with font switches: the bytes of its strings
// without the switches between them ("(ab)B S2(cd)E" gives "abcd").
std::vector<std::string> switchedLines(const std::string& doc) {
    std::vector<std::string> lines;
    const std::regex switches("\\)(B )?S[0-9]( F[0-9])*\\(");
    size_t at = doc.find("%%Page:");
    while (at != std::string::npos && at < doc.size()) {
        const size_t end = doc.find('\n', at);
        const std::string line = doc.substr(at, end - at);
        at = end == std::string::npos ? end : end + 1;
        if (line.size() > 3 && line[0] == '(' && line.compare(line.size() - 2, 2, ")E") == 0) {
            lines.push_back(std::regex_replace(line.substr(1, line.size() - 3), switches, ""));
        } else if (line.size() > 4 && line[0] == '(' &&
                   line.compare(line.size() - 4, 4, ")out") == 0) {
            lines.push_back(line.substr(1, line.size() - 5));
        }
    }
    return lines;
}

TEST(UnicodeInput, FontSwitchesTakeNoCell) {
    // ł is the catalogue's (font 2, code 177 in the Latin Extended-A font): its switch byte
    // takes no cell when lines are wrapped, tabs expanded or widths counted, in a line held
    // whole and in one too long to hold (its parts read one after the other).
    const std::string l = "\u0142";
    const std::string code = "\xB1";
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    TempDir dir;
    dir.write("wide.txt", repeat(l, 100) + "\n");
    dir.write("long.txt", repeat(l, 70000) + "\n");
    dir.write("tabs.txt", l + l + "\tx\n" + l + "\t\xE2\x94\x80\ty\n");
    ProgramResult r = testsupport::runQuillet({"-W", "-oout.ps", "wide.txt"}, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(switchedLines(readFile(dir.file("out.ps"))),
              (std::vector<std::string>{repeat(code, 80), repeat(code, 20)}));
    r = testsupport::runQuillet({"-W", "-oout.ps", "long.txt"}, dir.path());
    ASSERT_EQ(r.status, 0);
    const std::vector<std::string> pieces = switchedLines(readFile(dir.file("out.ps")));
    ASSERT_EQ(pieces.size(), 875u);
    EXPECT_EQ(pieces.front(), repeat(code, 80));
    EXPECT_EQ(pieces.back(), repeat(code, 80));
    r = testsupport::runQuillet({"-oout.ps", "wide.txt"}, dir.path());
    EXPECT_EQ(r.err, "wide.txt: 1 line was cut at the right margin (-W wraps it)\n");
    // Polish in code page 437: ó is the code page's, but also in the Latin Extended-A font,
    // so the line switches once.
    dir.write("polish.txt", "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144\n");
    ASSERT_EQ(testsupport::runQuillet({"-oout.ps", "polish.txt"}, dir.path()).status, 0);
    const std::string polish = readFile(dir.file("out.ps"));
    EXPECT_NE(polish.find("\n(Za)B S2("), std::string::npos);
    EXPECT_EQ(polish.find(")S", polish.find("\n(Za)B S2(") + 9), std::string::npos);
    r = testsupport::runQuillet({"-oout.ps", "-t4", "tabs.txt"}, dir.path());
    EXPECT_EQ(r.err, "");
    // The box-drawing line is font 0's again.
    EXPECT_EQ(switchedLines(readFile(dir.file("out.ps"))),
              (std::vector<std::string>{code + code + "  x", code + "   \xC4   y"}));
}

// Pangrams and sentences of the languages the catalogue covers, each on a line of its own.
TEST(UnicodeInput, EveryLanguageCopiesBackOutOfThePdf) {
    const char* const pangrams[] = {
        "German: Victor jagt zw\u00f6lf Boxk\u00e4mpfer quer \u00fcber den gro\u00dfen Sylter "
        "Deich",
        "French: Voix ambigu\u00eb d'un c\u0153ur qui, au z\u00e9phyr, pr\u00e9f\u00e8re les "
        "jattes de kiwis",
        "Spanish: El veloz murci\u00e9lago hind\u00fa com\u00eda feliz cardillo y kiwi. "
        "\u00bfS\u00ed? \u00a1A\u00f1o!",
        "Portuguese: Luis arg\u00fcia \u00e0 J\u00falia que \u00abbra\u00e7\u00f5es, "
        "f\u00e9, ch\u00e1, \u00f3xido, p\u00f4r, z\u00e2ng\u00e3o\u00bb",
        "Danish: H\u00f8j bly gom vandt fr\u00e6k sexquiz p\u00e5 wc",
        "Icelandic: K\u00e6mi n\u00fd \u00f6xi h\u00e9r, ykist \u00fej\u00f3fum n\u00fa "
        "b\u00e6\u00f0i v\u00edl og \u00e1drepa",
        "Polish: Pchn\u0105\u0107 w t\u0119 \u0142\u00f3d\u017a je\u017ca lub o\u015bm "
        "skrzy\u0144 fig; Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144",
        "Czech: P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 "
        "\u00fap\u011bl \u010f\u00e1belsk\u00e9 \u00f3dy",
        "Slovak: K\u0155de\u013e \u0161\u0165astn\u00fdch \u010fat\u013eov u\u010d\u00ed pri "
        "\u00fast\u00ed V\u00e1hu m\u013ekveho ko\u0148a",
        "Hungarian: \u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p",
        "Romanian: \u00cenjur\u00e2nd pi\u021big\u0103iat, zoofobul comand\u0103 vexat "
        "whisky \u0219i tequila",
        "Turkish: Pijamal\u0131 hasta ya\u011f\u0131z \u015fof\u00f6re \u00e7abucak "
        "g\u00fcvendi, \u0130stanbul",
        "Latvian: Gl\u0101\u017e\u0161\u0137\u016b\u0146a r\u016b\u0137\u012b\u0161i "
        "dz\u0113rum\u0101 \u010diepj Baha koncertfl\u012b\u0123e\u013cu v\u0101kus",
        "Lithuanian: \u012elinkdama fechtuotojo \u0161paga sublyk\u010diojusi "
        "pragr\u0119\u017e\u0117 apval\u0173 arb\u016bz\u0105",
        "Estonian: P\u00f5dur Zagrebi t\u0161ellom\u00e4ngija-f\u00f6ljetonist Ciqo",
        "Croatian: Gojazni \u0111a\u010di\u0107 s biciklom dr\u017ei hmelj i finu vatu",
        "Esperanto: E\u0125o\u015dan\u011do \u0109iu\u0135a\u016dde",
        "Maltese: \u0126ob\u017c, \u0121bejna u \u010bawla; \u0127afna \u017cejt",
        "Welsh: Parciais fy jac codi baw hud llawn d\u0175r ger t\u0177 Mabon",
        "Greek: \u039e\u03b5\u03c3\u03ba\u03b5\u03c0\u03ac\u03b6\u03c9 \u03c4\u03b7\u03bd "
        "\u03c8\u03c5\u03c7\u03bf\u03c6\u03b8\u03cc\u03c1\u03b1 "
        "\u03b2\u03b4\u03b5\u03bb\u03c5\u03b3\u03bc\u03af\u03b1, \u03ca\u03cb\u0390\u03b0",
        "Russian: \u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 "
        "\u044d\u0442\u0438\u0445 \u043c\u044f\u0433\u043a\u0438\u0445 "
        "\u0444\u0440\u0430\u043d\u0446\u0443\u0437\u0441\u043a\u0438\u0445 "
        "\u0431\u0443\u043b\u043e\u043a",
        "Ukrainian: \u0427\u0443\u0454\u0448 \u0457\u0445, \u0434\u043e\u0446\u044e, "
        "\u0433\u0430? \u041a\u0443\u043c\u0435\u0434\u043d\u0430 \u0436 \u0442\u0438, "
        "\u0491\u043e\u043b\u044c\u0444",
        "Belarusian: \u0423 \u0406\u045e\u0456 \u0445\u0443\u0434\u044b "
        "\u0436\u0432\u0430\u0432\u044b \u0447\u043e\u0440\u0442",
        "Bulgarian: \u0410\u0445, \u0447\u0443\u0434\u043d\u0430 "
        "\u0431\u044a\u043b\u0433\u0430\u0440\u0441\u043a\u0430 \u0437\u0435\u043c\u044c\u043e",
        "Serbian: \u0409\u0443\u0431\u0430\u0437\u043d\u0438 "
        "\u0444\u0435\u045a\u0435\u0440\u045f\u0438\u0458\u0430 "
        "\u0447\u0430\u0452\u0430\u0432\u043e\u0433 \u043b\u0438\u0446\u0430 "
        "\u045b\u0435\u0440\u043a\u0430",
        "Macedonian: \u0405\u0438\u0434\u0430\u0440\u0441\u043a\u0438 "
        "\u043f\u0435\u0458\u0437\u0430\u0436, \u045c\u043e\u0444\u0442\u0435, "
        "\u0453\u0443\u0440\u0435",
        "Signs: \u00a9 2022 \u2013 \u201cx\u201d \u2264 \u221e \u2248 \u2260 \u2192 \u21d2 "
        "\u2211 \u221a \u222b \u2202 \u2208 \u2229 \u222a \u2032 \u2033 \u20ac \u2122",
    };
    std::string text;
    for (const char* line : pangrams) {
        text += std::string(line) + "\n";
    }
    // The no-break spaces print as spaces; poppler's text shows them as spaces too (the
    // document names their own characters), never as another letter.
    text += "Spaces: a\u00a0b\u202fc\n";
    TempDir dir;
    dir.write("text.txt", text);
    ProgramResult r = testsupport::runQuillet({"-oout.ps", "text.txt"}, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string copied = testsupport::pdfText(dir.file("out.ps"));
    size_t at = 0;
    for (const char* line : pangrams) {
        const size_t end = copied.find('\n', at);
        EXPECT_EQ(copied.substr(at, end - at), line);
        at = end == std::string::npos ? copied.size() : end + 1;
    }
    EXPECT_EQ(copied.substr(at), "Spaces: a b c\n");
}

// Each page starts in the font the text before it left: a page cut out of the document with
// psselect, or printed alone through a page range, looks as it does in the whole document.
TEST(UnicodeInput, APageCutOutKeepsItsGlyphs) {
    std::string text;
    for (int i = 0; i < 150; ++i) {
        // Cyrillic from the first line on: the font switch comes once, on page 1.
        text += "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 " +
                std::to_string(i) + "\n";
    }
    TempDir dir;
    dir.write("text.txt", text);
    ASSERT_EQ(testsupport::runQuillet({"-pl", "-oall.ps", "text.txt"}, dir.path()).status, 0);
    ASSERT_EQ(
        testsupport::runQuillet({"-pl", "--pages=2", "-orange.ps", "text.txt"}, dir.path()).status,
        0);
    testsupport::ProgramSpec cut;
    cut.args = {"/usr/bin/psselect", "-p2", dir.file("all.ps"), dir.file("cut.ps")};
    const ProgramResult r = testsupport::runProgram(cut);
    ASSERT_EQ(r.status, 0) << r.err;
    // Two pages a sheet (psnup) and the pages in another order (pstops) interpret too.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"/usr/bin/psnup", "-2"},
          std::vector<std::string>{"/usr/bin/pstops", "2:1,0"}}) {
        testsupport::ProgramSpec spec;
        spec.args = args;
        spec.args.push_back(dir.file("all.ps"));
        spec.args.push_back(dir.file("other.ps"));
        ASSERT_EQ(testsupport::runProgram(spec).status, 0) << args[0];
        EXPECT_EQ(testsupport::documentProblems(dir.file("other.ps")), "") << args[0];
    }
    const std::vector<testsupport::GrayPage> all = testsupport::renderGray(dir.file("all.ps"), 72);
    ASSERT_EQ(all.size(), 3u);
    for (const char* part : {"cut.ps", "range.ps"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(testsupport::documentProblems(dir.file(part)), "");
        const std::vector<testsupport::GrayPage> page = testsupport::renderGray(dir.file(part), 72);
        ASSERT_EQ(page.size(), 1u);
        EXPECT_TRUE(page[0].pixels == all[1].pixels);
    }
    // And it is the page the same lines make when they start a file (its font switch then
    // comes on its first line).
    const std::string doc = readFile(dir.file("all.ps"));
    const size_t start = doc.find("%%Page: 1");
    const std::string page1 = doc.substr(start, doc.find("%%Page: 2") - start);
    size_t perPage = 0;
    for (const char* end : {")E\n", ")out\n"}) {
        for (size_t at = 0; (at = page1.find(end, at)) != std::string::npos; ++at) {
            ++perPage;
        }
    }
    std::string rest;
    for (size_t i = perPage; i < 150; ++i) {
        rest += "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 " +
                std::to_string(i) + "\n";
    }
    dir.write("rest.txt", rest);
    ASSERT_EQ(testsupport::runQuillet({"-pl", "-orest.ps", "rest.txt"}, dir.path()).status, 0);
    EXPECT_TRUE(testsupport::renderGray(dir.file("rest.ps"), 72).at(0).pixels == all[1].pixels);
}

// A backspace in a file that looks binary prints as it is (no overstrike): in a document with
// font switches it is no switch.
TEST(UnicodeInput, ABackspaceThatPrintsAsItIsIsNoFontSwitch) {
    TempDir dir;
    dir.write("text.txt", std::string("a\0b\bc \u0142\n", 9));
    ProgramResult r = testsupport::runQuillet({"-oout.ps", "text.txt"}, dir.path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");
}

} // namespace
