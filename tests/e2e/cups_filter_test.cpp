// texttoquillet alone, as CUPS runs it: texttoquillet job user title copies options [file],
// the document on standard output, "ERROR: " lines and status 1 on failure. The settings a
// job's options bring about are read from the document's prolog, setup and pages. The
// system paper is Letter here (PAPERSIZE) and no PPD is named, unless a test says otherwise.
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::runProgram;
using testsupport::TempDir;

// A plain substring search, so each expected part decides how exact it is: "%%Pages: 1\n" carries
// its line end, which keeps 10 or 12 pages from matching.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Text of `lines` numbered lines ("line 1" ...): 66 make a page with the default settings.
std::string numberedLines(int lines) {
    // The last line is ended like the others. 70 lines therefore fill one page with 66 and put 4
    // on a second.
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

class TextToQuillet : public ::testing::Test {
  protected:
    // Runs the filter on a file holding `text` (or on standard input) with the given options.
    ProgramResult filter(const std::string& options, const std::string& text = "word\n",
                         bool fromStdin = false, const std::string& copies = "1",
                         const std::vector<std::pair<std::string, std::string>>& env = {}) {
        ProgramSpec spec;
        spec.args = {TEXTTOQUILLET_EXE, "42", "someone", "Quarterly Report", copies, options};
        if (fromStdin) {
            spec.input = text;
        } else {
            spec.args.push_back(dir_.write("job.txt", text));
        }
        spec.cwd = dir_.path();
        spec.setEnv = {{"PAPERSIZE", "letter"}};
        spec.setEnv.insert(spec.setEnv.end(), env.begin(), env.end());
        spec.setEnv.emplace_back("HOME", dir_.path());
        spec.unsetEnv = {"QUILLET_CODEPAGE", "PPD"};
        return runProgram(spec);
    }

    TempDir dir_;
};

TEST_F(TextToQuillet, JobOptionsBecomeTheSettingsOfTheDocument) {
    struct Case {
        const char* options;
        std::string text;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::string twoPages = numberedLines(100);
    const std::string fivePages = numberedLines(300);
    const Case cases[] = {
        // Without options: lp's default of wrapping long lines, Quillet's others.
        {"",
         std::string(100, 'x') + "\n",
         {"/fontSize 10 def/dy 11 def", "%%DocumentPaperSizes: Letter",
          std::string("(").append(80, 'x') + ")out"},
         {"rotatePage", "header", "shiftPage", "0001 "}},
        // Options the filter does not know are CUPS's business and change nothing.
        {"job-uuid=urn:uuid:0e5c job-originating-host-name=localhost foo",
         "word\n",
         {"/fontSize 10 def/dy 11 def"},
         {"shiftPage"}},
        {"page-ranges=2-3",
         fivePages,
         {"%%Page: 2 1\n", "%%Page: 3 2\n", "%%Pages: 2\n"},
         {"%%Page: 4"}},
        {"page-ranges=4-", fivePages, {"%%Page: 4 1\n", "%%Page: 5 2\n"}, {"%%Page: 3"}},
        {"page-ranges=3", fivePages, {"%%Page: 3 1\n", "%%Pages: 1\n"}, {"%%Page: 4"}},
        // Lists in any order, overlapping or not: their union, in the document's order.
        {"page-ranges=4,1-2",
         fivePages,
         {"%%Page: 1 1\n", "%%Page: 2 2\n", "%%Page: 4 3\n", "%%Pages: 3\n"},
         {"%%Page: 3", "%%Page: 5"}},
        {"page-ranges=2-3,5-,3-4", fivePages, {"%%Page: 2 1\n", "%%Page: 5 4\n"}, {"%%Page: 1"}},
        {"page-set=odd",
         fivePages,
         {"%%Page: 1 1\n", "%%Page: 3 2\n", "%%Page: 5 3\n"},
         {"%%Page: 2", "%%Page: 4"}},
        {"page-ranges=1-4 page-set=even",
         fivePages,
         {"%%Page: 2 1\n", "%%Page: 4 2\n", "%%Pages: 2\n"},
         {"%%Page: 1", "%%Page: 3", "%%Page: 5"}},
        // Two-up takes whole sheets; page-set counts sheets.
        {"number-up=2 page-ranges=2", fivePages, {"%%Page: 1 1\n", "%%Pages: 1\n"}, {"%%Page: 3"}},
        {"number-up=2 page-set=even", fivePages, {"%%Page: 3 1\n", "%%Pages: 1\n"}, {"%%Page: 1"}},
        {"landscape", "word\n", {" rotatePage"}, {}},
        {"orientation-requested=4", "word\n", {" rotatePage"}, {}},
        {"landscape orientation-requested=3", "word\n", {}, {"rotatePage"}},
        {"number-up=2", twoPages, {"shiftPage", "%%Pages: 1\n"}, {}},
        {"media=A4", "word\n", {"%%DocumentPaperSizes: A4", "%%BoundingBox: 0 0 595 842"}, {}},
        {"media=iso_a4_210x297mm,tray1", "word\n", {"%%DocumentPaperSizes: A4"}, {}},
        {"PageSize=Legal", "word\n", {"%%DocumentPaperSizes: Legal"}, {}},
        {"prettyprint", "word\n", {"(Quarterly Report)(", "header", "(- 1 -)footer"}, {}},
        {"wrap=true",
         std::string(100, 'x') + "\n",
         {std::string("(").append(80, 'x') + ")out"},
         {}},
        {"nowrap", std::string(100, 'x') + "\n", {std::string("(").append(100, 'x') + ")out"}, {}},
        {"cpi=10", "word\n", {"/fontSize 12 def/dy 13 def"}, {}},
        {"cpi=12 lpi=8", "word\n", {"/fontSize 10 def/dy 9 def"}, {}},
        {"page-left=72 page-right=36 page-top=144 page-bottom=72",
         "word\n",
         {"/xMin 72 def/yMin 72\ndef/xMax 576 def/yMax 648 def"},
         {}},
        {"quillet-line-numbers", "word\n", {"(0001 word)out"}, {}},
        {"quillet-gray-bar=1", "a\nb\n", {" grayBar\n(a)out"}, {" grayBar\n(b)out"}},
        {"quillet-tab=4", "\tx\n", {"(    x)out"}, {}},
        {"quillet-page-breaks=i", "a\fb\n", {"%%Pages: 1\n"}, {}},
        {"quillet-page-breaks=f", twoPages + "\f", {"%%Pages: 1\n"}, {}},
        {"quillet-font=Courier", "word\n", {"/Courier findfont fontSize"}, {"/Quillet newfont"}},
        // Names without regard to case, values quoted or escaped, the last one winning.
        {"PrettyPrint=True quillet-font='Times Roman'",
         "word\n",
         {"header", "(Times Roman)cvn"},
         {}},
        {"quillet-font=Times\\ Roman cpi=10 cpi=12",
         "word\n",
         {"(Times Roman)cvn", "/fontSize 10 def"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ProgramResult r = filter(c.options, c.text);
        ASSERT_EQ(r.status, 0) << r.err;
        // Notes about left-out text are warnings naming the job, not the spool file; nothing
        // else is written.
        for (size_t at = 0; at < r.err.size(); at = r.err.find('\n', at) + 1) {
            EXPECT_EQ(r.err.compare(at, 27, "WARNING: Quarterly Report: "), 0) << r.err;
        }
        EXPECT_EQ(r.out.rfind("%!PS-Adobe-2.0\n", 0), 0u);
        for (const std::string& part : c.present) {
            EXPECT_TRUE(contains(r.out, part)) << "missing: " << part;
        }
        for (const std::string& part : c.absent) {
            EXPECT_FALSE(contains(r.out, part)) << "present: " << part;
        }
    }
}

TEST_F(TextToQuillet, CodePageOptionWinsOverTheEnvironment) {
    // Code 158 is a composed "Pt" in code page 437 and a plain character in 850.
    const std::string pt437 = "/c158{gsave .7 1 scale";
    ProgramResult chosen = filter("quillet-code-page=850");
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_FALSE(contains(chosen.out, pt437));
    // Option and environment disagree here, so the glyph of code page 437 can come only from the
    // option.
    ProgramResult back =
        filter("quillet-code-page=437", "word\n", false, "1", {{"QUILLET_CODEPAGE", "850"}});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(contains(back.out, pt437));
}

// The charset of the job's document format, from its option or else from CONTENT_TYPE,
// decides how the text is read, over QUILLET_ENCODING and the detection: UTF-8 as UTF-8, a
// PC code page as its bytes in that code page; us-ascii leaves it to the detection.
TEST_F(TextToQuillet, DocumentFormatCharsetDecidesHowTheTextIsRead) {
    const std::string utf8Text = "Gr\xC3\xB6\xC3\x9F"
                                 "e \xE2\x94\x80\n";
    // Read as UTF-8 the sharp s is the glyph catalogue's (font 1), the rest code page 437.
    const std::string asUtf8 = "(Gr\x94)B S1(\xBF"
                               "e )S0(\xC4)E";
    const std::string asBytes = "(Gr\xC3\xB6\xC3\x9F"
                                "e \xE2\x94\x80)";
    const std::string pt437 = "/c158{gsave .7 1 scale"; // only in the 437 font
    struct Case {
        const char* options;
        std::vector<std::pair<std::string, std::string>> env;
        std::string shows;
        bool font437;
    } cases[] = {
        {"document-format=text/plain;charset=utf-8",
         {{"QUILLET_ENCODING", "codepage"}},
         asUtf8,
         true},
        {"",
         {{"CONTENT_TYPE", "text/plain; charset=UTF-8"}, {"QUILLET_ENCODING", "codepage"}},
         asUtf8,
         true},
        {"quillet-code-page=437 document-format='text/plain;charset=ibm850'", {}, asBytes, false},
        {"", {{"CONTENT_TYPE", "text/plain;charset=\"cp850\""}}, asBytes, false},
        {"document-format=text/plain;charset=us-ascii",
         {{"CONTENT_TYPE", "text/plain;charset=cp850"}},
         asUtf8,
         true},
    };
    for (const Case& c : cases) {
        ProgramResult r = filter(c.options, utf8Text, false, "1", c.env);
        ASSERT_EQ(r.status, 0) << c.options << r.err;
        EXPECT_TRUE(contains(r.out, c.shows)) << c.options;
        EXPECT_EQ(contains(r.out, pt437), c.font437) << c.options;
    }
}

// An 8-bit charset of the document format is read as that set's characters, as
// QUILLET_ENCODING reads it.
TEST_F(TextToQuillet, EightBitCharsetIsReadAsItsCharacters) {
    struct Case {
        const char* options;
        std::vector<std::pair<std::string, std::string>> env;
        std::string text;
        std::string copied; // what pdftotext gives back
    } cases[] = {
        {"document-format=text/plain;charset=iso-8859-1",
         {},
         "caf\xE9 \xFC"
         "ber\n",
         "caf\u00e9 \u00fcber\n"},
        {"",
         {{"CONTENT_TYPE", "text/plain; charset=\"windows-1252\""}},
         "\x93ok\x94 \x80\n",
         "\u201cok\u201d \u20ac\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ProgramResult r = filter(c.options, c.text, false, "1", c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const std::string doc = dir_.write("out.ps", r.out);
        EXPECT_EQ(testsupport::documentProblems(doc), "");
        EXPECT_EQ(testsupport::pdfText(doc), c.copied);
    }
}

TEST_F(TextToQuillet, BadValueOfAKnownOptionIsAnErrorLine) {
    // A font name stands as a PostScript name in the document, as with -F.
    const std::string longFontName = "quillet-font=" + std::string(128, 'F');
    for (const std::string& options : std::vector<std::string>{"page-ranges=3-2",
                                                               "page-ranges=0",
                                                               "page-ranges=1-2,,5",
                                                               "page-ranges=4,2-1",
                                                               "page-ranges=",
                                                               "page-set=third",
                                                               "columns=0",
                                                               "mirror=perhaps",
                                                               "landscape=maybe",
                                                               "orientation-requested=5",
                                                               "number-up=0",
                                                               "number-up=two",
                                                               "PageSize=",
                                                               "wrap=sometimes",
                                                               "cpi=0",
                                                               "cpi=abc",
                                                               "cpi=inf",
                                                               "lpi=-1",
                                                               "page-left=-5",
                                                               "page-top=0x10",
                                                               "quillet-gray-bar=x",
                                                               "quillet-tab=0",
                                                               "quillet-code-page=999",
                                                               "quillet-page-breaks=x",
                                                               "quillet-page-breaks=nn",
                                                               "quillet-font=",
                                                               "quillet-font=x%y",
                                                               "quillet-font='x\n%%EOF'",
                                                               longFontName,
                                                               "prettyprint cpi=,"}) {
        SCOPED_TRACE(options);
        ProgramResult r = filter(options);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("ERROR: Bad value for option ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
}

TEST_F(TextToQuillet, FailuresOfThePrintingPathAreErrorLines) {
    // filter always supplies an options argument and creates its input file, so these two runs
    // build their own command lines. missing.txt is never written.
    ProgramSpec unreadable;
    unreadable.args = {TEXTTOQUILLET_EXE, "1", "u", "t", "1", "", dir_.file("missing.txt")};
    ProgramResult r = runProgram(unreadable);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: Could not read " + dir_.file("missing.txt") +
                         ": No such file or directory\n");

    ProgramSpec usage;
    // Only four arguments: the options may be empty but not left out, unlike the file.
    usage.args = {TEXTTOQUILLET_EXE, "1", "u", "t", "1"};
    r = runProgram(usage);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "ERROR: Usage: texttoquillet job user title copies options [file]\n");
}

TEST_F(TextToQuillet, StandardInputAndFileGiveTheSameDocument) {
    const std::string text = numberedLines(70);
    ProgramResult fromFile = filter("prettyprint", text);
    ProgramResult fromStdin = filter("prettyprint", text, true);
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(fromStdin.err, "");
    // The same marks are looked for in both documents. Standard input has no file name, so the
    // page heading has to come from the title argument, and the last line shows that the input was
    // read to its end.
    for (const ProgramResult* r : {&fromFile, &fromStdin}) {
        EXPECT_TRUE(contains(r->out, "(line 70)out")) << r->out.substr(r->out.size() - 300);
        EXPECT_TRUE(contains(r->out, "clipArea(Quarterly Report)("));
        EXPECT_TRUE(r->out.ends_with("%%Trailer\n%%Pages: 2\n"));
    }
}

TEST_F(TextToQuillet, CopiesOfANamedFileEachStartOnANewSheet) {
    const std::string text = numberedLines(70);
    struct Case {
        std::string copies;
        bool fromStdin;
        const char* pages;
    };
    // 70 lines are 2 pages, so 3 copies of a file give 6. From standard input the count is ignored
    // and the text is printed once, and a count of 0 also prints one copy.
    for (const Case& c : {Case{"3", false, "%%Pages: 6\n"}, Case{"3", true, "%%Pages: 2\n"},
                          Case{"0", false, "%%Pages: 2\n"}}) {
        SCOPED_TRACE(c.copies + (c.fromStdin ? " from standard input" : " of a file"));
        ProgramResult r = filter("number-up=1", text, c.fromStdin, c.copies);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.ends_with(std::string("%%Trailer\n") + c.pages));
    }
    // Ten lines are one page, so at two pages to a sheet both copies would fit on one. A count of
    // 2 shows that the second copy began a new sheet.
    ProgramResult twoUp = filter("number-up=2", numberedLines(10), false, "2");
    ASSERT_EQ(twoUp.status, 0) << twoUp.err;
    EXPECT_TRUE(twoUp.out.ends_with("%%Trailer\n%%Pages: 2\n"));
}

// The paper: the job's media or PageSize as the queue's PPD names its sizes (or by PWG or
// custom size names), else the PPD's default, else the system paper. Sizes Quillet has no
// paper for are printed on the smallest of Letter, Legal and A4 that holds them (else the
// nearest), with a warning naming both.
TEST_F(TextToQuillet, PaperComesFromTheJobThenTheQueueThenTheSystem) {
    const std::string ppd =
        dir_.write("queue.ppd", "*PPD-Adobe: \"4.3\"\n"
                                "*DefaultPageSize: A4\n"
                                "*PaperDimension A4/A4: \"595 842\"\n"
                                "*PaperDimension A5/A5: \"421 595\"\n"
                                "*PaperDimension AnsiA/ANSI A: \"612 792\"\n"
                                "*PaperDimension Tabloid/11x17: \"792 1224\"\n");
    const std::string mediaPpd =
        dir_.write("media.ppd", "*DefaultMedia: Long\n*PaperDimension Long/Long: \"612 1008\"\n");
    struct Case {
        const char* options;
        std::string ppdFile; // empty: no PPD
        const char* systemPaper;
        const char* paper;
        const char* warning; // empty: none
    };
    const std::string missing = dir_.file("missing.ppd");
    const Case cases[] = {
        {"", ppd, "letter", "A4", ""},
        {"PageSize=AnsiA", ppd, "a4", "Letter", ""},
        {"media=Letter", ppd, "a4", "Letter", ""},
        {"media=na_legal_8.5x14in", "", "a4", "Legal", ""},
        {"media=iso_a4_210x297mm,tray1", "", "letter", "A4", ""},
        {"media=Custom.210x297mm", "", "letter", "A4", ""},
        {"PageSize=A5", ppd, "a4", "Letter",
         "WARNING: Page size A5 (421 x 595 points) is not one of Letter, Legal and A4: "
         "printing on Letter\n"},
        {"media=Tabloid", ppd, "a4", "Legal",
         "WARNING: Page size Tabloid (792 x 1224 points) is not one of Letter, Legal and A4: "
         "printing on Legal\n"},
        {"media=iso_a3_297x420mm", "", "a4", "Legal",
         "WARNING: Page size iso_a3_297x420mm (842 x 1191 points) is not one of Letter, Legal "
         "and A4: printing on Legal\n"},
        {"media=tray1", ppd, "letter", "A4",
         "WARNING: media=tray1 names no page size: the queue's paper is used\n"},
        {"", mediaPpd, "a4", "Legal", ""},
        {"", missing, "a4", "A4", ""},
        {"", "", "a4", "A4", ""},
        {"", "", "executive", "Letter", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " PPD " + c.ppdFile + " system " + c.systemPaper);
        std::vector<std::pair<std::string, std::string>> env = {{"PAPERSIZE", c.systemPaper}};
        if (!c.ppdFile.empty()) {
            env.emplace_back("PPD", c.ppdFile);
        }
        ProgramResult r = filter(c.options, "word\n", false, "1", env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(contains(r.out, std::string("%%DocumentPaperSizes: ") + c.paper + "\n"));
        EXPECT_EQ(r.err, c.warning);
    }
}

// Standard options the filter cannot honour: one warning each, naming the option, and the
// job prints as without them.
TEST_F(TextToQuillet, UnsupportedStandardOptionsAreWarningsAndTheJobPrints) {
    struct Case {
        const char* options;
        const char* warnings;
    };
    const Case cases[] = {
        {"number-up=4", "WARNING: Option number-up=4 is not supported and is ignored\n"},
        {"columns=2 mirror", "WARNING: Option columns=2 is not supported and is ignored\n"
                             "WARNING: Option mirror=true is not supported and is ignored\n"},
        {"page-border=double number-up-layout=btlr",
         "WARNING: Option page-border=double is not supported and is ignored\n"
         "WARNING: Option number-up-layout=btlr is not supported and is ignored\n"},
        {"outputorder=reverse sides=two-sided-long-edge",
         "WARNING: Option outputorder=reverse is not supported and is ignored\n"
         "WARNING: Option sides=two-sided-long-edge is not supported and is ignored\n"},
        // The values Quillet prints anyway need no word.
        {"number-up=1 columns=1 nomirror page-border=none outputorder=normal sides=one-sided "
         "number-up-layout=lrtb",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ProgramResult r = filter(c.options, numberedLines(70));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.warnings);
        EXPECT_TRUE(r.out.ends_with("%%Trailer\n%%Pages: 2\n")) << r.out.substr(r.out.size() - 40);
        EXPECT_FALSE(contains(r.out, "shiftPage"));
    }
}

// A page list that reaches past the text prints the pages there are and says so; one that
// keeps no page of it says so too, rather than sending a blank job in silence.
TEST_F(TextToQuillet, PageListsPastTheTextAreWarnings) {
    struct Case {
        const char* options;
        int lines;
        const char* pages;
        const char* warning;
    };
    const Case cases[] = {
        {"page-ranges=1,4", 100, "%%Pages: 1\n",
         "WARNING: Quarterly Report: the text ends on page 2, before the last page asked for "
         "(4)\n"},
        {"page-ranges=3-5", 100, "%%Pages: 0\n",
         "WARNING: Quarterly Report: none of the pages asked for is in the text, which ends on "
         "page 2: nothing was printed\n"},
        {"page-set=even", 10, "%%Pages: 0\n",
         "WARNING: Quarterly Report: none of the pages asked for is in the text, which ends on "
         "page 1: nothing was printed\n"},
        // Up to the end, or the last page named is the last there is: nothing to say.
        {"page-ranges=2-", 100, "%%Pages: 1\n", ""},
        {"page-ranges=1,2", 132, "%%Pages: 2\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ProgramResult r = filter(c.options, numberedLines(c.lines));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(r.out.ends_with(std::string("%%Trailer\n") + c.pages))
            << r.out.substr(r.out.size() - 40);
        EXPECT_EQ(r.err, c.warning);
    }
}

} // namespace
