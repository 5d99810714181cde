// The glyph catalogue in Ghostscript: characters of every covered block draw a glyph of their
// own, with Ghostscript's Courier and with a Courier that has only a printer's standard glyph
// names (the catalogue's recipes then draw them), and what neither can draw is the substitute.

#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::GrayPage;
using testsupport::ProgramResult;
using testsupport::TempDir;

// A character to draw, and whether a printer with only the standard fonts draws it.
struct Sample {
    const char* block;
    const char* text; // one character, UTF-8
    bool onPrinter;
};

const Sample kSamples[] = {
    {"Latin-1", "\u00a9", true},
    {"Latin-1", "\u00df", true},
    {"Latin-1", "\u00e3", true},
    {"Latin-1", "\u00de", true},
    {"Latin-1", "\u00f0", true},
    {"Latin-1", "\u00fd", true},
    {"Latin-1", "\u00f8", true},
    {"Latin Extended-A", "\u0142", true},
    {"Latin Extended-A", "\u0105", true},
    {"Latin Extended-A", "\u017c", true},
    {"Latin Extended-A", "\u0159", true},
    {"Latin Extended-A", "\u016f", true},
    {"Latin Extended-A", "\u0151", true},
    {"Latin Extended-A", "\u0131", true},
    {"Latin Extended-A", "\u015f", true},
    {"Latin Extended-A", "\u0163", true},
    {"Latin Extended-A", "\u011f", true},
    {"Latin Extended-A", "\u0130", true},
    {"Latin Extended-A", "\u0101", true},
    {"Latin Extended-A", "\u0122", true},
    {"Latin Extended-A", "\u011c", true},
    {"Latin Extended-A", "\u0125", true},
    {"Latin Extended-A", "\u0126", true},
    {"Latin Extended-A", "\u0167", true},
    {"Latin Extended-A", "\u0133", true},
    {"Latin Extended-A", "\u013f", true},
    {"Latin Extended-A", "\u0149", true},
    {"Latin Extended-A", "\u0138", true},
    {"Latin Extended-B", "\u0219", true},
    {"Latin Extended-B", "\u021b", true},
    {"Latin Extended-B", "\u0218", true},
    {"Latin Extended-B", "\u0192", true},
    {"Latin Extended-B", "\u01ce", true},
    {"Latin Extended-B", "\u0259", true},
    {"Latin Extended-B", "\u018f", true},
    {"Greek", "\u03a9", true},
    {"Greek", "\u03bb", true},
    {"Greek", "\u03c2", true},
    {"Greek", "\u03ac", true},
    {"Greek", "\u0390", true},
    {"Greek", "\u03ab", true},
    {"Greek", "\u03bc", true},
    {"Cyrillic", "\u0416", false},
    {"Cyrillic", "\u044f", false},
    {"Cyrillic", "\u0490", false},
    {"Cyrillic", "\u0457", false},
    {"Punctuation", "\u2010", true},
    {"Punctuation", "\u2012", true},
    {"Punctuation", "\u2015", true},
    {"Punctuation", "\u201b", true},
    {"Punctuation", "\u201f", true},
    {"Punctuation", "\u2032", true},
    {"Punctuation", "\u2033", true},
    {"Punctuation", "\u2044", true},
    {"Punctuation", "\u201c", true},
    {"Punctuation", "\u20ac", true},
    {"Punctuation", "\u2122", true},
    {"Arrows", "\u21d2", true},
    {"Arrows", "\u21d4", true},
    {"Arrows", "\u2190", true},
    {"Mathematics", "\u2248", true},
    {"Mathematics", "\u2261", true},
    {"Mathematics", "\u221e", true},
    {"Mathematics", "\u221a", true},
    {"Mathematics", "\u2211", true},
    {"Mathematics", "\u222b", true},
    {"Mathematics", "\u2202", true},
    {"Mathematics", "\u2208", true},
    {"Mathematics", "\u2229", true},
    {"Mathematics", "\u222a", true},
    {"Mathematics", "\u27e8", true},
    {"Mathematics", "\u27e9", true},
};

// What nothing draws: CJK, Arabic, Hebrew, Devanagari, an emoji.
const char* const kUndrawable[] = {"\u65e5", "\u0639", "\u05d0", "\u0915", "\U0001F600"};

// Characters per text line, each followed by a blank (cells 0, 2, 4, ...).
constexpr int kPerLine = 30;
// At 144 dpi a cell is 12 pixels wide and the lines 22 pixels apart, so every cell lies on the
// same pixel phase and equal glyphs give equal pixels.
constexpr int kDpi = 144;

double numberIn(const std::string& doc, const std::string& name) {
    std::smatch m;
    const std::regex re("/" + name + " ([-0-9.]+)\\s+def");
    EXPECT_TRUE(std::regex_search(doc, m, re)) << name;
    return m.empty() ? 0 : std::atof(m[1].str().c_str());
}

