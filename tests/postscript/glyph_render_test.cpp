// The glyph font in Ghostscript: every code of every code page interprets cleanly, ASCII
// draws exactly like Courier, and line-drawing characters join from one text line to the
// next at printer resolution.

#include "postscript/glyph_font.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::TempDir;

ProgramResult runGhostscript(std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/env", "gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                               "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1"});
    testsupport::ProgramSpec spec;
    spec.args = args;
    return testsupport::runProgram(spec);
}

// A PostScript string literal holding the bytes as they are, with delimiters escaped.
std::string psString(const std::string& bytes) {
    std::string out = "(";
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + ")";
}

// A one-page document showing each line with the given font at 10 pt, 11 pt apart, the
// first baseline at (72, top). fontName "Quillet" puts the glyph font in front.
std::string document(const std::string& fontName, int codePage,
                     const std::vector<std::string>& lines, int top) {
    std::string doc = "%!PS\n";
    if (fontName == "Quillet") {
        StringOutStream font;
        writeGlyphFont(font, codePage);
        doc += font.str();
    }
    doc += "/" + fontName + " findfont 10 scalefont setfont\n";
    int y = top;
    for (const std::string& line : lines) {
        doc += "72 " + std::to_string(y) + " moveto " + psString(line) + " show\n";
        y -= 11;
    }
    return doc + "showpage\n";
}

// A grey image as Ghostscript's pgmraw device writes it; empty when it could not be read.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::string pixels; // row-major, top row first, 0 black to 255 white

    bool dark(int x, int y) const {
        return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]) < 128;
    }
};

GreyImage parsePgm(const std::string& data) {
    GreyImage image;
    size_t pos = 0;
    std::vector<int> header;
    if (data.compare(0, 2, "P5") != 0) {
        return image;
    }
    pos = 2;
    while (header.size() < 3 && pos < data.size()) {
        char c = data[pos];
        if (c == '#') {
            pos = data.find('\n', pos);
        } else if (c >= '0' && c <= '9') {
            size_t used = 0;
            header.push_back(std::stoi(data.substr(pos, 12), &used));
            pos += used;
            continue;
        }
        ++pos;
    }
    if (header.size() < 3) {
        return image;
    }
    ++pos; // the single white-space byte before the pixels
    image.width = header[0];
    image.height = header[1];
    image.pixels = data.substr(pos);
    if (image.pixels.size() !=
        static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        return GreyImage{};
    }
    return image;
}

// Renders a document on a small page (widthPt x heightPt) at the resolution.
GreyImage render(const TempDir& dir, const std::string& name, const std::string& doc, int dpi,
                 int widthPt, int heightPt) {
    std::string psPath = dir.write(name + ".ps", doc);
    std::string pgmPath = dir.file(name + ".pgm");
    ProgramResult gs = runGhostscript(
        {"-sDEVICE=pgmraw", "-r" + std::to_string(dpi), "-dFIXEDMEDIA",
         "-dDEVICEWIDTHPOINTS=" + std::to_string(widthPt),
         "-dDEVICEHEIGHTPOINTS=" + std::to_string(heightPt), "-sOutputFile=" + pgmPath, psPath});
    EXPECT_EQ(gs.status, 0) << gs.out << gs.err;
    return parsePgm(testsupport::readFile(pgmPath));
}

TEST(GlyphFontRender, EveryCodeOfEveryCodePageInterprets) {
    TempDir dir;
    // The operand stack and the dictionary stack after a document: both must be as they
    // were before it.
    const std::string check = dir.write("check.ps", "count = countdictstack =\n");
    std::string empty = dir.write("empty.ps", "%!PS\n");
    ProgramResult baseline =
        runGhostscript({"-sDEVICE=nullpage", "-sPAPERSIZE=letter", empty, check});
    ASSERT_EQ(baseline.status, 0) << baseline.err;
    ASSERT_EQ(baseline.out.substr(0, 2), "0\n");

    std::vector<std::string> lines;
    for (int row = 0; row < 16; ++row) {
        std::string line;
        for (int code = row * 16; code < row * 16 + 16; ++code) {
            line += static_cast<char>(code);
        }
        lines.push_back(line);
    }
    for (int codePage : {437, 850, 852, 860, 863, 865}) {
        std::string doc = dir.write("cp" + std::to_string(codePage) + ".ps",
                                    document("Quillet", codePage, lines, 700));
        ProgramResult gs = runGhostscript({"-sDEVICE=nullpage", "-sPAPERSIZE=letter", doc, check});
        EXPECT_EQ(gs.status, 0) << codePage << gs.out << gs.err;
        EXPECT_EQ(gs.err.find("Error"), std::string::npos) << codePage << gs.err;
        EXPECT_EQ(gs.out, baseline.out) << codePage;
    }
}

