// Pages of one input file: page breaks in the three modes, page range, line numbers, gray
// bars, word wrap, two-up sheets, byte handling and the console progress.

#include "document_fixture.h"
#include "support/blocks.h"
#include "testsupport/message_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

namespace {

using doctest::pagesOf;
using doctest::plainOptions;
using doctest::printDocumentText;
using testsupport::TempDir;

// A line height that leaves exactly three lines on a default letter page (727.2 / 200).
constexpr float kThreeLines = 200.0f;

// Page bodies in a short form: "<label ordinal>" for a single-up page start, "text|" for a
// shown string, "_|" for blank, "#" for a gray bar, "</>" for endPage; anything else stays.
std::string summary(const std::string& pages) {
    // The pattern takes in the whole opening of a single-up page without a header, so a two-up or
    // headed page doesn't match and stays spelled out in the summary.
    static const std::regex start("%%Page: (\\d+) (\\d+)\nnewPage clipArea/y yTop def\n");
    std::string s = std::regex_replace(pages, start, "<$1 $2>");
    // The order of the steps matters from here on. After the start step "<1
    // 1>(a)out\n(b)out\nendPage\n" becomes "<1 1>(a|(b|endPage\n", then the opening parentheses go
    // by what precedes them, ">" or "|", which gives "<1 1>a|b|</>". A parenthesis that belongs to
    // the text is written with a backslash before it, so these patterns miss it.
    s = std::regex_replace(s, std::regex("\\)out\n"), "|");
    // This drops the parenthesis of a string that follows a "blank" or "grayBar" line, so it has
    // to run while those line feeds are still there.
    s = std::regex_replace(s, std::regex("\n\\("), "\n");
    s = std::regex_replace(s, std::regex(">\\("), ">");
    s = std::regex_replace(s, std::regex("\\|\\("), "|");
    s = std::regex_replace(s, std::regex("blank\n"), "_|");
    s = std::regex_replace(s, std::regex(" grayBar\n\\(?"), "#");
    s = std::regex_replace(s, std::regex("endPage\n"), "</>");
    return s;
}

// Prints the content as a single file and returns the pages as text. The three-line height is put
// in before set runs, so a case can replace it, as CountersPass32767 does with 700.
std::string printed(const std::string& content, const std::function<void(PrintOptions&)>& set) {
    TempDir dir;
    std::string path = dir.write("in.txt", content);
    PrintOptions options = plainOptions();
    options.lineHeight = kThreeLines;
    set(options);
    return pagesOf(printDocumentText(options, {path}).text);
}

// One row of the table: the file's bytes, the change to the plain options, and the pages in short
// form. The texts are std::string, not char pointers, because one row holds a zero byte and needs
// an explicit length.
struct PageCase {
    const char* name;
    std::string content;
    std::function<void(PrintOptions&)> set;
    std::string expected; // summary()
};

// 200 characters split differently by piece width: 80 + 80 + 40 when wrapped plainly, 75 + 75 + 50
// beside a line number, and 70 + 70 + 60 where only 70 cells are left.
const std::string w200(200, 'w');
const std::string w80(80, 'w');
const std::string w40(40, 'w');

TEST(Pagination, PageBreaksLinesAndBytes) {
    auto none = [](PrintOptions&) {};
    const PageCase cases[] = {
        {"full page", "a\nb\nc\n", none, "<1 1>a|b|c|</>"},
        {"one more line starts page 2", "a\nb\nc\nd\n", none, "<1 1>a|b|c|</><2 2>d|</>"},
        {"empty file", "", none, ""},
        {"form feed first", "\fa\n", none, "<1 1></><2 2>a|</>"},
        {"text, form feed, text", "a\fb\n", none, "<1 1>a|</><2 2>b|</>"},
        {"form feed then line feed", "a\f\nb\n", none, "<1 1>a|</><2 2>_|b|</>"},
        {"form feed at the end", "a\n\f", none, "<1 1>a|</>"},
        {"mode i: a form feed takes a slot", "a\fb\nc\n",
         [](PrintOptions& o) { o.pageBreaks = 'i'; }, "<1 1>a|b|</><2 2>c|</>"},
        {"mode f: no break when full", "1\n2\n3\n4\n5\n",
         [](PrintOptions& o) { o.pageBreaks = 'f'; }, "<1 1>1|2|3|4|5|</>"},
        {"mode f: break at form feed", "1\n2\n3\n4\f5\n",
         [](PrintOptions& o) { o.pageBreaks = 'f'; }, "<1 1>1|2|3|4|</><2 2>5|</>"},
        {"last line without line feed", "a\nb", none, "<1 1>a|b|</>"},
        {"carriage returns dropped, Ctrl-Z ends", "a\r\nb\x1a c\n", none, "<1 1>a|b|</>"},
        {"zero bytes kept, specials escaped", std::string("x\0y(\\)\n", 7), none,
         std::string("<1 1>x\0y\\(\\\\\\)|</>", 18)},
        {"tabs expanded", "a\tb\n", [](PrintOptions& o) { o.tabSize = 4; }, "<1 1>a   b|</>"},
        {"last page stops", "a\nb\nc\nd\n", [](PrintOptions& o) { o.lastPage = 1; },
         "<1 1>a|b|c|</>"},
        {"numbers name the file's lines on a page range", "1\n2\n3\n4\n5\n",
         [](PrintOptions& o) {
             o.lineNumbers = 1;
             o.firstPage = 2;
         },
         "<2 1>0004 4|0005 5|</>"},
        {"numbered empty line", "\n", [](PrintOptions& o) { o.lineNumbers = 1; }, "<1 1>0001 |</>"},
        {"gray bars of two lines", "1\n2\n3\n4\n5\n6\n",
         [](PrintOptions& o) {
             o.grayBarLines = 2;
             o.pageBreaks = 'f';
         },
         "<1 1>#1|#2|3|4|#5|#6|</>"},
        {"gray bar on a blank line", "\n\n\n", [](PrintOptions& o) { o.grayBarLines = 1; },
         "<1 1>#_|_|#_|</>"},
        // Lines 4 to 6 keep the phase they have when every page is printed: 5 is shaded.
        {"gray bars keep their phase on a page range", "1\n2\n3\n4\n5\n6\n",
         [](PrintOptions& o) {
             o.grayBarLines = 1;
             o.firstPage = 2;
         },
         "<2 1>4|#5|6|</>"},
        {"wrap with line numbers", w200 + "\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.lineNumbers = 1;
         },
         "<1 1>0001 " + std::string(75, 'w') + "|     " + std::string(75, 'w') + "|     " +
             std::string(50, 'w') + "|</>"},
        {"wrap: exactly 80 characters is one piece", w80 + "\n",
         [](PrintOptions& o) { o.wordWrap = 1; }, "<1 1>" + w80 + "|</>"},
        // 504 points of text width hold 70 cells of 7.2 points and 1 of 300; 450 points
        // (-L1.5) hold 75 cells of 6.
        {"wrap: a 12-point font wraps at the 70 cells that fit", w200 + "\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.fontSize = 12;
             o.pageBreaks = 'f';
         },
         "<1 1>" + std::string(70, 'w') + "|" + std::string(70, 'w') + "|" + std::string(60, 'w') +
             "|</>"},
        {"wrap: numbered pieces of 75 cells", w200 + "\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.lineNumbers = 1;
             o.leftMargin = 1.5f;
         },
         "<1 1>0001 " + std::string(70, 'w') + "|     " + std::string(70, 'w') + "|     " +
             std::string(60, 'w') + "|</>"},
        {"wrap: at least one character per piece", "abc\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.fontSize = 500;
         },
         "<1 1>a|b|c|</>"},
        {"wrap: a full page ends inside the line", "x\ny\n" + w200 + "\n",
         [](PrintOptions& o) { o.wordWrap = 1; },
         "<1 1>x|y|" + w80 + "|</><2 2>" + w80 + "|" + w40 + "|</>"},
        {"wrap: the last page stops inside the line", "x\ny\n" + w200 + "\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.lastPage = 1;
         },
         "<1 1>x|y|" + w80 + "|</>"},
        {"wrap: a shaded line shades every piece", w200 + "\nz\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.grayBarLines = 1;
             o.pageBreaks = 'f';
         },
         "<1 1>#" + w80 + "|#" + w80 + "|#" + w40 + "|z|</>"},
        {"wrap: mode f keeps pieces on the page", "x\ny\n" + w200 + "\n",
         [](PrintOptions& o) {
             o.wordWrap = 1;
             o.pageBreaks = 'f';
         },
         "<1 1>x|y|" + w80 + "|" + w80 + "|" + w40 + "|</>"},
        {"no room: one line per page", "a\nb\n", [](PrintOptions& o) { o.topMargin = 12; },
         "<1 1>a|</><2 2>b|</>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(summary(printed(c.content, c.set)), c.expected) << c.name;
    }
}

