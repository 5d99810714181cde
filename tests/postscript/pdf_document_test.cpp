// PDFs written by the built program, held against the PostScript document of the same
// options as Ghostscript's ps2pdf turns it into a PDF: qpdf finds nothing wrong, the pages,
// their size and turn are the same, pdftotext -layout copies the same text out of both and
// poppler draws both alike (a small share of the pixels may differ where glyph edges round
// differently). Also how PDF is chosen, the fonts, a golden PDF and the failures.
//
// After a deliberate change of the PDF, rewrite its golden file with
//   QUILLET_UPDATE_GOLDEN=1 ctest -R PdfDocument

#include "document_fixture.h"
#include "postscript/glyph_catalogue.h"
#include "testsupport/ghostscript.h"
#include "testsupport/golden.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using doctest::pinFileTime;
using testsupport::GrayPage;
using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::runQuillet;
using testsupport::TempDir;

const std::string kData = std::string(QUILLET_TEST_DATA) + "/postscript/";

ProgramResult runTool(std::vector<std::string> args) {
    testsupport::ProgramSpec spec;
    args.insert(args.begin(), "/usr/bin/env");
    spec.args = std::move(args);
    return testsupport::runProgram(spec);
}

// Empty when qpdf --check finds nothing wrong, else what it said.
std::string qpdfProblems(const std::string& pdf) {
    ProgramResult r = runTool({"qpdf", "--check", pdf});
    if (r.status == 0 && r.out.find("No syntax or stream encoding errors") != std::string::npos) {
        return "";
    }
    return "qpdf --check: status " + std::to_string(r.status) + "\n" + r.out + r.err;
}

// The lines of pdfinfo that describe the pages: their count, size and turn.
std::string pageInfo(const std::string& pdf) {
    ProgramResult r = runTool({"pdfinfo", pdf});
    std::string info;
    for (const char* key : {"Pages:", "Page size:", "Page rot:"}) {
        const size_t at = r.out.find(key);
        info += at == std::string::npos ? std::string("no ") + key + "\n"
                                        : r.out.substr(at, r.out.find('\n', at) - at + 1);
    }
    return info;
}

std::string layoutText(const std::string& pdf) {
    return runTool({"pdftotext", "-layout", "-enc", "UTF-8", pdf, "-"}).out;
}

// Empty when both PDFs draw alike at dpi: the same pages of the same size, and on each at
// most one pixel in `share` differing by more than 32 gray levels. Poppler draws both
// without anti-aliasing: the same drawing gives the same pixels, while a shade or a glyph
// moved by a tenth of its cell changes many; the text of two-up pages (5 points at 50 dpi)
// flips a few pixels where ps2pdf rounded a line's position.
std::string drawingDifference(const std::string& ours, const std::string& reference, int dpi,
                              size_t share) {
    const std::vector<GrayPage> a = testsupport::renderPdfGray(ours, dpi);
    const std::vector<GrayPage> b = testsupport::renderPdfGray(reference, dpi);
    if (a.empty() || a.size() != b.size()) {
        return "pages rendered: " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    }
    for (size_t p = 0; p < a.size(); ++p) {
        if (a[p].width != b[p].width || a[p].height != b[p].height) {
            return "page " + std::to_string(p + 1) + " differs in size";
        }
        size_t differing = 0;
        for (size_t i = 0; i < a[p].pixels.size(); ++i) {
            differing += std::abs(int(a[p].pixels[i]) - int(b[p].pixels[i])) > 32 ? 1 : 0;
        }
        if (differing * share > a[p].pixels.size()) {
            return "page " + std::to_string(p + 1) + ": " + std::to_string(differing) +
                   " pixels differ";
        }
    }
    return "";
}

// The Courier glyph names of the catalogue's glyphs that have no recipe (Cyrillic, Eng): the
// only names besides those of every reader's Courier that a PDF names.
std::vector<std::string> recipeLessNames() {
    std::vector<std::string> names;
    for (int font = 1; font <= catalogueFontCount(); ++font) {
        for (const CatalogueGlyph& glyph : catalogueFont(font)) {
            if (glyph.name != nullptr && glyph.recipe.kind == GlyphKind::Substitute) {
                names.emplace_back(glyph.name);
            }
        }
    }
    return names;
}

