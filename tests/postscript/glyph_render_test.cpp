// The glyph font in Ghostscript: every code of every code page interprets cleanly, ASCII
// draws exactly like Courier, and line-drawing characters join from one text line to the
// next at printer resolution.

#include "postscript/code_page_tables.h"
#include "postscript/glyph_font.h"
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using testsupport::GrayPage;
using testsupport::ProgramResult;
using testsupport::TempDir;

const int kCodePages[] = {437, 850, 852, 860, 863, 865};

// A document of the glyph font alone and a page showing 16 lines of 16 codes, all 256 codes
// in order (delimiters escaped), 10 pt, 11 pt apart.
std::string allCodesDocument(int codePage) {
    StringOutStream font;
    writeGlyphFont(font, codePage);
    std::string doc = "%!PS\n" + font.str() + "/Quillet findfont 10 scalefont setfont\n";
    for (int row = 0; row < 16; ++row) {
        doc += "72 " + std::to_string(700 - 11 * row) + " moveto (";
        for (int code = row * 16; code < row * 16 + 16; ++code) {
            if (code == '(' || code == ')' || code == '\\') {
                doc += '\\';
            }
            doc += static_cast<char>(code);
        }
        doc += ") show\n";
    }
    return doc + "showpage\n";
}

TEST(GlyphFontRender, EveryCodeOfEveryCodePageInterprets) {
    TempDir dir;
    for (int codePage : kCodePages) {
        std::string doc =
            dir.write("cp" + std::to_string(codePage) + ".ps", allCodesDocument(codePage));
        EXPECT_EQ(testsupport::documentProblems(doc), "") << "code page " << codePage;
    }
}

// Prints text.txt of dir with quillet (extra options first) into name; the path, or empty
// when quillet failed.
std::string printWithQuillet(const TempDir& dir, const std::string& name,
                             const std::vector<std::string>& options,
                             const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<std::string> args = options;
    args.push_back("-o" + name);
    args.push_back("text.txt");
    ProgramResult run = testsupport::runQuillet(args, dir.path(), env);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.status == 0 ? dir.file(name) : std::string();
}

// Appends the UTF-8 form of one character.
void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

TEST(GlyphFontRender, TextCopiedOutOfAPdfIsThePrintedText) {
    TempDir dir;
    // Every code that draws something, two lines of high codes and one of ASCII.
    std::string text;
    for (int code = 128; code < 255; ++code) {
        text += static_cast<char>(code);
        text += code == 191 ? "\n" : "";
    }
    text += "\n!\"#$%&'()*+,-./0123456789:;<=>?@ABCXYZ[\\]^_`abcxyz{|}~\n";
    dir.write("text.txt", text);
    for (int codePage : kCodePages) {
        SCOPED_TRACE(codePage);
        std::string expected;
        for (unsigned char byte : text) {
            appendUtf8(expected, byte < 128 ? byte : codePageCharacters(codePage)[byte - 128]);
        }
        std::string doc = printWithQuillet(dir, "cp.ps", {"-FQuillet"},
                                           {{"QUILLET_CODEPAGE", std::to_string(codePage)}});
        EXPECT_EQ(testsupport::pdfText(doc), expected);
    }
    dir.write("text.txt", "Gr\x94\xE1"
                          "e Fran\x87"
                          "ais \xC9\xCD\xBB\n");
    EXPECT_EQ(testsupport::pdfText(printWithQuillet(dir, "437.ps", {})),
              "Gr\u00F6\u00DFe Fran\u00E7ais \u2554\u2550\u2557\n");
}