// Text the document leaves out is told on standard error, one line per kind and file, after
// the file's progress; the document itself stays as it was.
TEST(Pagination, LeftOutTextIsToldOnStandardError) {
    const std::string x84(84, 'x'); // as wide as the text width at 10 points (504 / 6)
    // One cell over the limit. Without wrapping a line may fill all 84 cells, whereas wrapping
    // cuts at 80, so the two limits must not be mixed up in these rows.
    const std::string x85(85, 'x');
    // The wording has a singular and a plural form ("1 line was", "2 lines were"), and the count
    // is of lines in the file, not of characters or pieces.
    const std::string right1 = "1 line was cut at the right margin (-W wraps it)";
    const std::string bottom1 = "1 line was cut at the bottom margin (-Pn breaks full pages)";
    const std::string stop1 = "printing stopped after page 1 (-z sets the last page)";
    auto none = [](PrintOptions&) {};
    // In this mode a full page doesn't break, so from the fourth line on, text runs below the
    // bottom margin until a form feed comes.
    auto formFeedsOnly = [](PrintOptions& o) { o.pageBreaks = 'f'; };
    const struct {
        const char* name;
        std::string content;
        std::function<void(PrintOptions&)> set;
        std::vector<std::string> told; // each after "path: "
    } cases[] = {
        {"a line as wide as the text fits", x84 + "\n", none, {}},
        {"wider lines",
         x85 + "\nshort\n" + x85 + "\n",
         none,
         {"2 lines were cut at the right margin (-W wraps them)"}},
        {"the number counts",
         std::string(80, 'x') + "\n",
         [](PrintOptions& o) { o.lineNumbers = 1; },
         {right1}},
        {"tabs count expanded", std::string(11, '\t') + "x\n", none, {right1}},
        {"fewer cells at 12 points",
         std::string(70, 'x') + "\n" + std::string(71, 'x') + "\n",
         [](PrintOptions& o) { o.fontSize = 12; },
         {right1}},
        {"-W wraps instead", x85 + "\n", [](PrintOptions& o) { o.wordWrap = 1; }, {}},
        {"skipped pages are not printed",
         x85 + "\nb\nc\nd\n",
         [](PrintOptions& o) { o.firstPage = 2; },
         {}},
        {"-Pf: below the bottom margin",
         "1\n2\n3\n4\n5\n",
         formFeedsOnly,
         {"2 lines were cut at the bottom margin (-Pn breaks full pages)"}},
        {"-Pf: an empty line loses nothing, a wide one below is told once",
         "1\n2\n3\n\n" + x85 + "\n",
         formFeedsOnly,
         {bottom1}},
        {"-Pf: a numbered empty line loses its number",
         "1\n2\n3\n\n",
         [](PrintOptions& o) {
             // The fourth line is empty, but its number would have been printed, so something is
             // lost and the note appears. Without numbers the same empty line loses nothing.
             o.pageBreaks = 'f';
             o.lineNumbers = 1;
         },
         {bottom1}},
        {"-Pf: a wrapped line partly below",
         "1\n2\n" + w200 + "\n",
         [](PrintOptions& o) {
             o.pageBreaks = 'f';
             o.wordWrap = 1;
         },
         {bottom1}},
        {"-Pf: each form feed starts a new page", "1\n2\n3\f4\n5\n6\n", formFeedsOnly, {}},
        {"the last page with text after it",
         "a\nb\nc\nd\n",
         [](PrintOptions& o) { o.lastPage = 1; },
         {stop1}},
        {"the last page at the end of the file",
         "a\nb\nc\n",
         [](PrintOptions& o) { o.lastPage = 1; },
         {}},
        {"the last page inside the last line",
         "x\ny\n" + w200,
         [](PrintOptions& o) {
             // Page 1 ends after 80 of the 200 characters. The rest is text left unprinted, so the
             // note is due even though no further line follows.
             o.wordWrap = 1;
             o.lastPage = 1;
         },
         {stop1}},
        // Five lines per two-up page; the range widens to the whole first sheet.
        {"two-up: the last page of the sheet",
         std::string(11, '\n'),
         [](PrintOptions& o) {
             // Pages 1 and 2 take ten of the eleven lines. The last one is left over, and the note
             // names page 2, the end of the widened range, not the 1 that was asked for.
             o.twoUp = 1;
             o.lastPage = 1;
         },
         {"printing stopped after page 2 (-z sets the last page)"}},
        {"every kind, in this order",
         x85 + "\n2\n3\n4\n\fnext\n",
         [](PrintOptions& o) {
             o.pageBreaks = 'f';
             o.lastPage = 1;
         },
         {right1, bottom1, stop1}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.write("in.txt", c.content);
        PrintOptions options = plainOptions();
        options.lineHeight = kThreeLines;
        c.set(options);
        // The capture has to exist before the printing starts, or the notes would go to the real
        // standard error.
        testsupport::MessageCapture capture;
        auto doc = printDocumentText(options, {path});
        std::string expected;
        for (const auto& line : c.told) {
            expected += path + ": " + line + "\n";
        }
        // A row with an empty list expects no notes at all, so a needless note fails as surely as
        // a missing one.
        EXPECT_EQ(capture.notes(), expected) << c.name;
        // Text that is cut or left out is not a read error, so the file still counts as fully
        // read.
        EXPECT_TRUE(doc.allRead) << c.name;
    }

    // The name as a terminal may show it: control characters as '?'.
    TempDir dir;
    // The name holds an escape byte and a bell byte, and each turns into one '?' in the note. The
    // file itself is still found under its real name.
    const std::string path = dir.write("a\x1b]0;title\a.txt", x85 + "\n");
    testsupport::MessageCapture capture;
    printDocumentText(plainOptions(), {path});
    EXPECT_EQ(capture.text(), dir.path() + "/a?]0;title?.txt: " + right1 + "\n");
}

// The file name is centred in the header between the date at the left and the time at the
// right. A name too long for the room between them loses its start to "...", so the three
// keep a blank cell apart.
TEST(Pagination, LongHeaderNamesAreShortenedFromTheLeft) {
    // The header shows the file's time as a clock time, so the zone is fixed; otherwise 9:05 would
    // depend on the machine.
    doctest::useUtc();
    TempDir dir;
    const std::string file = dir.write("name.txt", "text\n");
    doctest::setFileTime(file, 1995, 3, 7, 9, 5);
    // A path of the given length naming the file: repeated slashes pad it.
    auto pathOf = [&](size_t length) {
        const std::string tail = "/name.txt";
        // Keeps the unsigned subtraction below from wrapping round, and leaves at least one slash
        // of padding. It is an EXPECT because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_LT(dir.path().size() + tail.size(), length) << "TMPDIR too long for the test";
        return dir.path() + std::string(length - dir.path().size() - tail.size(), '/') + tail;
    };
    // 84 cells at 10 points, 70 at 12; "3/7/95" is the longer side with its blank (7).
    const struct {
        // The date and its blank take 7 cells, and as much is kept free on the other side so that
        // the name stays centred: 84 - 14 = 70 cells at 10 points, 70 - 14 = 56 at 12. The rows
        // test each limit and one character more.
        size_t length;
        int16_t fontSize;
        size_t shown; // 0: the name unchanged
    } cases[] = {{70, 10, 0}, {71, 10, 70}, {200, 10, 70}, {56, 12, 0}, {57, 12, 56}};
    for (const auto& c : cases) {
        const std::string path = pathOf(c.length);
        PrintOptions options = plainOptions();
        options.headers = 1;
        options.fontSize = c.fontSize;
        const std::string pages = pagesOf(printDocumentText(options, {path}).text);
        // The three dots count towards the shown length: for 70 cells the last 67 characters of
        // the path follow them.
        const std::string name =
            c.shown == 0 ? path : "..." + path.substr(path.size() - (c.shown - 3));
        EXPECT_NE(pages.find("clipArea(" + name + ")(3/7/95)(9:05)header"), std::string::npos)
            << c.length << " " << c.fontSize << "\n"
            << pages.substr(0, 300);
    }
}

TEST(Pagination, HeadersAndFooterWithEscapedPath) {
    doctest::useUtc();
    TempDir dir;
    std::string path = dir.write("C:\\DOCS\\A.TXT", "Hello (world)\n\n");
    doctest::setFileTime(path, 1995, 3, 7, 9, 5);
    PrintOptions options = plainOptions();
    options.headers = 1;
    // The pattern matches a single backslash and the replacement is two of them, since a backslash
    // has no special meaning in the replacement format; only '$' has.
    std::string escapedDir = std::regex_replace(dir.path(), std::regex("\\\\"), "\\\\");
    // Month, day and hour are written without leading zeros, the minutes with one, and the year
    // with two digits.
    EXPECT_EQ(pagesOf(printDocumentText(options, {path}).text),
              "%%Page: 1 1\nnewPage clipArea(" + escapedDir +
                  "/C:\\\\DOCS\\\\A.TXT)(3/7/95)(9:05)header/y yTop def\n"
                  "(Hello \\(world\\))out\nblank\n(- 1 -)footer\nendPage\n");

    // The second date covers what the first can't: a year below 10 within its century keeps its
    // zero, and the hours run to 23.
    doctest::setFileTime(path, 2004, 12, 31, 23, 59);
    EXPECT_NE(printDocumentText(options, {path}).text.find(")(12/31/04)(23:59)header"),
              std::string::npos);
}

TEST(Pagination, TwoUpSheets) {
    // Two-up halves the scale: 1008 / 200 leaves five lines per page.
    std::string elevenLines;
    for (int i = 1; i <= 11; ++i) {
        elevenLines += std::to_string(i) + "\n";
    }
    std::string portrait = printed(elevenLines, [](PrintOptions& o) { o.twoUp = 1; });
    // A %%Page comment stands for a sheet: its label is the number of the first page on it and its
    // ordinal counts sheets, hence "3 2" for page 3 on sheet 2. The grestore lifts the clip of the
    // first page before the shift, because a clip can otherwise only shrink. With no second page,
    // the sheet ends without a shift.
    EXPECT_EQ(portrait, "%%Page: 1 1\nnewPage gsave clipArea/y yTop def\n"
                        "(1)out\n(2)out\n(3)out\n(4)out\n(5)out\ngrestore\nshiftPage\n"
                        "clipArea/y yTop def\n(6)out\n(7)out\n(8)out\n(9)out\n(10)out\n"
                        "endPage\n%%Page: 3 2\nnewPage gsave clipArea/y yTop def\n"
                        "(11)out\ngrestore\nendPage\n");
    // Landscape two-up stacks the pages: the odd page is the shifted one. 727.2 - 64.8
    // leaves three lines.
    std::string stacked = printed("1\n2\n3\n4\n", [](PrintOptions& o) {
        o.twoUp = 1;
        o.landscape = 1;
    });
    // Here shiftPage lies inside the gsave, so grestore undoes it along with the clip and the
    // second page is drawn at the unshifted place. 662.4 / 200 gives the three lines.
    EXPECT_EQ(stacked, "%%Page: 1 1\nnewPage gsave shiftPage clipArea/y yTop def\n"
                       "(1)out\n(2)out\n(3)out\ngrestore\nclipArea/y yTop def\n(4)out\n"
                       "endPage\n");
}

// Three one-page files would fit on two sheets if they shared them. They take three: page labels
// begin again at 1 for each file, while the ordinals run on through the document, so the last
// sheet reads "1 3".
TEST(Pagination, EveryFileStartsItsOwnPagesAndSheets) {
    TempDir dir;
    std::vector<std::string> files = {dir.write("a", "a\n"), dir.write("b", "b\n"),
                                      dir.write("c", "c\n")};
    PrintOptions options = plainOptions();
    options.twoUp = 1;
    auto doc = printDocumentText(options, files);
    EXPECT_EQ(doc.sheets, 3);
    EXPECT_NE(doc.text.find("%%Page: 1 3\n"), std::string::npos);
    EXPECT_NE(doc.text.find("%%Trailer\n%%Pages: 3\n"), std::string::npos);
}

// The text pieces of each page, line numbers included.
std::vector<std::vector<std::string>> pageTexts(const std::string& pages) {
    // One entry per %%Page comment, so the entries are pages only for single-up output. Lines
    // before the first such comment are ignored.
    std::vector<std::vector<std::string>> result;
    std::istringstream in(pages);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("%%Page: ", 0) == 0) {
            result.emplace_back();
        } else if (!result.empty() && line.size() >= 5 &&
                   line.compare(line.size() - 4, 4, ")out") == 0) {
            // The first parenthesis opens the string, as escaped ones can only come later. The
            // length leaves out that parenthesis and the four characters of ")out": "(ab)out" has
            // 7 characters, and 7 - 5 - 0 = 2.
            size_t open = line.find('(');
            result.back().push_back(line.substr(open + 1, line.size() - 5 - open));
        } else if (!result.empty() && line.find("blank") != std::string::npos) {
            // A blank line takes a slot on the page, so it is kept as an empty text; without it a
            // shift by one blank line would go unseen.
            result.back().push_back("");
        }
    }
    return result;
}