// Which Courier the reference's PostScript document is drawn with.
enum class Reference {
    Ghostscript,   // Ghostscript's own, with every glyph name of the catalogue
    ReaderCourier, // the glyphs of every reader's Courier and the recipe-less ones the PDF
                   // names, so the catalogue's other glyphs are their recipes, as in the PDF
};

// Prints the input of dir with the options once as PostScript and once as PDF, and turns the
// PostScript document into a PDF with ps2pdf: out.pdf, ref.pdf. False (after a failure) when
// a step failed.
bool printBoth(const TempDir& dir, std::vector<std::string> args,
               const std::vector<std::pair<std::string, std::string>>& env = {},
               Reference reference = Reference::Ghostscript) {
    args.insert(args.begin(), "-q");
    for (const char* output : {"-oout.ps", "-oout.pdf"}) {
        std::vector<std::string> all = args;
        all.insert(all.begin() + 1, output);
        ProgramResult r = runQuillet(all, dir.path(), env);
        if (r.status != 0) {
            ADD_FAILURE() << output << ": status " << r.status << "\n" << r.err;
            return false;
        }
    }
    std::string document = dir.file("out.ps");
    if (reference == Reference::ReaderCourier) {
        std::vector<std::string> names = testsupport::courierGlyphNames("reader-Courier");
        const std::vector<std::string> named = recipeLessNames();
        names.insert(names.end(), named.begin(), named.end());
        document = dir.write("reader.ps", testsupport::withCourierOf(readFile(document), names));
    }
    ProgramResult gs = runTool({"ps2pdf", document, dir.file("ref.pdf")});
    if (gs.status != 0) {
        ADD_FAILURE() << "ps2pdf failed\n" << gs.err;
        return false;
    }
    return true;
}

// The PDF against ps2pdf's PDF of the PostScript document: checks, pages, text, drawing
// (looked at closely, at 100 dpi with one pixel in 5000 allowed, or at 50 dpi with one in
// 1000).
void expectSameDocument(const TempDir& dir, bool closely = false) {
    const std::string ours = dir.file("out.pdf");
    const std::string reference = dir.file("ref.pdf");
    EXPECT_EQ(readFile(ours).rfind("%PDF-1.4\n", 0), 0u);
    EXPECT_EQ(qpdfProblems(ours), "");
    EXPECT_EQ(pageInfo(ours), pageInfo(reference));
    EXPECT_EQ(layoutText(ours), layoutText(reference));
    EXPECT_EQ(drawingDifference(ours, reference, closely ? 100 : 50, closely ? 5000 : 1000), "");
}

TEST(PdfDocument, PagesMatchThePostScriptDocumentInEveryLayout) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"defaults", {}},
        {"headers and gray bars", {"-h", "-G2"}},
        {"headers, numbers, landscape", {"-b", "-r"}},
        {"two-up with headers", {"-2", "-h"}},
        {"two-up on landscape paper", {"-2", "-r", "-b"}},
        {"wrapped and numbered in wide margins", {"-W", "-n", "-L2", "-R2", "-G1"}},
        {"only form feeds end pages", {"-Pf", "-T3"}},
        {"form feeds ignored", {"-Pi"}},
        {"a page range", {"-a2", "-z3", "-h"}},
        {"legal paper, larger font", {"-pg", "-s14", "-H16"}},
        {"A4 and tray one in Courier", {"-pa", "-i1", "-FCourier", "-h"}},
        // A font of other widths: the header's time and name, the footer placed by them.
        {"Times with headers", {"-FTimes-Roman", "-h", "-2"}},
        {"Helvetica-Bold with headers", {"-FHelvetica-Bold", "-h", "-r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("sample.txt", readFile(kData + "sample.txt"));
        std::vector<std::string> args = c.args;
        args.push_back("sample.txt");
        if (printBoth(dir, args)) {
            expectSameDocument(dir);
        }
    }
}

