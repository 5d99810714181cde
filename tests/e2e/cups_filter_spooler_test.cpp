// texttoquillet as the text filter of a real CUPS scheduler: the private scheduler runs its
// filters from a directory holding the system's filters plus the built texttoquillet and
// reads quillet.convs, so every text job on its cups-pdf queue is printed by Quillet. What
// reaches the PDF is read back with pdffonts, pdfinfo and pdftotext.
#include "testsupport/ghostscript.h"
#include "testsupport/private_cups.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::kLp;
using testsupport::kPdfToText;
using testsupport::PrivateCups;
using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::requestId;
using testsupport::runProgram;
using testsupport::TempDir;

const std::string kPdfFonts = "/usr/bin/pdffonts";
const std::string kPdfInfo = "/usr/bin/pdfinfo";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string popplerOutput(const std::vector<std::string>& args) {
    ProgramSpec spec;
    spec.args = args;
    ProgramResult r = runProgram(spec);
    return r.status == 0 ? r.out : "(" + args[0] + " failed: " + r.err + ")";
}

class CupsFilter : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = testsupport::privateCupsMissing();
        if (missing.empty() && access(kPdfFonts.c_str(), X_OK) != 0) {
            missing = kPdfFonts + " is missing (package poppler-utils)";
        }
        if (!missing.empty()) {
            GTEST_SKIP() << "no private print spooler: " << missing;
        }
        cups_ = std::make_unique<PrivateCups>(dir_);
        cups_->addFilter(TEXTTOQUILLET_EXE, QUILLET_CONVS);
        std::string error = cups_->start();
        ASSERT_TRUE(error.empty()) << error;
    }

    // Sends a text file with lp and the given options; the PDF cups-pdf made of it.
    std::string print(const std::string& name, const std::string& content,
                      const std::vector<std::string>& options) {
        std::string file = dir_.write("jobs/" + name, content);
        std::vector<std::string> args = {kLp, "-t", "Job " + name};
        for (const std::string& o : options) {
            args.insert(args.end(), {"-o", o});
        }
        args.push_back(file);
        ProgramResult r = cups_->client(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string job = requestId(r.out);
        EXPECT_FALSE(job.empty()) << "lp gave no request id: " << r.out << r.err;
        if (job.empty()) {
            return "";
        }
        EXPECT_TRUE(cups_->waitCompleted(job)) << job << " did not complete\n" << cups_->logs();
        std::string pdf = cups_->pdfOf(job);
        EXPECT_FALSE(pdf.empty()) << job << " completed without a PDF\n" << cups_->logs();
        return pdf;
    }

    TempDir dir_;
    std::unique_ptr<PrivateCups> cups_; // stopped before dir_ goes
};

std::string numberedLines(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "line " + std::to_string(i) + " Quokkamarmalade\n";
    }
    return text;
}

TEST_F(CupsFilter, PrettyPrintedLandscapeJobIsPrintedByQuillet) {
    std::string pdf = print("words.txt", numberedLines(100), {"prettyprint", "landscape"});
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(contains(popplerOutput({kPdfFonts, pdf}), "Type 3"));
    std::string info = popplerOutput({kPdfInfo, pdf});
    EXPECT_TRUE(contains(info, "Creator:         Quillet")) << info;
    // Landscape once: the text runs along the long side (turned by 90, not by 180).
    EXPECT_TRUE(contains(info, "Page rot:        90")) << info;
    std::string text = popplerOutput({kPdfToText, pdf, "-"});
    EXPECT_TRUE(contains(text, "line 1 Quokkamarmalade")) << text;
    EXPECT_TRUE(contains(text, "line 100 Quokkamarmalade")) << text;
    EXPECT_TRUE(contains(text, "Job words.txt")) << text;
}

TEST_F(CupsFilter, PageRangeAndCopiesAreAppliedOnce) {
    struct Case {
        std::vector<std::string> options;
        const char* pages;
    };
    for (const Case& c : {Case{{"page-ranges=2-3"}, "Pages:           2\n"},
                          Case{{"number-up=2"}, "Pages:           2\n"},
                          Case{{"copies=2"}, "Pages:           8\n"}}) {
        SCOPED_TRACE(c.options[0]);
        std::string pdf = print("pages.txt", numberedLines(250), c.options);
        ASSERT_FALSE(pdf.empty());
        std::string info = popplerOutput({kPdfInfo, pdf});
        EXPECT_TRUE(contains(info, c.pages)) << info;
    }
}