// For each setting the document is printed once in full and then again from every later page. The
// first page of each shorter print must equal the same page of the full one, which holds only if
// skipped lines are counted, wrapped and numbered just like printed ones.
TEST(Pagination, SkippedPagesDoNotChangeTheLaterPages) {
    std::string content;
    for (int i = 0; i < 12; ++i) {
        // The lines grow by 17 characters up to 187, so the longer ones wrap into several pieces
        // and page ends fall inside them.
        content += "line " + std::to_string(i) + "\t" +
                   std::string(static_cast<size_t>(i * 17), 'x') + "\n";
        if (i % 5 == 2) {
            content += "before form feed\f";
        }
        if (i % 4 == 1) {
            // Two form feeds in a row after an empty line test the counting of pages with nothing
            // on them.
            content += "\n\f\f";
        }
    }
    for (char mode : {'n', 'i', 'f'}) {
        // The three bits switch wrapping, line numbers and the font size, which makes eight
        // combinations for each mode.
        for (int flags = 0; flags < 8; ++flags) {
            auto set = [&](PrintOptions& o) {
                o.pageBreaks = mode;
                o.wordWrap = (flags & 1) != 0;
                o.lineNumbers = (flags & 2) != 0;
                // A font size at which fewer than 80 cells fit: narrower pieces.
                o.fontSize = (flags & 4) != 0 ? 16 : 10;
            };
            auto all = pageTexts(printed(content, set));
            // Guards the loop below: with fewer than three pages it would compare little or
            // nothing.
            ASSERT_GT(all.size(), 2u);
            for (int first = 2; first <= static_cast<int>(all.size()); ++first) {
                auto from = pageTexts(printed(content, [&](PrintOptions& o) {
                    set(o);
                    o.firstPage = static_cast<int16_t>(first);
                }));
                // Fatal, because front() of an empty vector is undefined.
                ASSERT_FALSE(from.empty()) << mode << flags << " from page " << first;
                EXPECT_EQ(from.front(), all[static_cast<size_t>(first - 1)])
                    << "mode " << mode << " wrap " << (flags & 1) << " numbers "
                    << ((flags >> 1) & 1) << " size " << (flags >> 2) << " from page " << first;
            }
        }
    }
}

