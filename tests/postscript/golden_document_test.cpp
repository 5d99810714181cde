// Whole documents written by the built program for fixture files, compared with the golden
// documents in tests/data/postscript/golden and interpreted by Ghostscript.
//
// The glyph font is not stored in the golden files: it is replaced by one line naming the
// code page, and the test checks that the document carries exactly writeGlyphFont's text for
// that code page. The creation date is normalised. Fixture dates are pinned in the test.
//
// After a deliberate change of the document, rewrite the golden files with
//   QUILLET_UPDATE_GOLDEN=1 ctest -R 'GoldenDocument|GlyphFont'

#include "document_fixture.h"
#include "postscript/glyph_font.h"
#include "support/out_stream.h"
#include "testsupport/ghostscript.h"
#include "testsupport/golden.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

namespace {

using doctest::pinFileTime;
using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::runQuillet;
using testsupport::TempDir;

const std::string kData = std::string(QUILLET_TEST_DATA) + "/postscript/";

struct GoldenCase {
    const char* name;
    std::vector<std::string> args; // the input files are among them
    int codePage = 437;            // QUILLET_CODEPAGE (437: unset)
};

const GoldenCase kCases[] = {
    {"worked-example", {"hello.txt"}},
    {"headers", {"-h", "hello.txt"}},
    {"line-numbers", {"-n", "sample.txt"}},
    {"headers-and-numbers", {"-b", "sample.txt"}},
    {"landscape", {"-r", "sample.txt"}},
    {"two-up", {"-2", "sample.txt"}},
    {"two-up-landscape", {"-2", "-r", "-h", "sample.txt"}},
    {"two-up-two-files", {"-2", "hello.txt", "sample.txt"}},
    {"gray-bars", {"-G3", "sample.txt"}},
    {"breaks-normal", {"-Pn", "sample.txt"}},
    {"breaks-ignore", {"-Pi", "sample.txt"}},
    {"breaks-formfeed", {"-Pf", "sample.txt"}},
    {"page-range", {"-a2", "-z3", "-h", "sample.txt"}},
    {"wrap", {"-W", "-n", "-G2", "sample.txt"}},
    {"legal", {"-pg", "sample.txt"}},
    {"a4-tray-one", {"-pa", "-i1", "hello.txt"}},
    {"courier-sizes-margins",
     {"-FCourier", "-s12", "-H13.5", "-L1", "-R0.5", "-T0.1", "sample.txt"}},
    {"codepage-437", {"high.txt"}, 437},
    {"codepage-850", {"high.txt"}, 850},
    {"codepage-852", {"high.txt"}, 852},
    {"codepage-860", {"high.txt"}, 860},
    {"codepage-863", {"high.txt"}, 863},
    {"codepage-865", {"high.txt"}, 865},
};

// Copies a fixture into dir with the fixtures' modification time.
void copyFixture(const TempDir& dir, const std::string& name) {
    pinFileTime(dir.write(name, readFile(kData + name)));
}

std::string glyphFontText(int codePage) {
    StringOutStream out;
    writeGlyphFont(out, codePage);
    return out.str();
}

// The document in its golden form; fails the test when the glyph font is not the expected
// one.
std::string goldenForm(const std::string& doc, int codePage, bool quilletFont) {
    std::string s = std::regex_replace(doc, std::regex("%%CreationDate: [^\n]*\n"),
                                       "%%CreationDate: (normalised)\n");
    if (!quilletFont) {
        return s;
    }
    size_t start = s.find("%%EndComments\n");
    size_t end = s.find("/fontSize ");
    if (start == std::string::npos || end == std::string::npos) {
        ADD_FAILURE() << "no glyph font section";
        return s;
    }
    start += 14;
    EXPECT_TRUE(s.compare(start, end - start, glyphFontText(codePage)) == 0)
        << "the glyph font of code page " << codePage << " is not the one in the document";
    return s.substr(0, start) + "%<glyph font, code page " + std::to_string(codePage) + ">\n" +
           s.substr(end);
}

TEST(GoldenDocument, OptionCombinations) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* fixture : {"hello.txt", "sample.txt", "high.txt"}) {
            copyFixture(dir, fixture);
        }
        std::vector<std::string> args = c.args;
        args.push_back("-oout.ps");
        std::vector<std::pair<std::string, std::string>> env = {{"TZ", "UTC"}};
        if (c.codePage != 437) {
            env.emplace_back("QUILLET_CODEPAGE", std::to_string(c.codePage));
        }
        ProgramResult r = runQuillet(args, dir.path(), env);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string docPath = dir.file("out.ps");
        std::string doc = readFile(docPath);
        bool quilletFont = doc.find("%%DocumentFonts: Quillet\n") != std::string::npos;
        std::string got = goldenForm(doc, c.codePage, quilletFont);
        testsupport::expectGolden(got, kData + "golden/" + c.name + ".ps");
        EXPECT_EQ(testsupport::documentProblems(docPath), "");
    }
}