// The queue's PPD (cups-pdf's) has A4 as its default size: a job without options comes out
// on A4, one asking for Letter on Letter (the scheduler hands the filter the PPD's name for
// it); a page list gives the pages it names.
TEST_F(CupsFilter, QueuePaperAndPageListsReachThePdf) {
    struct Case {
        std::vector<std::string> options;
        const char* shows;
    };
    for (const Case& c : {Case{{}, "Page size:       595 x 842 pts (A4)"},
                          Case{{"media=Letter"}, "Page size:       612 x 792 pts (letter)"},
                          Case{{"page-ranges=1-2,4"}, "Pages:           3\n"}}) {
        SCOPED_TRACE(c.options.empty() ? "no options" : c.options[0]);
        std::string pdf = print("paper.txt", numberedLines(250), c.options);
        ASSERT_FALSE(pdf.empty());
        std::string info = popplerOutput({kPdfInfo, pdf});
        EXPECT_TRUE(contains(info, c.shows)) << info;
    }
}

TEST_F(CupsFilter, PageListPastTheEndPrintsWhatThereIsWithAWarningInTheLog) {
    std::string pdf = print("short.txt", numberedLines(100), {"page-ranges=2,9"});
    ASSERT_FALSE(pdf.empty());
    EXPECT_TRUE(contains(popplerOutput({kPdfInfo, pdf}), "Pages:           1\n"));
    EXPECT_TRUE(contains(popplerOutput({kPdfToText, pdf, "-"}), "line 100 Quokkamarmalade"));
    EXPECT_TRUE(contains(cups_->errorLog(),
                         "Job short.txt: the text ends on page 2, before the last "
                         "page asked for (9)"))
        << cups_->logs();
}

TEST_F(CupsFilter, CodePageBoxesArePrinted) {
    // A double-lined box top of 40 characters (code page 437): its two lines are unbroken
    // runs of dark pixels across the box, which no letter row makes.
    std::string box = "\xC9" + std::string(38, '\xCD') + "\xBB\n\xBA Boxed" + std::string(32, ' ') +
                      "\xBA\n\xC8" + std::string(38, '\xCD') + "\xBC\n";
    std::string pdf = print("box.txt", box, {"quillet-code-page=437"});
    ASSERT_FALSE(pdf.empty());
    std::vector<testsupport::GrayPage> pages = testsupport::renderGray(pdf, 72);
    ASSERT_EQ(pages.size(), 1u);
    const testsupport::GrayPage& page = pages[0];
    int longest = 0;
    for (int y = 0; y < page.height; ++y) {
        int run = 0;
        for (int x = 0; x < page.width; ++x) {
            run = page.at(x, y) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // 40 characters of 6 points at 72 dpi: 240 pixels.
    EXPECT_GE(longest, 230);
    EXPECT_TRUE(contains(popplerOutput({kPdfToText, pdf, "-"}), "Boxed"));
}

// The private filter directory beside a filter installed on the machine under the built
// filter's name, as a file and as the link a manual install makes: the installed file keeps
// its bytes, the private directory holds a fresh copy of the built filter where it goes and
// links for everything else. (A directory made up here stands for the system's, so this runs
// without root and without a package installed.)
TEST(CupsFilterDirectory, BuiltFilterNeverReplacesTheInstalledOne) {
    namespace fs = std::filesystem;
    const std::string built = readFile(TEXTTOQUILLET_EXE);
    ASSERT_FALSE(built.empty());
    for (bool installedAsLink : {false, true}) {
        SCOPED_TRACE(installedAsLink ? "installed as a link" : "installed as a file");
        TempDir dir;
        const std::string installed = dir.write("usr/local/texttoquillet", "installed filter\n");
        dir.write("system/pstops", "pstops\n");
        if (installedAsLink) {
            fs::create_symlink(installed, dir.file("system/texttoquillet"));
        } else {
            fs::rename(installed, dir.file("system/texttoquillet"));
        }
        std::string error = testsupport::makeFilterDir(dir.file("system"), dir.file("private"),
                                                       {TEXTTOQUILLET_EXE});
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(readFile(dir.file(installedAsLink ? "usr/local/texttoquillet"
                                                    : "system/texttoquillet")),
                  "installed filter\n");
        const fs::path copy = dir.file("private/texttoquillet");
        EXPECT_EQ(fs::symlink_status(copy).type(), fs::file_type::regular);
        EXPECT_EQ(readFile(copy.string()), built);
        struct stat st {};
        ASSERT_EQ(stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0755u);
        EXPECT_TRUE(fs::is_symlink(dir.file("private/pstops")));
        EXPECT_EQ(readFile(dir.file("private/pstops")), "pstops\n");
    }
}

} // namespace