// The pixels of one character cell of the first page: 0.6 font sizes wide, from 0.25 below
// the base line to 0.8 above it (the glyph font's box, less what the line above reaches down to).
class Cells {
  public:
    Cells(const std::string& doc, const GrayPage& page) : page_(page) {
        xMin_ = numberIn(doc, "xMin");
        yTop_ = numberIn(doc, "yMax") - numberIn(doc, "fontSize");
        dy_ = numberIn(doc, "dy");
        size_ = numberIn(doc, "fontSize");
    }
    // Dark pixels of the cell of character i (line i / kPerLine, cell 2 * (i % kPerLine)).
    std::vector<bool> cell(int i) const {
        const double x0 = xMin_ + 2 * (i % kPerLine) * 0.6 * size_;
        const double base = yTop_ - (i / kPerLine) * dy_;
        const double pageHeight = page_.height * 72.0 / kDpi;
        const int left = static_cast<int>(x0 * kDpi / 72);
        const int right = static_cast<int>((x0 + 0.6 * size_) * kDpi / 72);
        const int top = static_cast<int>((pageHeight - base - 0.8 * size_) * kDpi / 72);
        const int bottom = static_cast<int>((pageHeight - base + 0.25 * size_) * kDpi / 72);
        std::vector<bool> dark;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                dark.push_back(page_.at(x, y) < 128);
            }
        }
        return dark;
    }

  private:
    const GrayPage& page_;
    double xMin_, yTop_, dy_, size_;
};

// Letters that look alike but are not the same: a cedilla is not a comma below.
const char* const kDistinct[][2] = {{"\u015f", "\u0219"}, {"\u0163", "\u021b"}};

// The index of a sample's character.
int sampleIndex(const char* text) {
    for (size_t i = 0; i < std::size(kSamples); ++i) {
        if (std::string(kSamples[i].text) == text) {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << text << " is not a sample";
    return 0;
}

int darkCount(const std::vector<bool>& cell) {
    int n = 0;
    for (bool d : cell) {
        n += d ? 1 : 0;
    }
    return n;
}

int differences(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

TEST(GlyphCatalogueRender, EveryCoveredBlockDrawsItsOwnGlyphsAndTheRestTheSubstitute) {
    // The samples, then the characters nothing draws, each alone in its cell.
    std::vector<std::string> characters;
    for (const Sample& s : kSamples) {
        characters.push_back(s.text);
    }
    for (const char* c : kUndrawable) {
        characters.push_back(c);
    }
    std::string text;
    for (size_t i = 0; i < characters.size(); ++i) {
        text += characters[i] + ((i + 1) % kPerLine == 0 ? "\n" : " ");
    }
    TempDir dir;
    dir.write("text.txt", text + "\n");
    ProgramResult run = testsupport::runQuillet({"-pl", "-oout.ps", "text.txt"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "text.txt: 5 characters cannot be printed in code page 437\n");
    const std::string doc = testsupport::readFile(dir.file("out.ps"));
    dir.write("printer.ps",
              testsupport::withCourierOf(doc, testsupport::courierGlyphNames("printer-Courier")));

    for (const bool printer : {false, true}) {
        SCOPED_TRACE(printer ? "a printer's standard Courier" : "Ghostscript's Courier");
        const std::string path = dir.file(printer ? "printer.ps" : "out.ps");
        EXPECT_EQ(testsupport::documentProblems(path), "");
        const std::vector<GrayPage> pages = testsupport::renderGray(path, kDpi);
        ASSERT_EQ(pages.size(), 1u);
        const Cells cells(doc, pages[0]);
        const int first = static_cast<int>(std::size(kSamples));
        const std::vector<bool> substitute = cells.cell(first);
        ASSERT_GT(darkCount(substitute), 20);
        for (int i = first + 1; i < static_cast<int>(characters.size()); ++i) {
            EXPECT_EQ(differences(cells.cell(i), substitute), 0) << characters[i];
        }
        for (int i = 0; i < first; ++i) {
            const Sample& s = kSamples[i];
            const std::vector<bool> glyph = cells.cell(i);
            SCOPED_TRACE(std::string(s.block) + " " + s.text);
            if (printer && !s.onPrinter) {
                EXPECT_EQ(differences(glyph, substitute), 0);
                continue;
            }
            EXPECT_GT(darkCount(glyph), 3) << "blank";
            EXPECT_GT(differences(glyph, substitute), 20) << "the substitute";
        }
        for (const auto& pair : kDistinct) {
            EXPECT_GT(
                differences(cells.cell(sampleIndex(pair[0])), cells.cell(sampleIndex(pair[1]))), 5)
                << pair[0] << " drawn as " << pair[1];
        }
    }
}

} // namespace
