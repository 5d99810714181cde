// Backspace overstrike (a manual page saved with its formatting) against the built program:
// the text copies out of a PDF once, bold and underlined words look so when rendered, and
// wrapping and cutting count the columns that result.
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::runQuillet;
using testsupport::TempDir;

// The word as nroff marks it bold ("X\bX") or underlined ("_\bX").
std::string bold(const std::string& word) {
    std::string out;
    for (char c : word) {
        out += std::string(1, c) + "\b" + c;
    }
    return out;
}
std::string underlined(const std::string& word) {
    std::string out;
    for (char c : word) {
        out += std::string("_\b") + c;
    }
    return out;
}

// The first word on the page with this text, from its line `line` (1-based, by its order).
const testsupport::TextWord* wordOn(const std::vector<testsupport::TextWord>& words,
                                    const std::string& text, int nth) {
    for (const auto& w : words) {
        if (w.text == text && --nth == 0) {
            return &w;
        }
    }
    return nullptr;
}

// Dark pixels of the page in a box given in points from the top left.
int darkIn(const testsupport::GrayPage& page, double dpi, double x0, double y0, double x1,
           double y1) {
    int dark = 0;
    const double k = dpi / 72;
    for (int y = int(y0 * k); y < int(y1 * k) && y < page.height; ++y) {
        for (int x = int(x0 * k); x < int(x1 * k) && x < page.width; ++x) {
            dark += page.at(x, y) < 128 ? 1 : 0;
        }
    }
    return dark;
}

TEST(Overstrike, AManualPageCopiesOutOnceAndShowsBoldAndUnderline) {
    TempDir dir;
    // In UTF-8 (the copyright sign) and in plain ASCII: decoded text and bytes as they are.
    // Through both writers: the PostScript document, and the PDF written by quillet itself.
    struct Run {
        std::string tail;
        const char* output;
    };
    for (const Run& run : std::vector<Run>{{"Copyright \xC2\xA9 2022\n", "out.ps"},
                                           {"end\n", "out.ps"},
                                           {"Copyright \xC2\xA9 2022\n", "out.pdf"}}) {
        const std::string& tail = run.tail;
        SCOPED_TRACE(tail + run.output);
        dir.write("ls.txt", bold("NAME") + "\nls - list directory\nplain\n" + bold("plain") +
                                "\nunder\n" + underlined("under") + "\nls [" +
                                underlined("OPTION") + "]... " + bold("-a") + ", " + bold("--all") +
                                "\n" + tail);
        ProgramResult r = runQuillet({std::string("-o") + run.output, "ls.txt"}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string doc = dir.file(run.output);
        if (std::string(run.output) == "out.ps") {
            EXPECT_EQ(testsupport::documentProblems(doc), "");
        }
        // Every character once.
        EXPECT_EQ(testsupport::pdfText(doc),
                  "NAME\nls - list directory\nplain\nplain\nunder\nunder\n"
                  "ls [OPTION]... -a, --all\n" +
                      tail);

        // The plain words' boxes; the marked ones are on the next lines, a line height
        // (11 points) further down.
        const std::vector<testsupport::TextWord> words = testsupport::textWords(doc);
        const auto* plainWord = wordOn(words, "plain", 1);
        const auto* underWord = wordOn(words, "under", 1);
        ASSERT_TRUE(plainWord && underWord);
        constexpr double kDpi = 300, kLine = 11;
        const std::vector<testsupport::GrayPage> pages = testsupport::renderGray(doc, int(kDpi));
        ASSERT_EQ(pages.size(), 1u);
        const auto& page = pages[0];
        const auto ink = [&](const testsupport::TextWord* w, double down, double top,
                             double bottom) {
            return darkIn(page, kDpi, w->xMin - 1, w->yMin + down + top, w->xMax + 2,
                          w->yMin + down + bottom);
        };
        const double height = plainWord->yMax - plainWord->yMin;
        // Struck twice a little apart: more ink than the plain word, not twice as much.
        const int plainInk = ink(plainWord, 0, 0, height);
        const int boldInk = ink(plainWord, kLine, 0, height);
        EXPECT_GT(boldInk, plainInk * 12 / 10) << plainInk << " " << boldInk;
        EXPECT_LT(boldInk, plainInk * 2) << plainInk << " " << boldInk;
        // A rule under the underlined word: as much more ink as a rule of 0.06 of the font
        // size across the word gives (at least half of it, for the edges' rounding).
        const double k = kDpi / 72;
        const int ruleInk = int((underWord->xMax - underWord->xMin) * k * 0.6 * k);
        const int underInk = ink(underWord, 0, 0, height + 3);
        const int underlinedInk = ink(underWord, kLine, 0, height + 3);
        EXPECT_GT(underlinedInk, underInk + ruleInk / 2) << underInk << " " << underlinedInk;
        EXPECT_LT(underlinedInk, underInk + ruleInk * 2) << underInk << " " << underlinedInk;
    }
}

TEST(Overstrike, WrappingAndCuttingCountTheColumnsThatResult) {
    TempDir dir;
    // 60 bold columns (180 bytes) fit the 80 cells; 100 do not.
    dir.write("fits.txt", bold(std::string(60, 'x')) + "\n");
    dir.write("long.txt", bold(std::string(100, 'y')) + "\n");
    ProgramResult r = runQuillet({"-oout.ps", "fits.txt", "long.txt"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "long.txt: 1 line was cut at the right margin (-W wraps it)\n");
    r = runQuillet({"-W", "-oout.ps", "long.txt"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(testsupport::pdfText(dir.file("out.ps")),
              std::string(80, 'y') + "\n" + std::string(20, 'y') + "\n");
    // Line numbers before wrapped bold text: the pieces after the first start in column 6.
    r = runQuillet({"-W", "-n", "-oout.ps", "long.txt"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(testsupport::pdfText(dir.file("out.ps")),
              "0001 " + std::string(75, 'y') + "\n" + std::string(25, 'y') + "\n");
}

// Text that is not struck over prints its backspaces as before: a file that looks binary,
// and a line too long to be held whole (its parts stream through).
TEST(Overstrike, TextNotStruckOverPrintsAsBefore) {
    TempDir dir;
    dir.write("bin.dat", std::string("A\0B\bB\n", 6));
    dir.write("u.txt", "caf\xC3\xA9\n");
    dir.write("long.txt", std::string(70000, 'x') + "a\bb caf\xC3\xA9\n");
    struct Row {
        std::vector<std::string> files;
        std::string shown; // in the document
    };
    const std::vector<Row> rows = {
        // Bytes as they are: the backspace is the code page's character 8.
        {{"bin.dat"}, std::string("(A\0B\bB)out", 10)},
        // Beside Unicode text, read through the code page's decoding: a control character
        // that prints nothing, byte 0.
        {{"u.txt", "bin.dat"}, std::string("(A\0B\0B)out", 10)},
        {{"long.txt"}, std::string("xa\0b caf", 8)},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = row.files;
        args.insert(args.begin(), "-oout.ps");
        ProgramResult r = runQuillet(args, dir.path());
        EXPECT_EQ(r.status, 0) << row.files.back();
        const std::string doc = testsupport::readFile(dir.file("out.ps"));
        EXPECT_NE(doc.find(row.shown), std::string::npos) << row.files.back();
    }
}

} // namespace