// Every code of a code page in 14 rows of 16, box drawing among them: the Type 3 procedures
// draw what the PostScript font draws (looked at closely, at 100 dpi), and the ToUnicode map
// copies out the characters GlyphNames2Unicode names.
TEST(PdfDocument, CodePageGlyphsDrawAndCopyAsInThePostScriptDocument) {
    std::string text;
    for (int row = 2; row < 16; ++row) {
        for (int code = row * 16; code < row * 16 + 16; ++code) {
            text += static_cast<char>(code == 127 ? ' ' : code);
        }
        text += '\n';
    }
    text += "\xC9\xCD\xCD\xBB \xDA\xC4\xC2\xBF\n\xBA  \xBA \xC3\xC4\xC5\xB4\n\xC8\xCD\xCD\xBC "
            "\xC0\xC4\xC1\xD9\n";
    for (const char* codePage : {"437", "850", "852"}) {
        SCOPED_TRACE(codePage);
        TempDir dir;
        dir.write("codes.txt", text);
        if (printBoth(dir, {"codes.txt"}, {{"QUILLET_CODEPAGE", codePage}})) {
            expectSameDocument(dir, true);
        }
    }
}

// UTF-8 input: code-page characters, the extra glyphs of the control-code slots (quotes,
// dashes, the euro, the check mark), the glyph catalogue's fonts with the font switches
// inside lines, and the substitute for what nothing can draw; with another font (-F), that
// font re-encoded for Latin-1 and the Windows-1252 punctuation. The reference is drawn with
// the Courier every reader has, as the PDF draws the catalogue's glyphs whatever the reader's
// Courier has besides.
TEST(PdfDocument, UnicodeTextDrawsAndCopiesAsInThePostScriptDocument) {
    const std::string text = "Caf\u00e9 \u201cquoted\u201d \u2018single\u2019 \u2013 \u2014 "
                             "\u2026 it's `x`\n"
                             "\u20ac 12 \u2713 done \u2122 \u2260 \u2192 \u0153uvre \u00df\n"
                             "\u250c\u2500\u2500\u2510 \u03b1\u03b2\u03b3 \u00bd \u2264\n"
                             "\u2514\u2500\u2500\u2518 \u4e2d (none)\n"
                             "\u041f\u0440\u0438\u0432\u0435\u0442 \u0401 \u0386\u03bb\u03c6\u03b1 "
                             "\u0126\u0127 \u0132 \u0122 \u018f\u0259 \u014a\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> copied;
    } cases[] = {
        {{}, {"\u201cquoted\u201d", "\u20ac 12 \u2713 done", "\u250c\u2500"}},
        // The glyph catalogue's fonts: Cyrillic (named through Courier), Greek with tonos,
        // letters with a stroke, a comma below, pairs, turned letters (their recipes).
        {{"-2"},
         {"\u041f\u0440\u0438\u0432\u0435\u0442 \u0401", "\u0386\u03bb\u03c6\u03b1",
          "\u0126\u0127 \u0132 \u0122 \u018f\u0259"}},
        {{"-FCourier"}, {"\u201cquoted\u201d", "it's `x`", "\u0153uvre \u00df"}},
    };
    // Lines enough for a second page, which starts in the font the first one ended in (the
    // Latin Extended-A one: Cyrillic glyphs, drawn from the URW Courier by both, come out of
    // poppler's and Ghostscript's rasterizers a pixel apart, too many of them to compare
    // closely).
    std::string pages = text;
    for (int i = 0; i < 70; ++i) {
        pages += "\u0141 " + std::to_string(i) + " \u0151\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "Quillet" : c.args[0]);
        TempDir dir;
        dir.write("unicode.txt", pages);
        std::vector<std::string> args = c.args;
        args.push_back("unicode.txt");
        if (!printBoth(dir, args, {}, Reference::ReaderCourier)) {
            continue;
        }
        expectSameDocument(dir, true);
        const std::string copied = layoutText(dir.file("out.pdf"));
        for (const char* expected : c.copied) {
            EXPECT_NE(copied.find(expected), std::string::npos) << expected << "\nin\n" << copied;
        }
    }
}

// A glyph only a larger Courier has is named through a Courier font; the reader finds it by
// that name: poppler, with Debian's URW Courier, draws Cyrillic, not empty cells.
TEST(PdfDocument, CyrillicNamedThroughCourierIsDrawn) {
    TempDir dir;
    dir.write("cyrillic.txt", "\u0416\u0438\u0432\u0451\u0407\u0491\n");
    dir.write("blank.txt", "      \n");
    ASSERT_EQ(runQuillet({"-q", "-ocyrillic.pdf", "cyrillic.txt"}, dir.path()).status, 0);
    ASSERT_EQ(runQuillet({"-q", "-oblank.pdf", "blank.txt"}, dir.path()).status, 0);
    EXPECT_NE(drawingDifference(dir.file("cyrillic.pdf"), dir.file("blank.pdf"), 100, 1000000), "");
}