TEST(GoldenDocument, PaperSizeBlockCallsTheTrayProcedures) {
    TempDir dir;
    copyFixture(dir, "hello.txt");
    // statusdict procedures that report how they were called.
    std::string trace =
        dir.write("trace.ps", "statusdict begin\n"
                              "/setpapertray{(TRAY ) print =only ( setpapertray\\n) "
                              "print flush}def\n"
                              "/lettertray{(TRAY lettertray\\n) print flush}def\n"
                              "/legaltray{(TRAY legaltray\\n) print flush}def\n"
                              "/a4tray{(TRAY a4tray\\n) print flush}def\n"
                              "end\n");
    struct Case {
        std::vector<std::string> args;
        const char* call;
    } cases[] = {
        {{}, "TRAY lettertray\n"},
        {{"-pg"}, "TRAY legaltray\n"},
        {{"-pa"}, "TRAY a4tray\n"},
        {{"-pa", "-i2"}, "TRAY 2 setpapertray\n"},
        {{"-pg", "-i1"}, "TRAY 1 setpapertray\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-oout.ps", "hello.txt"});
        ASSERT_EQ(runQuillet(args, dir.path()).status, 0);
        testsupport::GsResult gs = testsupport::interpretDocument(dir.file("out.ps"), {trace});
        EXPECT_EQ(gs.status, 0) << gs.err;
        std::string out = gs.out;
        size_t at = out.find("TRAY ");
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_EQ(out.substr(at, out.find('\n', at) + 1 - at), c.call);
        EXPECT_EQ(out.find("TRAY ", at + 1), std::string::npos) << "called once: " << out;
    }
}

TEST(GoldenDocument, TextLandsInsideTheMarginsInOrder) {
    TempDir dir;
    copyFixture(dir, "sample.txt");
    ASSERT_EQ(runQuillet({"-FCourier", "-h", "-oout.ps", "sample.txt"}, dir.path(), {{"TZ", "UTC"}})
                  .status,
              0);
    auto words = testsupport::textWords(dir.file("out.ps"));
    ASSERT_FALSE(words.empty());
    // Header: file name centred, date left, time right; body from the left margin (54 pt).
    bool sawHeaderDate = false, sawHeaderTime = false, sawName = false;
    double lastLineY = 0;
    int lastPage = 0;
    for (const auto& w : words) {
        EXPECT_GE(w.xMin, 53.5) << w.text;
        if (w.text == "3/7/95") {
            sawHeaderDate = true;
            EXPECT_NEAR(w.xMin, 54, 0.5);
        }
        if (w.text == "9:05") {
            sawHeaderTime = true;
            EXPECT_NEAR(w.xMax, 558, 0.5);
        }
        if (w.text == "sample.txt") {
            sawName = true;
            EXPECT_NEAR((w.xMin + w.xMax) / 2, 306, 0.5);
        }
        if (w.text == "Line") {
            if (w.page == lastPage) {
                EXPECT_GT(w.yMin, lastLineY) << "lines go down the page";
            }
            lastPage = w.page;
            lastLineY = w.yMin;
            EXPECT_NEAR(w.xMin, 54, 0.5);
        }
    }
    EXPECT_TRUE(sawHeaderDate);
    EXPECT_TRUE(sawHeaderTime);
    EXPECT_TRUE(sawName);
}

// As Ghostscript draws them: wrapped pieces end inside the right margin (558 pt) and lose no
// character; a header whose name is too long keeps name, date and time apart.
TEST(GoldenDocument, WrappedPiecesAndLongHeaderNamesStayInTheirPlaces) {
    TempDir dir;
    std::string alphabet;
    for (int i = 0; i < 10; ++i) {
        alphabet += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    }
    dir.write("abc.txt", alphabet + "\n");
    ASSERT_EQ(runQuillet({"-W", "-s12", "-FCourier", "-oout.ps", "abc.txt"}, dir.path()).status, 0);
    std::string shown;
    for (const auto& w : testsupport::textWords(dir.file("out.ps"))) {
        EXPECT_LE(w.xMax, 558.5) << w.text;
        shown += w.text;
    }
    EXPECT_EQ(shown, alphabet);

    const std::string name =
        "a-long-directory-name/another-long-directory-name/and-a-third-level/n.txt";
    pinFileTime(dir.write(name, "text\n"));
    ASSERT_EQ(runQuillet({"-h", "-FCourier", "-oout.ps", name}, dir.path(), {{"TZ", "UTC"}}).status,
              0);
    auto words = testsupport::textWords(dir.file("out.ps"));
    const testsupport::TextWord* date = nullptr;
    const testsupport::TextWord* time = nullptr;
    const testsupport::TextWord* header = nullptr;
    for (const auto& w : words) {
        if (w.text == "3/7/95") {
            date = &w;
        } else if (w.text == "9:05") {
            time = &w;
        } else if (w.text.rfind("...", 0) == 0) {
            header = &w;
        }
    }
    ASSERT_TRUE(date != nullptr && time != nullptr && header != nullptr);
    EXPECT_EQ(header->text, "..." + name.substr(name.size() - 67));
    EXPECT_LT(date->xMax, header->xMin);
    EXPECT_LT(header->xMax, time->xMin);
}

} // namespace