TEST(GlyphFontRender, AsciiDrawsLikeCourierPixelForPixel) {
    TempDir dir;
    std::vector<std::string> lines;
    std::string all;
    for (int code = 32; code < 127; ++code) {
        all += static_cast<char>(code);
    }
    for (size_t at = 0; at < all.size(); at += 32) {
        lines.push_back(all.substr(at, 32));
    }
    lines.push_back("The quick brown fox (jumps) over \\ the lazy dog; 0123456789.");
    GreyImage quillet = render(dir, "quillet", document("Quillet", 437, lines, 700), 72, 612, 792);
    GreyImage courier = render(dir, "courier", document("Courier", 437, lines, 700), 72, 612, 792);
    ASSERT_GT(quillet.width, 0);
    ASSERT_EQ(quillet.width, courier.width);
    ASSERT_EQ(quillet.height, courier.height);

    long differing = 0;
    long inked = 0;
    for (int y = 0; y < quillet.height; ++y) {
        for (int x = 0; x < quillet.width; ++x) {
            differing += quillet.dark(x, y) != courier.dark(x, y);
            inked += courier.dark(x, y);
        }
    }
    EXPECT_GT(inked, 1000) << "the text was not drawn";
    EXPECT_EQ(differing, 0);
}

// Dark runs met walking `steps` pixels from (x, y) in direction (dx, dy).
int darkRuns(const GreyImage& image, int x, int y, int dx, int dy, int steps) {
    int runs = 0;
    bool previous = false;
    for (int i = 0; i < steps; ++i, x += dx, y += dy) {
        bool dark = image.dark(x, y);
        runs += dark && !previous;
        previous = dark;
    }
    return runs;
}

TEST(GlyphFontRender, LineDrawingJoinsAcrossLinesAt600Dpi) {
    TempDir dir;
    // Each line: vertical strokes (│ ┼ ├ ┤ ║) and a horizontal run (─ ┼ ═), code page 437.
    const std::string line = "\xB3\xC5\xC3\xB4\xBA\xC4\xC4\xC5\xC4\xCD\xCD";
    std::vector<std::string> lines(6, line);
    GreyImage image = render(dir, "box", document("Quillet", 437, lines, 150), 600, 200, 200);
    ASSERT_GT(image.width, 0);

    const double pxPerPt = 600.0 / 72.0;
    const double cellPt = 6.0; // 0.6 of the 10 pt font
    auto px = [&](double pt) { return static_cast<int>(pt * pxPerPt); };
    // From above the first line (baseline 150 pt) to below the sixth (baseline 95 pt).
    int top = image.height - px(150 + 12);
    int bottom = image.height - px(150 - 11 * 6);
    // Bitmap columns (eighths of a cell from the line start): the middle of the single
    // stroke of the first four cells, and of both strokes of the fifth (║).
    for (double column : {4.0, 12.0, 20.0, 28.0, 35.0, 38.0}) {
        int x = px(72 + column / 8.0 * cellPt);
        EXPECT_EQ(darkRuns(image, x, top, 0, 1, bottom - top), 1) << "column " << column;
    }
    // The horizontal run of cells 5 to 10 of the first line, at the height of its stroke
    // (bitmap row 5): one dark run without a gap, from a pixel inside the first cell to one
    // inside the last.
    int y = image.height - px(150 + 2.3);
    int left = px(72 + 5 * cellPt + 0.5);
    int right = px(72 + 11 * cellPt - 0.5);
    EXPECT_EQ(darkRuns(image, left, y, 1, 0, right - left), 1);
    EXPECT_TRUE(image.dark(left, y));
    EXPECT_TRUE(image.dark(right - 1, y));
}

} // namespace