// A character of the Basic Multilingual Plane in UTF-8.
std::string utf8(char16_t c) {
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    if (c < 0x800) {
        return {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    return {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
            static_cast<char>(0x80 | (c & 0x3F))};
}

// The Courier glyph names a PDF's Courier fonts give codes through /Differences.
std::vector<std::string> differencesNames(const std::string& pdf) {
    std::vector<std::string> names;
    const std::regex font("/BaseFont/Courier/Encoding<</Type/Encoding/Differences\\[([^\\]]*)\\]");
    const std::regex name("/([A-Za-z0-9._]+)");
    for (std::sregex_iterator f(pdf.begin(), pdf.end(), font), end; f != end; ++f) {
        const std::string list = (*f)[1].str();
        for (std::sregex_iterator n(list.begin(), list.end(), name); n != end; ++n) {
            names.push_back((*n)[1].str());
        }
    }
    return names;
}

// Every glyph of the catalogue in one document: what the PDF names through Courier is a glyph
// every reader's Courier has or a glyph without a recipe, every other glyph is its recipe (the
// pages draw as the PostScript document does with a Courier of only those glyphs), and
// poppler reads every glyph procedure without a complaint.
TEST(PdfDocument, CatalogueGlyphsNameOnlyWhatEveryReaderHasOrWhatHasNoRecipe) {
    std::string text;
    std::set<std::string> named; // what the PDF must name: the recipe-less glyphs
    int column = 0;
    for (int font = 1; font <= catalogueFontCount(); ++font) {
        for (const CatalogueGlyph& glyph : catalogueFont(font)) {
            if (catalogueCode(glyph.character).font != font) {
                continue; // a letter another font holds too
            }
            if (glyph.name != nullptr && glyph.recipe.kind == GlyphKind::Substitute) {
                named.insert(glyph.name);
            }
            text += utf8(glyph.character) + (++column % 32 == 0 ? "\n" : " ");
        }
    }
    TempDir dir;
    dir.write("catalogue.txt", text + "\n");
    if (!printBoth(dir, {"catalogue.txt"}, {}, Reference::ReaderCourier)) {
        return;
    }
    expectSameDocument(dir, true);
    const std::vector<std::string> everywhere = testsupport::courierGlyphNames("reader-Courier");
    const std::set<std::string> allowed = [&] {
        std::set<std::string> all(everywhere.begin(), everywhere.end());
        all.insert(named.begin(), named.end());
        return all;
    }();
    std::set<std::string> differences;
    for (const std::string& name : differencesNames(readFile(dir.file("out.pdf")))) {
        EXPECT_EQ(allowed.count(name), 1u) << name << " is neither every reader's nor recipe-less";
        differences.insert(name);
    }
    for (const std::string& name : named) {
        EXPECT_EQ(differences.count(name), 1u) << name << " is not named";
    }
    ProgramResult drawn =
        runTool({"pdftoppm", "-r", "50", "-gray", dir.file("out.pdf"), dir.file("page")});
    EXPECT_EQ(drawn.status, 0);
    EXPECT_EQ(drawn.err, "");
}

// Glyphs whose Courier names some readers' Courier lacks (pdf.js draws empty cells for them),
// each alone in a document: drawn, not an empty cell, exactly as the PostScript document
// draws their recipes with a Courier of only the glyphs every reader has; a glyph of a name
// every reader has (Ł) likewise.
TEST(PdfDocument, GlyphsNamedOutsideEveryReadersCourierAreTheirRecipes) {
    const char* const samples[] = {
        "\u0386", // Greek capital alpha with tonos: Symbol's alpha and Courier's accents
        "\u03c9", // Greek small omega: Symbol's, scaled into the cell
        "\u0390", // iota with dialytika and tonos
        "\u021b", // t with comma below
        "\u0126", // H with stroke
        "\u011d", // g with circumflex (Esperanto)
        "\u0132", // IJ, two letters side by side
        "\u0138", // kra, a small capital K
        "\u2192", // rightwards arrow
        "\u0219", // s with comma below (Romanian): a printer's Courier has it, pdf.js not
        "\u0101", // a with macron (Latvian): likewise
        "\u0146", // n with cedilla (Latvian)
        "\u2260", // not equal to: likewise
        "\u0141", // L with stroke: every reader's Courier has it, named
    };
    TempDir blankDir;
    blankDir.write("blank.txt", " \n");
    ASSERT_EQ(runQuillet({"-q", "-oblank.pdf", "blank.txt"}, blankDir.path()).status, 0);
    for (const char* sample : samples) {
        SCOPED_TRACE(sample);
        TempDir dir;
        dir.write("one.txt", std::string(sample) + "\n");
        if (!printBoth(dir, {"one.txt"}, {}, Reference::ReaderCourier)) {
            continue;
        }
        EXPECT_EQ(qpdfProblems(dir.file("out.pdf")), "");
        EXPECT_EQ(layoutText(dir.file("out.pdf")), layoutText(dir.file("ref.pdf")));
        EXPECT_NE(layoutText(dir.file("out.pdf")).find(sample), std::string::npos);
        EXPECT_NE(
            drawingDifference(dir.file("out.pdf"), blankDir.file("blank.pdf"), 100, 1000000000), "")
            << "an empty cell";
        EXPECT_EQ(drawingDifference(dir.file("out.pdf"), dir.file("ref.pdf"), 100, 1000000000), "");
    }
}

// A line far longer than one content stream takes goes on in further streams of its page,
// with the same text as one string would give.
TEST(PdfDocument, AHugeLineGoesOnInFurtherContentStreams) {
    TempDir dir;
    std::string line;
    for (int i = 0; line.size() < 700000; ++i) {
        line += "word" + std::to_string(i) + (i % 7 == 0 ? "(" : " ");
    }
    dir.write("long.txt", "before\n" + line + "\nafter\n");
    if (!printBoth(dir, {"-W", "long.txt"})) {
        return;
    }
    // Wrapped, the line fills pages of short pieces; unwrapped it is one string on a page.
    expectSameDocument(dir);
    TempDir one;
    one.write("long.txt", "before\n" + line + "\nafter\n");
    ASSERT_EQ(runQuillet({"-q", "-oout.pdf", "long.txt"}, one.path()).status, 0);
    const std::string pdf = readFile(one.file("out.pdf"));
    EXPECT_NE(pdf.find("/Contents["), std::string::npos);
    EXPECT_EQ(qpdfProblems(one.file("out.pdf")), "");
    const std::string text = layoutText(one.file("out.pdf"));
    EXPECT_NE(text.find("before"), std::string::npos);
    EXPECT_NE(text.find("after"), std::string::npos);
}

TEST(PdfDocument, ChosenByTheOutputNameOrTheSwitchButNotForThePrinter) {
    struct Case {
        std::vector<std::string> args;
        const char* file; // where the document goes; "-" standard output, "job" the spooler
        bool pdf;
        const char* config = nullptr; // QUILLET.CFG, when one is there
    } cases[] = {
        {{"-onotes.pdf"}, "notes.pdf", true},
        {{"-oNOTES.Pdf"}, "NOTES.Pdf", true},
        {{"--output=x.PDF"}, "x.PDF", true},
        {{"--pdf", "-onotes.txt"}, "notes.txt", true},
        {{"--pdf", "-o-"}, "-", true},
        {{"-onotes.ps"}, "notes.ps", false},
        {{"-onotes.pdf.ps"}, "notes.pdf.ps", false},
        {{"--pdf", "-oPRN"}, "job", false},
        {{}, "notes.pdf", true, "-onotes.pdf\n"},
        {{"-onotes.out"}, "notes.out", true, "--pdf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config != nullptr ? c.config : c.args[c.args.size() - 1]);
        TempDir dir;
        dir.write("in.txt", "hello\n");
        if (c.config != nullptr) {
            dir.write("QUILLET.CFG", c.config);
        }
        const std::string lp = dir.write("bin/lp", "#!/bin/sh\n/bin/cat > \"$SPOOL_DIR/job\"\n");
        ::chmod(lp.c_str(), 0755);
        std::vector<std::string> args = c.args;
        args.push_back("in.txt");
        ProgramResult r =
            runQuillet(args, dir.path(), {{"PATH", dir.file("bin")}, {"SPOOL_DIR", dir.path()}});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string doc = std::string(c.file) == "-" ? r.out : readFile(dir.file(c.file));
        EXPECT_EQ(doc.rfind(c.pdf ? "%PDF-1.4\n" : "%!PS-Adobe-2.0\n", 0), 0u) << doc.substr(0, 20);
    }
}

// Failures as for a PostScript document: status 1 with the output named, the earlier file
// left as it was.
TEST(PdfDocument, AWriteThatFailsIsStatusOneAndKeepsTheEarlierFile) {
    TempDir dir;
    dir.write("in.txt", "hello\n");
    ProgramResult full = runQuillet({"--pdf", "-o/dev/full", "in.txt"}, dir.path());
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("Error writing /dev/full: No space left on device\n"),
              std::string::npos)
        << full.err;
    ProgramResult missing = runQuillet({"-ono/such/dir/out.pdf", "in.txt"}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Unable to open no/such/dir/out.pdf for output"), std::string::npos)
        << missing.err;
    // A run that ends before it prints (a file that is not there) leaves the earlier PDF.
    dir.write("old.pdf", "earlier");
    ProgramResult absent = runQuillet({"-oold.pdf", "in.txt", "absent.txt"}, dir.path());
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(readFile(dir.file("old.pdf")), "earlier");
}

// The glyph font is a Type 3 font whose glyphs show Courier and Symbol by name; -F names its
// font, standard or not, without embedding anything.
TEST(PdfDocument, FontsAreNamedNotEmbedded) {
    struct Case {
        const char* font;
        const char* listed; // the line pdffonts gives, from the name on
    } cases[] = {
        {"Quillet", "Type 3            Custom           yes no  yes"},
        {"Times-Roman", "Times-Roman                          Type 1            Standard         "
                        "no  no  no"},
        {"Helvetica-Bold", "Helvetica-Bold                       Type 1            Standard    "
                           "     no  no  no"},
        {"My Font(x)", "My Font(x)                           Type 1            Standard         "
                       "no  no  no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        TempDir dir;
        dir.write("in.txt", "Hello (world)\n");
        ASSERT_EQ(runQuillet({"-q", std::string("-F") + c.font, "-oout.pdf", "in.txt"}, dir.path())
                      .status,
                  0);
        EXPECT_EQ(qpdfProblems(dir.file("out.pdf")), "");
        const std::string fonts = runTool({"pdffonts", dir.file("out.pdf")}).out;
        EXPECT_NE(fonts.find(c.listed), std::string::npos) << fonts;
        EXPECT_NE(layoutText(dir.file("out.pdf")).find("Hello (world)"), std::string::npos);
    }
    // The Type 3 font's glyphs use Courier and Symbol, named only.
    TempDir dir;
    dir.write("in.txt", "x \xE0\xE1\n");
    ASSERT_EQ(runQuillet({"-q", "-oout.pdf", "in.txt"}, dir.path()).status, 0);
    const std::string pdf = readFile(dir.file("out.pdf"));
    EXPECT_NE(pdf.find("/BaseFont/Courier>>"), std::string::npos);
    EXPECT_NE(pdf.find("/BaseFont/Symbol>>"), std::string::npos);
    EXPECT_EQ(pdf.find("/FontFile"), std::string::npos);
}

TEST(PdfDocument, GoldenDocumentWithDateAndIdentifierNormalised) {
    TempDir dir;
    pinFileTime(dir.write("hello.txt", readFile(kData + "hello.txt")));
    ProgramResult r =
        runQuillet({"-q", "-h", "-G1", "-ohello.pdf", "hello.txt"}, dir.path(), {{"TZ", "UTC"}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string pdf = readFile(dir.file("hello.pdf"));
    // Both keep their length, so the offsets stay right.
    pdf = std::regex_replace(pdf, std::regex("/CreationDate\\(D:[0-9]{14}"),
                             "/CreationDate(D:19950307090500");
    pdf = std::regex_replace(pdf, std::regex("/ID\\[<[0-9A-F]{32}><[0-9A-F]{32}>\\]"),
                             "/ID[<" + std::string(32, '0') + "><" + std::string(32, '0') + ">]");
    testsupport::expectGolden(pdf, kData + "golden/hello.pdf");
}

} // namespace