// The page loop and the line path run in 16-byte blocks everywhere and in 32-byte blocks
// where the processor has AVX2: both must print the same document, for lines on both sides
// of every block size, tabs, delimiters, form feeds and odd bytes, in every mode.
TEST(Pagination, BothBlockWidthsPrintTheSameDocument) {
    std::string content;
    for (size_t len = 0; len < 300; len += 7) {
        std::string line;
        for (size_t i = 0; i < len; ++i) {
            const char kinds[] = "ab\t(c)\\d\x00\xb3 e\r";
            // The minus one leaves out the terminating zero, so 13 bytes remain, the zero among
            // them included. As 7 and 13 have no common factor, any 13 bytes in a row contain each
            // kind once, and the length shifts where the line begins.
            line += kinds[(i * 7 + len) % (sizeof kinds - 1)];
        }
        content += line + (len % 5 == 0 ? "\f" : "") + "\n";
    }
    auto none = [](PrintOptions&) {};
    const std::vector<std::function<void(PrintOptions&)>> settings = {
        none,
        [](PrintOptions& o) { o.lineNumbers = 1; },
        [](PrintOptions& o) { o.wordWrap = 1, o.grayBarLines = 2; },
        [](PrintOptions& o) { o.pageBreaks = 'i', o.tabSize = 3; },
        [](PrintOptions& o) { o.pageBreaks = 'f', o.tabSize = 20; },
        [](PrintOptions& o) { o.twoUp = 1, o.firstPage = 3, o.headers = 1; },
    };
    TempDir dir;
    const std::string path = dir.write("in.txt", content);
    for (size_t i = 0; i < settings.size(); ++i) {
        PrintOptions options = plainOptions();
        options.lineHeight = kThreeLines;
        settings[i](options);
        std::string narrow;
        {
            // The braces end the narrow scope before the wide one begins, so the two settings
            // don't overlap.
            const BlockWidthScope width(false);
            narrow = doctest::withoutCreationDate(printDocumentText(options, {path}).text);
        }
        const BlockWidthScope width(true);
        // The creation date is taken out of both documents, since two runs may differ in it. The
        // message gives the width really in use, which can be narrow although wide was asked for.
        EXPECT_EQ(doctest::withoutCreationDate(printDocumentText(options, {path}).text), narrow)
            << "settings " << i << " wide " << width.wide();
    }
}

