// The document's header comments, prolog, setup and trailer, and the page geometry.

#include "document_fixture.h"
#include "postscript/ps_number.h"

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <regex>

namespace {

using doctest::plainOptions;
using doctest::printDocumentText;
using doctest::prologOf;

// Prints with an empty file list, so the text holds comments, prolog, setup and trailer but no
// page; the trailer then reads "%%Pages: 0". The options are taken by value and moved on, so a
// caller's own set stays as it was.
std::string documentFor(PrintOptions options) {
    return printDocumentText(std::move(options), {}).text;
}

// Rebuilds the date text expected after %%CreationDate, in local time. tm_mon counts from 0 and
// tm_year from 1900, hence the two corrections. Only the minute is padded: five past nine in the
// morning on 3 February 2024 gives "2/3/2024 9:05".
std::string localDate(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

TEST(Document, HeaderCommentsSetupAndTrailerForDefaultSettings) {
    PrintOptions options; // font Quillet, letter paper, tray options shown
    // The clock is read on both sides of the print because the minute can change while the
    // document is made; the date in it may match either reading.
    std::time_t before = std::time(nullptr);
    std::string doc = documentFor(options);
    std::time_t after = std::time(nullptr);

    const std::string head = "%!PS-Adobe-2.0\n%%Creator: Quillet v2.21\n%%CreationDate: ";
    ASSERT_EQ(doc.compare(0, head.size(), head), 0) << doc.substr(0, 200);
    // dateEnd is the index of the line break itself, so the comments expected from there on begin
    // with "\n".
    size_t dateEnd = doc.find('\n', head.size());
    std::string date = doc.substr(head.size(), dateEnd - head.size());
    EXPECT_TRUE(date == localDate(before) || date == localDate(after)) << date;
    const std::string comments = "\n%%Pages: (atend)\n%%DocumentFonts: Quillet\n"
                                 "%%BoundingBox: 0 0 612 792\n%%DocumentPaperSizes: Letter\n"
                                 "%%EndComments\n";
    EXPECT_EQ(doc.substr(dateEnd, comments.size()), comments);
    // The glyph font comes between the comments and the procedures.
    EXPECT_LT(doc.find("%%EndComments\n"), doc.find("/FontType 3 def"));
    EXPECT_LT(doc.find("/FontType 3 def"), doc.find("/fontSize 10 def"));

    // 12 is the length of "%%EndProlog\n", so setup points at the first byte after the prolog. The
    // comparison runs to the end of the document, so any extra text between setup and trailer, or
    // after the page count, fails it.
    size_t setup = doc.find("%%EndProlog\n") + 12;
    EXPECT_EQ(doc.substr(setup), "%%BeginSetup\n/Quillet findfont fontSize scalefont setfont\n"
                                 "%%BeginPaperSize: Letter\nstatusdict begin lettertray end\n"
                                 "%%EndPaperSize\n%%EndSetup\n%%Trailer\n%%Pages: 0\n");
}

TEST(Document, WorkedExampleProlog) {
    std::string doc = documentFor(PrintOptions{});
    // Compares the prolog byte for byte, line breaks included. The numbers follow from a 612 by
    // 792 page: 54 pt is 0.75 inch and 612 - 54 gives xMax 558; 32.4 pt is 0.45 inch and 792 -
    // 32.4 gives 759.6, which shows as 759.599976 in float precision.
    EXPECT_EQ(prologOf(doc),
              "/fontSize 10 def/dy 11 def/xMin 54 def/yMin 32.399998\n"
              "def/xMax 558 def/yMax 759.599976 def/yTop yMax fontSize sub def\n"
              "/clipArea{newpath xMin yMin moveto xMin yMax lineto xMax yMax lineto xMax\n"
              "yMin lineto closepath clip newpath}bind def/endPage{cleanSlate restore\n"
              "showpage}bind def/newPage{/cleanSlate save def}bind\n"
              "def/out{xMin y moveto show/y y dy sub def}bind def\n"
              "/dropFactor 3.5 def/grayBar{gsave xMin y dropFactor sub translate newpath 0 0 "
              "moveto xMax 0 lineto xMax 11 lineto 0 11 lineto closepath .8 setgray fill "
              "grestore}def/blank{/y y dy sub def}bind def\n%%EndProlog\n");
}

TEST(Document, OtherFontAndPaperWithTray) {
    PrintOptions options = plainOptions();
    options.fontName.assign("Helvetica");
    options.paperSize = 'a';
    options.paperTray = '2';
    std::string doc = documentFor(options);
    // The search text runs from the paper comments straight into "/fontSize ", so a font
    // definition written between them would make it fail.
    EXPECT_NE(doc.find("%%DocumentFonts: Helvetica\n%%BoundingBox: 0 0 595 842\n"
                       "%%DocumentPaperSizes: A4\n%%EndComments\n/fontSize "),
              std::string::npos)
        << "no glyph font for another font";
    // A numbered tray is selected with setpapertray, where the default settings call a procedure
    // named after the paper, such as lettertray.
    EXPECT_NE(doc.find("%%BeginSetup\n/Helvetica findfont fontSize scalefont setfont\n"
                       "%%BeginPaperSize: A4\nstatusdict begin 2 setpapertray end\n"
                       "%%EndPaperSize\n%%EndSetup\n"),
              std::string::npos);
}

// What the run tells the job: without the paper-size block the setup selects no paper, the
// glyph font follows the code page it is given, and no progress stream shows nothing.
TEST(Document, FollowsItsContext) {
    DocumentContext hidden;
    hidden.paperSizeBlock = false;
    EXPECT_NE(printDocumentText(PrintOptions{}, {}, false, hidden)
                  .text.find("%%BeginSetup\n/Quillet findfont fontSize scalefont setfont\n"
                             "%%EndSetup\n"),
              std::string::npos);

    DocumentContext cp850;
    cp850.codePage = 850;
    const std::string with437 = documentFor(PrintOptions{});
    const std::string with850 = printDocumentText(PrintOptions{}, {}, false, cp850).text;
    // Cuts out the stretch between the header comments and the first procedure, which is where the
    // glyph font stands. Comparing whole documents would prove nothing, since the creation date
    // before it can differ between two prints.
    const auto fontOf = [](const std::string& doc) {
        const size_t start = doc.find("%%EndComments"), end = doc.find("/fontSize ");
        return doc.substr(start, end - start);
    };
    EXPECT_NE(fontOf(with850), fontOf(with437));

    testsupport::TempDir dir;
    const std::string path = dir.write("a.txt", "one\n");
    PrintOptions options = plainOptions();
    StringOutStream out;
    // Drives the job by hand in the order a document needs: begin, files, finish. The same file is
    // then printed through the helper that captures console text, and the pages must match, so
    // leaving out the progress stream changes no page.
    PrintJob job(options, out); // no progress stream
    job.beginDocument();
    EXPECT_TRUE(job.printFile(path.c_str()));
    job.finishDocument();
    const doctest::PrintedDocument shown = printDocumentText(plainOptions(), {path});
    // Shows that the helper's run does report progress, so the comparison of pages below sets a
    // reporting job against a silent one.
    EXPECT_EQ(shown.console, path + " p. 1\n");
    EXPECT_EQ(doctest::pagesOf(out.str()), doctest::pagesOf(shown.text));
}

// A font name that is no PostScript name as it stands goes in as a string: delimiters
// escaped, control bytes as octal escapes so no line of the setup is broken.
TEST(Document, FontNameAsAString) {
    PrintOptions options = plainOptions();
    // Holds one character of each awkward kind. Parentheses and the backslash get a backslash in
    // front, tab (9) becomes \011 and 0x7f (127) becomes \177. In the setup, cvn turns the string
    // back into a name for findfont.
    options.fontName.assign("Times (Bold)\tRoman\\\x7f");
    EXPECT_NE(documentFor(options).find(
                  "%%BeginSetup\n(Times \\(Bold\\)\\011Roman\\\\\\177)cvn findfont fontSize "
                  "scalefont setfont\n"),
              std::string::npos);
}

TEST(Document, PaperTable) {
    struct Case {
        // The letter 'a' means different things in the two fields: as a size it is A4, as a tray
        // it picks the procedure named after the paper. A digit as tray gives "N setpapertray"
        // whatever the paper.
        char size, tray;
        const char* name;
        int width, height;
        const char* code;
    } cases[] = {
        {'l', 'a', "Letter", 612, 792, "lettertray"},
        {'g', 'a', "Legal", 612, 1008, "legaltray"},
        {'a', 'a', "A4", 595, 842, "a4tray"},
        {'a', '1', "A4", 595, 842, "1 setpapertray"},
        {'g', '2', "Legal", 612, 1008, "2 setpapertray"},
    };
    for (const auto& c : cases) {
        PaperSpec p = paperFor(c.size, c.tray);
        EXPECT_STREQ(p.name, c.name);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_STREQ(p.trayCode, c.code) << c.size << c.tray;
    }
}

// One change to the default options and the layout it must give. The bounds are texts, not floats,
// because they are compared as formatNumber writes them into the document.
struct GeometryCase {
    const char* name;
    std::function<void(PrintOptions&)> set;
    const char* xMin;
    const char* yMin;
    const char* xMax;
    const char* yMax;
    // The height between yMin and yMax divided by the line height, with the fraction dropped:
    // (759.6 - 32.4) / 11 = 66.1 gives 66. Headers take two lines off, giving 64. With a top
    // margin past the paper, (-72 - 32.4) / 11 = -9.5 gives -9, so the count can be negative.
    int32_t lines;
    std::vector<std::string> prologHas; // texts the prolog must contain
    // Texts that must be absent, such as rotatePage when the page is not turned.
    std::vector<std::string> prologLacks;
};

TEST(Geometry, SettingsGiveTheDocumentedNumbers) {
    const GeometryCase cases[] = {
        {"default",
         [](PrintOptions&) {},
         "54",
         "32.399998",
         "558",
         "759.599976",
         66,
         {},
         {"rotatePage", "shiftPage", "scale"}},
        {"headers",
         [](PrintOptions& o) { o.headers = 1; },
         "54",
         "32.399998",
         "558",
         "759.599976",
         64,
         {"def/yMax 759.599976 def/xCenter xMax xMin sub 2 div xMin\nadd def",
          "/width{dup stringwidth pop}bind def\n%%EndProlog"},
         {}},
        {"landscape",
         [](PrintOptions& o) { o.landscape = 1; },
         "32.399998",
         "54",
         "759.599976",
         "558",
         45,
         {"/newPage{/cleanSlate save def rotatePage}bind\ndef",
          "/rotatePage{0 0 moveto 612 0 translate 90 rotate}bind def\n"},
         {"shiftPage"}},
        {"two-up",
         [](PrintOptions& o) { o.twoUp = 1; },
         "64.799995",
         "108",
         "727.200012",
         "1116",
         91,
         {"/newPage{/cleanSlate save def .5 .5 scale rotatePage}bind\ndef",
          "/rotatePage{0 0 moveto 1224 0 translate 90 rotate}bind def\n"
          "/shiftPage{792 0 translate}bind def\n%%EndProlog"},
         {}},
        {"two-up landscape",
         [](PrintOptions& o) {
             // Two-up coordinates are doubled and then drawn at .5 scale, so xMin 108 lands at 54
             // pt. With landscape the sheet needs no rotation, and the second page is shifted up
             // by 792 instead of sideways.
             o.twoUp = 1;
             o.landscape = 1;
         },
         "108",
         "64.799995",
         "1116",
         "727.200012",
         60,
         {"/newPage{/cleanSlate save def .5 .5 scale}bind\ndef",
          "/shiftPage{0 792 translate}bind def\n"},
         {"rotatePage"}},
        {"A4",
         [](PrintOptions& o) { o.paperSize = 'a'; },
         "54",
         "32.399998",
         "541",
         "809.599976",
         70,
         {},
         {}},
        {"legal",
         [](PrintOptions& o) { o.paperSize = 'g'; },
         "54",
         "32.399998",
         "558",
         "975.599976",
         85,
         {},
         {}},
        {"font size 12",
         [](PrintOptions& o) { o.fontSize = 12; },
         "54",
         "32.399998",
         "558",
         "759.599976",
         55,
         {"/fontSize 12 def/dy 13 def", "/dropFactor 4.0625 def", "xMax 13 lineto 0 13 lineto"},
         {}},
        {"line height 13.5",
         [](PrintOptions& o) { o.lineHeight = 13.5f; },
         "54",
         "32.399998",
         "558",
         "759.599976",
         53,
         {"/dy 13.5 def", "/dropFactor 4.203125 def"},
         {}},
        {"left margin 0.1",
         [](PrintOptions& o) { o.leftMargin = 0.1f; },
         "18",
         "32.399998",
         "558",
         "759.599976",
         66,
         {},
         {}},
        {"landscape, margins 1 and 0.5",
         [](PrintOptions& o) {
             // Unequal side margins show where they go once the page is turned: the left one sets
             // yMin (72) and the right one yMax (612 - 36 = 576). The origin moves by 648, which
             // is 612 plus the 36 pt by which the left margin exceeds the right.
             o.landscape = 1;
             o.leftMargin = 1;
             o.rightMargin = 0.5f;
         },
         "32.399998",
         "72",
         "759.599976",
         "576",
         45,
         {"/rotatePage{0 0 moveto 648 0 translate 90 rotate}bind def\n"},
         {}},
        {"line numbers",
         [](PrintOptions& o) { o.lineNumbers = 1; },
         "54",
         "32.399998",
         "558",
         "759.599976",
         66,
         {"fill grestore}def%%EndProlog\n"},
         {"/blank"}},
        {"margins past the paper",
         [](PrintOptions& o) { o.topMargin = 12; },
         "54",
         "32.399998",
         "558",
         "-72",
         -9,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each case, so one case's setting cannot leak into the next.
        PrintOptions options;
        c.set(options);
        StringOutStream out;
        PrintJob job(options, out);
        // The layout is complete once the job is constructed; these checks run before anything is
        // asked to be written.
        EXPECT_EQ(formatNumber(job.layout().xMin), c.xMin);
        EXPECT_EQ(formatNumber(job.layout().yMin), c.yMin);
        EXPECT_EQ(formatNumber(job.layout().xMax), c.xMax);
        EXPECT_EQ(formatNumber(job.layout().yMax), c.yMax);
        EXPECT_EQ(job.layout().linesPerPage, c.lines);
        // Beginning the document is enough to write the prolog, so the job is not finished here.
        job.beginDocument();
        std::string prolog = prologOf(out.str());
        for (const auto& text : c.prologHas) {
            EXPECT_NE(prolog.find(text), std::string::npos) << text << "\nin\n" << prolog;
        }
        for (const auto& text : c.prologLacks) {
            EXPECT_EQ(prolog.find(text), std::string::npos) << text;
        }
    }
}

TEST(Geometry, AdjustedValuesLiveInTheLayoutNotInTheOptions) {
    PrintOptions options;
    options.headersAndNumbers = 1;
    options.leftMargin = 0.1f;
    options.twoUp = 1;
    options.firstPage = 4;
    options.lastPage = 5;
    // A copy taken before the job exists, to compare the options with afterwards.
    const PrintOptions set = options;
    StringOutStream out;
    PrintJob job(options, out);
    const PageLayout& layout = job.layout();
    EXPECT_TRUE(layout.headers);
    EXPECT_TRUE(layout.lineNumbers);
    EXPECT_EQ(layout.leftMargin, 0.5f); // raised to 0.25, doubled for two-up
    // The default 0.75 inch, doubled for two-up.
    EXPECT_EQ(layout.rightMargin, 1.5f);
    EXPECT_EQ(layout.lineHeight, 11.0f);
    // Two-up sheets hold pages 1-2, 3-4, 5-6, so a range is widened to whole sheets: a start at 4
    // moves back to 3 and an end at 5 moves on to 6.
    EXPECT_EQ(layout.firstPage, 3);
    EXPECT_EQ(layout.lastPage, 6);
    // The options keep what was set.
    EXPECT_EQ(options.headers, set.headers);
    EXPECT_EQ(options.lineNumbers, set.lineNumbers);
    EXPECT_EQ(options.leftMargin, set.leftMargin);
    EXPECT_EQ(options.rightMargin, set.rightMargin);
    EXPECT_EQ(options.lineHeight, set.lineHeight);
    EXPECT_EQ(options.firstPage, set.firstPage);
    EXPECT_EQ(options.lastPage, set.lastPage);
}

// Jobs made one after another from the same options (a print server's several documents,
// the options screen printing again) give the same document: nothing of one job's geometry
// carries into the next.
TEST(Geometry, JobsFromTheSameOptionsGiveTheSameDocument) {
    PrintOptions options = plainOptions();
    // These settings include ones the layout adjusts, so a job that wrote its results back would
    // show up. A left margin of 0.1 becomes 0.25 and then 0.5 for two-up; stored in the options,
    // it would be doubled again to 1.0 by the next job.
    options.twoUp = 1;
    options.headersAndNumbers = 1;
    options.fontSize = 0;
    options.leftMargin = 0.1f;
    options.firstPage = 2;
    std::string first;
    for (int run = 0; run < 3; ++run) {
        StringOutStream out;
        PrintJob job(options, out);
        job.beginDocument();
        job.finishDocument();
        // The date is removed because the clock may pass a minute between runs.
        const std::string doc = doctest::withoutCreationDate(out.str());
        if (run == 0) {
            first = doc;
        } else {
            EXPECT_EQ(doc, first) << "job " << run + 1;
        }
    }
}

TEST(Geometry, TwoUpRangeEndingAt32767CoversTheWholeLastSheet) {
    PrintOptions options;
    options.twoUp = 1;
    // 32767 is odd, so completing its sheet needs page 32768, one more than a signed 16-bit
    // integer holds. The layout's page numbers must be wider than that.
    options.lastPage = 32767;
    StringOutStream out;
    PrintJob job(options, out);
    EXPECT_EQ(job.layout().lastPage, 32768);
}

TEST(Geometry, LengthsBeyondTheFloatRangeStayFiniteNumbers) {
    // 3e38 still fits a float, whose largest value is about 3.4e38, but converting it to points
    // (times 72) or doubling it for two-up would overflow to infinity.
    for (auto set : std::vector<std::function<void(PrintOptions&)>>{
             [](PrintOptions& o) { o.topMargin = o.bottomMargin = 3e38f; },
             [](PrintOptions& o) { o.twoUp = 1, o.leftMargin = 3e38f; },
             [](PrintOptions& o) { o.lineHeight = 3e38f, o.headers = 1; }}) {
        PrintOptions options = plainOptions();
        set(options);
        std::string prolog = prologOf(documentFor(std::move(options)));
        // An infinity would be formatted as "inf", which PostScript reads as a name and not as a
        // number.
        EXPECT_EQ(prolog.find("inf"), std::string::npos) << prolog;
    }
}

} // namespace