TEST(GlyphFontRender, PrintedHighCodesFollowTheCodePage) {
    TempDir dir;
    // Every byte the pagination passes through as text: not tab, line feed, form feed,
    // carriage return or 26, which end or shape lines.
    std::string text;
    for (int code = 1; code < 256; ++code) {
        if (code != 9 && code != 10 && code != 12 && code != 13 && code != 26) {
            text += static_cast<char>(code);
        }
        if (code % 32 == 31) {
            text += '\n';
        }
    }
    dir.write("text.txt", text);
    // Code 225: the Greek beta under 437, the Courier sharp s under 850 and 852.
    const struct {
        const char* value;
        const char* glyph225;
    } cases[] = {
        {"", "/c225{(b).83 .83 .1 0 symMove}def"},
        {"437", "/c225{(b).83 .83 .1 0 symMove}def"},
        {"850", "/c225{(\xFB)std}def"},
        {"852", "/c225{(\xFB)std}def"},
        {"860", "/c225{(b).83 .83 .1 0 symMove}def"},
        {"863", "/c225{(b).83 .83 .1 0 symMove}def"},
        {"865", "/c225{(b).83 .83 .1 0 symMove}def"},
        {"1252", "/c225{(b).83 .83 .1 0 symMove}def"},
    };
    for (const auto& c : cases) {
        std::string doc = printWithQuillet(dir, std::string("cp") + c.value + ".ps", {},
                                           {{"QUILLET_CODEPAGE", c.value}});
        ASSERT_FALSE(doc.empty());
        std::string content = testsupport::readFile(doc);
        EXPECT_NE(content.find(std::string(c.glyph225) + "\n"), std::string::npos) << c.value;
        EXPECT_EQ(testsupport::documentProblems(doc), "") << c.value;
    }
}