// Lines longer than the line part go through the page loop in parts: the document and the
// notes on left-out text must be those of whole lines, for parts of one byte up, lines around every
// part size, tabs, delimiters, zero bytes, carriage returns and form feeds inside long lines,
// numbers of four and five digits, skipped pages and a page range ending inside a line, in both
// block widths.
TEST(Pagination, LongLinesInPartsPrintTheDocumentOfWholeLines) {
    std::string base;
    for (size_t len = 0; len < 700; len += 37) {
        for (size_t i = 0; i < len; ++i) {
            const char kinds[] = "ab\t(c)\\d\x00\xb3 e\r\t";
            // With 14 entries a step of 7 alternates between two of them, and the length picks the
            // pair: the line of 37 bytes starts at entry 9 and switches between \xb3 and a tab.
            // Over the lines all entries get their turn.
            base += kinds[(i * 7 + len) % (sizeof kinds - 1)];
        }
        base += len % 5 == 0 ? "\f" : "";
        base += "\n";
    }
    std::string content = base;
    // The base has 19 line feeds, so its second copy starts after 10,009 of them, where line
    // numbers have five digits and take one more cell.
    for (int i = 0; i < 9990; ++i) {
        content += "x\n";
    }
    content += base + std::string(300, 'z'); // numbers above 9999, no final line feed
    auto none = [](PrintOptions&) {};
    const std::vector<std::function<void(PrintOptions&)>> settings = {
        none,
        [](PrintOptions& o) { o.lineNumbers = 1, o.tabSize = 3; },
        [](PrintOptions& o) { o.wordWrap = 1, o.grayBarLines = 2; },
        [](PrintOptions& o) { o.wordWrap = 1, o.lineNumbers = 1, o.tabSize = 200; },
        [](PrintOptions& o) { o.wordWrap = 1, o.lineNumbers = 1, o.firstPage = 4; },
        [](PrintOptions& o) { o.firstPage = 3, o.lastPage = 5, o.lineHeight = kThreeLines; },
        [](PrintOptions& o) { o.wordWrap = 1, o.lastPage = 2, o.lineHeight = kThreeLines; },
        [](PrintOptions& o) { o.wordWrap = 1, o.pageBreaks = 'i', o.firstPage = 2; },
        [](PrintOptions& o) { o.pageBreaks = 'f', o.twoUp = 1, o.headers = 1; },
        [](PrintOptions& o) { o.pageBreaks = 'f', o.lineHeight = kThreeLines, o.tabSize = 9; },
    };
    // Document and messages are joined into one string, so a single comparison covers both.
    auto print = [](const PrintOptions& options, const std::string& file) {
        testsupport::MessageCapture capture;
        const std::string doc =
            doctest::withoutCreationDate(printDocumentText(options, {file}).text);
        return doc + capture.text();
    };
    TempDir dir;
    const std::string path = dir.write("in.txt", content);
    // The call returns the size that was set before, which is kept for the loop and for the end of
    // the test. A part of 2^30 bytes is longer than any line here, so lines go through whole.
    const uint32_t defaultPart = setLinePartSize(1u << 30);
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        const bool used = width.wide();
        for (size_t i = 0; i < settings.size(); ++i) {
            PrintOptions options = plainOptions();
            // Set before the row's own changes, so the rows that test a last page still have their
            // way.
            options.lastPage = 32767;
            settings[i](options);
            // The inner loop leaves its last part size behind, so the whole-line size has to be
            // set again for each setting.
            setLinePartSize(1u << 30);
            const std::string whole = print(options, path);
            // One-byte parts split at every position, and 79, 80 and 81 lie around the length of a
            // wrapped piece.
            for (uint32_t part : {1u, 2u, 5u, 79u, 80u, 81u, 200u, defaultPart}) {
                setLinePartSize(part);
                // Compared with == inside EXPECT_TRUE so that a failure doesn't print two whole
                // documents.
                EXPECT_TRUE(print(options, path) == whole)
                    << "settings " << i << " part " << part << " wide " << used;
            }
        }
    }
    // The part size outlasts this test, so it is put back for the others. The checks above are not
    // fatal, so a mismatch doesn't skip this line.
    setLinePartSize(defaultPart);
}

// A skipped wrapped line of 140,000 tabs of 32767 columns is 4,587,380,000 characters,
// 57,342,250 pieces of 80: counted past 2^32 it lands the next line on the right page and
// slot, without holding the line.
TEST(Pagination, ALineOfWideTabsPast4GiBCountsEveryPiece) {
    TempDir dir;
    const std::string path = dir.write("tabs.txt", std::string(140000, '\t') + "\nafter\n");
    PrintOptions options = plainOptions();
    options.wordWrap = 1;
    options.tabSize = 32767;
    options.lineHeight = 0.35f;
    options.lastPage = 32767;
    const int64_t pieces = 57342250;
    PrintOptions probe = options;
    StringOutStream sink;
    const int64_t perPage = PrintJob(probe, sink).layout().linesPerPage;
    ASSERT_GT(perPage, pieces / 32000);
    const int64_t page = pieces / perPage + 1;
    options.firstPage = static_cast<int16_t>(page);
    std::string want = "%%Page: " + std::to_string(page) + " 1\nnewPage clipArea/y yTop def\n";
    for (int64_t i = 0; i < pieces % perPage; ++i) {
        want += "(" + std::string(80, ' ') + ")out\n";
    }
    want += "(after)out\nendPage\n";
    EXPECT_TRUE(pagesOf(printDocumentText(options, {path}).text) == want);
}