// Renders every page of a document at dpi without anti-aliasing, through the pgmraw device
// (the raster of pnggray, without needing a PNG decoder); empty when gs fails.
std::vector<GrayPage> renderPages(const std::string& docPath, int dpi) {
    std::vector<GrayPage> pages;
    if (docPath.empty()) {
        return pages;
    }
    TempDir dir;
    testsupport::ProgramSpec spec;
    spec.args = {"/usr/bin/env",
                 "gs",
                 "-q",
                 "-dSAFER",
                 "-dBATCH",
                 "-dNOPAUSE",
                 "-sDEVICE=pgmraw",
                 "-sPAPERSIZE=letter",
                 "-r" + std::to_string(dpi),
                 "-sOutputFile=" + dir.file("page-%03d.pgm"),
                 docPath};
    ProgramResult gs = testsupport::runProgram(spec);
    EXPECT_EQ(gs.status, 0) << gs.err;
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%03d.pgm", n);
        std::string data = testsupport::readFile(dir.file(name));
        // "P5", white space, then width, height and maximum, each possibly after comment
        // lines ("# ..."), then one white-space byte and the pixels.
        std::vector<int> header;
        size_t pos = 2;
        while (data.compare(0, 2, "P5") == 0 && header.size() < 3 && pos < data.size()) {
            if (data[pos] == '#') {
                pos = data.find('\n', pos);
            } else if (data[pos] >= '0' && data[pos] <= '9') {
                size_t used = 0;
                header.push_back(std::stoi(data.substr(pos, 12), &used));
                pos += used;
                continue;
            }
            ++pos;
        }
        if (header.size() < 3) {
            break;
        }
        GrayPage page;
        page.width = header[0];
        page.height = header[1];
        page.pixels.assign(data.begin() + static_cast<long>(pos) + 1, data.end());
        if (page.pixels.size() !=
            static_cast<size_t>(page.width) * static_cast<size_t>(page.height)) {
            ADD_FAILURE() << "short image " << name;
            break;
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

TEST(GlyphFontRender, AsciiDrawsLikeCourierPixelForPixel) {
    TempDir dir;
    std::string text;
    for (int code = 32; code < 127; ++code) {
        text += static_cast<char>(code);
        if (code % 32 == 31) {
            text += '\n';
        }
    }
    text += "\nThe quick brown fox (jumps) over \\ the lazy dog; 0123456789.\n";
    dir.write("text.txt", text);
    std::vector<GrayPage> quillet = renderPages(printWithQuillet(dir, "q.ps", {}), 72);
    std::vector<GrayPage> courier = renderPages(printWithQuillet(dir, "c.ps", {"-FCourier"}), 72);
    ASSERT_EQ(quillet.size(), 1u);
    ASSERT_EQ(courier.size(), 1u);
    const GrayPage& q = quillet[0];
    const GrayPage& c = courier[0];
    ASSERT_EQ(q.width, c.width);
    ASSERT_EQ(q.height, c.height);

    long differing = 0;
    long inked = 0;
    for (size_t i = 0; i < q.pixels.size(); ++i) {
        differing += q.pixels[i] != c.pixels[i];
        inked += c.pixels[i] < 128;
    }
    EXPECT_GT(inked, 1000) << "the text was not drawn";
    EXPECT_EQ(differing, 0);
}

bool dark(const GrayPage& page, int x, int y) {
    return page.at(x, y) < 128;
}

// Dark runs met walking `steps` pixels from (x, y) in direction (dx, dy).
int darkRuns(const GrayPage& page, int x, int y, int dx, int dy, int steps) {
    int runs = 0;
    bool previous = false;
    for (int i = 0; i < steps; ++i, x += dx, y += dy) {
        bool now = dark(page, x, y);
        runs += now && !previous;
        previous = now;
    }
    return runs;
}

TEST(GlyphFontRender, LineDrawingJoinsAcrossLinesAt600Dpi) {
    TempDir dir;
    // Six lines, each: vertical strokes (│ ┼ ├ ┤ ║), then a horizontal run (─ ─ ┼ ─ ═ ═).
    const std::string line = "\xB3\xC5\xC3\xB4\xBA\xC4\xC4\xC5\xC4\xCD\xCD\n";
    std::string text;
    for (int i = 0; i < 6; ++i) {
        text += line;
    }
    dir.write("text.txt", text);
    const int dpi = 600;
    std::vector<GrayPage> pages = renderPages(printWithQuillet(dir, "box.ps", {}), dpi);
    ASSERT_EQ(pages.size(), 1u);
    const GrayPage& page = pages[0];

    // The ink's box locates the text: its left edge is the first stroke (bitmap column 3 of
    // the first cell), its top the top bitmap row of the first line (0.833 above the baseline).
    int left = page.width, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (dark(page, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(bottom, 0) << "nothing was drawn";
    const double pxPerPt = dpi / 72.0;
    const double cellPt = 6.0; // 0.6 of the 10 pt font
    auto px = [&](double pt) { return static_cast<int>(pt * pxPerPt + 0.5); };
    const double originPt = left / pxPerPt - 3.0 / 8.0 * cellPt;
    // Lines are 11 pt apart: six lines of 10.97 pt glyphs span 5 * 11 + 10.97 pt.
    EXPECT_NEAR(bottom - top, px(5 * 11 + 10.97), 3);

    // Bitmap columns (eighths of a cell from the line start): the middle of the single
    // stroke of the first four cells, and of both strokes of the fifth (║).
    for (double column : {4.0, 12.0, 20.0, 28.0, 35.0, 38.0}) {
        int x = px(originPt + column / 8.0 * cellPt);
        EXPECT_EQ(darkRuns(page, x, top - 5, 0, 1, bottom - top + 10), 1) << "column " << column;
    }
    // The horizontal run of cells 5 to 10 of the first line, at the height of its stroke
    // (bitmap row 5, 6.03 pt below the top row): one dark run from inside the first cell to
    // inside the last.
    int y = top + px(6.03);
    int from = px(originPt + 5 * cellPt + 0.5);
    int to = px(originPt + 11 * cellPt - 0.5);
    EXPECT_EQ(darkRuns(page, from, y, 1, 0, to - from), 1);
    EXPECT_TRUE(dark(page, from, y));
    EXPECT_TRUE(dark(page, to - 1, y));
}

} // namespace