TEST(Pagination, CountersPass32767) {
    // More lines than a signed 16-bit counter holds, for both the line and the page numbers. Past
    // page 32767 there are 233 lines left, and they must not bring up another page.
    std::string lines;
    for (int i = 0; i < 33000; ++i) {
        lines += "x\n";
    }
    // One line per page (727.2 / 700), pages up to the largest 16-bit value.
    std::string pages = printed(lines, [](PrintOptions& o) {
        o.lineHeight = 700;
        o.lastPage = 32767;
        o.lineNumbers = 1;
    });
    EXPECT_NE(pages.find("(10000 x)out\n"), std::string::npos);
    EXPECT_NE(pages.find("%%Page: 32767 32767\nnewPage clipArea/y yTop def\n(32767 x)out\n"
                         "endPage\n"),
              std::string::npos);
    EXPECT_EQ(pages.find("%%Page: 32768"), std::string::npos);
}

// On a terminal the page number counts up in place; elsewhere (a log file) each file gets
// one line with what a terminal would show at its end.
TEST(Pagination, ConsoleProgress) {
    TempDir dir;
    std::string twelve;
    for (int i = 0; i < 12 * 66; ++i) {
        twelve += "t\n";
    }
    std::string big = dir.write("twelve.txt", twelve);
    std::string empty = dir.write("empty.txt", "");
    PrintOptions skipAll = plainOptions();
    skipAll.firstPage = 20;
    PrintOptions fromTen = plainOptions();
    fromTen.firstPage = 10;
    struct Case {
        PrintOptions options;
        bool terminal;
        std::string console;
    } cases[] = {
        {plainOptions(), true,
         big + " p. \b1\b2\b3\b4\b5\b6\b7\b8\b9\b10\b\b11\b\b12\n" + empty + "\n"},
        {plainOptions(), false, big + " p. 12\n" + empty + "\n"},
        {fromTen, true, big + " p. \b10\b\b11\b\b12\n" + empty + "\n"},
        {fromTen, false, big + " p. 12\n" + empty + "\n"},
        // A file without a printed page shows no "p." and says why in one line.
        {skipAll, true, big + "\n" + empty + "\n"},
        {skipAll, false, big + "\n" + empty + "\n"},
    };
    for (const Case& c : cases) {
        testsupport::MessageCapture capture;
        EXPECT_EQ(printDocumentText(c.options, {big, empty}, c.terminal).console, c.console)
            << "from page " << c.options.firstPage << (c.terminal ? " on a terminal" : "");
        const std::string bigSkipped =
            c.options.firstPage > 12 ? big + ": nothing printed: it has 12 pages\n" : "";
        const std::string emptySkipped =
            c.options.firstPage > 1 ? empty + ": nothing printed: it is empty\n" : "";
        EXPECT_EQ(capture.text(), bigSkipped + emptySkipped);
    }
}

TEST(Pagination, UnreadableFileIsReportedAndProducesNoPage) {
    TempDir dir;
    std::string missing = dir.file("missing.txt");
    std::string directory = dir.path();
    testsupport::MessageCapture capture;
    auto doc = printDocumentText(plainOptions(), {missing, directory});
    std::string err = capture.text();
    EXPECT_FALSE(doc.allRead);
    EXPECT_EQ(doc.sheets, 0);
    EXPECT_EQ(doc.console, missing + "\n" + directory + "\n");
    EXPECT_NE(err.find("Could not read " + missing + ": "), std::string::npos) << err;
    EXPECT_NE(err.find("Could not read " + directory + ": "), std::string::npos) << err;
}

} // namespace
