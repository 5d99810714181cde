// End-to-end printing through the print spooler: without an output name quillet pipes the
// document to lp. The first group runs a private CUPS scheduler with a PDF queue and reads the
// printed text back from the PDF; the second puts stand-in spooler commands on PATH to show
// how a spooler's answer reaches the user.
#include "testsupport/private_cups.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::Env;
using testsupport::kCupsQueue;
using testsupport::kLpadmin;
using testsupport::kPdfToText;
using testsupport::PrivateCups;
using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::requestId;
using testsupport::runProgram;
using testsupport::runQuillet;
using testsupport::TempDir;

const std::string kFixtureDir = QUILLET_TEST_DATA "/spooler";
const std::string kFixture = "note.txt";
const std::string kFixtureWord = "Quokkamarmalade";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class Spooler : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = testsupport::privateCupsMissing();
        if (!missing.empty()) {
            GTEST_SKIP() << "no private print spooler: " << missing;
        }
        cups_ = std::make_unique<PrivateCups>(dir_);
        std::string error = cups_->start();
        ASSERT_TRUE(error.empty()) << error;
    }

    // quillet with the given arguments on the fixture folder, as a client of the private
    // scheduler, finding the CUPS lp on PATH.
    ProgramResult quillet(const std::vector<std::string>& args, const Env& extra = {}) {
        Env env = cups_->clientEnv();
        env.emplace_back("PATH", "/usr/bin:/bin");
        env.insert(env.end(), extra.begin(), extra.end());
        return runQuillet(args, kFixtureDir, env);
    }

    TempDir dir_;
    std::unique_ptr<PrivateCups> cups_; // stopped before dir_ goes
};

// A refusal is one line on standard error, naming the printer and giving the reason.
void expectRefusal(const ProgramResult& r, const std::string& reason) {
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(!r.err.empty() && r.err.back() == '\n') << r.err;
    EXPECT_TRUE(contains(r.err, "PRN")) << r.err;
    EXPECT_TRUE(contains(r.err, reason)) << r.err;
}

TEST_F(Spooler, DefaultOutputPrintsOnTheDefaultDestination) {
    struct Case {
        std::vector<std::string> args;
        bool header; // the file name shows only in the header
    };
    for (const Case& c : {Case{{kFixture}, false}, Case{{"-h", kFixture}, true}}) {
        SCOPED_TRACE(c.header ? "with headers" : "plain");
        ProgramResult r = quillet(c.args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        std::string job = requestId(r.out);
        ASSERT_FALSE(job.empty()) << "lp gave no request id: " << r.out;
        ASSERT_TRUE(cups_->waitCompleted(job)) << job << " did not complete\n" << cups_->logs();
        std::string pdf = cups_->pdfOf(job);
        ASSERT_FALSE(pdf.empty()) << job << " completed without a PDF\n" << cups_->logs();
        ProgramSpec toText;
        toText.args = {kPdfToText, pdf, "-"};
        ProgramResult text = runProgram(toText);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(contains(text.out, "The word to look for: " + kFixtureWord)) << text.out;
        EXPECT_EQ(contains(text.out, kFixture), c.header) << text.out;
    }
}

TEST_F(Spooler, RefusalsAreOneLineWithTheSpoolersReason) {
    expectRefusal(quillet({kFixture}, {{"LPDEST", "no-such-queue"}}), "does not exist");
    ProgramResult removed = cups_->client({kLpadmin, "-x", kCupsQueue});
    ASSERT_EQ(removed.status, 0) << removed.err;
    expectRefusal(quillet({kFixture}), "No default destination.");
}

// Stand-in spooler commands: shell scripts in a directory that becomes quillet's whole PATH.
class SpoolerCommand : public ::testing::Test {
  protected:
    // Writes an executable script `name` into bin/ (or another folder) with the given body.
    void script(const std::string& name, const std::string& body,
                const std::string& folder = "bin") {
        std::string path =
            dir_.write(folder + "/" + name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n");
        chmod(path.c_str(), 0755);
    }
    // Runs quillet in a UTF-8 locale, so that what is shown of the spooler's words is known.
    ProgramResult quillet(const std::string& path) {
        return runQuillet({kFixture}, kFixtureDir,
                          {{"PATH", path}, {"SPOOLED", spooled()}, {"LC_ALL", "C.UTF-8"}});
    }
    std::string spooled() const { return dir_.file("spooled.ps"); }

    TempDir dir_;
};

TEST_F(SpoolerCommand, AcceptedDocumentArrivesWholeWithStatusZero) {
    // lp is preferred even where a BSD lpr comes first on PATH: that one queues without a
    // daemon and still exits 0. What the spooler says while accepting is passed on.
    script("lpr", "cat >/dev/null; echo lpr >\"$SPOOLED.lpr\"", "bsd");
    // Control characters in what it says are shown as '?'.
    script("lp", "cat >\"$SPOOLED\"; printf 'lp: note from\\tthe spooler\\033[2J\\r\\n' >&2");
    ProgramResult r = quillet(dir_.file("bsd") + ":" + dir_.file("bin"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lp: note from\tthe spooler?[2J\n");
    EXPECT_FALSE(std::filesystem::exists(spooled() + ".lpr"));
    std::string doc = readFile(spooled());
    EXPECT_EQ(doc.rfind("%!PS-Adobe-2.0\n", 0), 0u) << doc.substr(0, 200);
    EXPECT_TRUE(contains(doc, kFixtureWord));
    EXPECT_TRUE(doc.ends_with("%%Trailer\n%%Pages: 1\n")) << doc.substr(doc.size() - 200);
}

TEST_F(SpoolerCommand, FailingSpoolerIsOneLineWithStatusOne) {
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    const Case cases[] = {
        {"refuses before reading", "echo 'lp: Error - printer is out of paper' >&2; exit 1",
         "Error writing PRN: lp: Error - printer is out of paper\n"},
        {"several lines of complaint",
         "cat >/dev/null; printf 'lp: first\\r\\n\\n  lp: second\\n' >&2; exit 2",
         "lp: first; lp: second\n"},
        {"killed", "kill -9 $$", "lp was ended by signal 9"},
        {"terminal escapes in the complaint",
         "printf 'lp: \\033]0;owned\\007no\\tqueue\\033[2J\\n' >&2; exit 1",
         "Error writing PRN: lp: ?]0;owned?no queue?[2J\n"},
        {"a C1 control and a bidi override in the complaint",
         "printf 'lp: \\302\\23331m\\342\\200\\256no queue\\n' >&2; exit 1",
         "Error writing PRN: lp: ?31m?no queue\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("lp", c.body);
        ProgramResult r = quillet(dir_.file("bin"));
        expectRefusal(r, c.reason);
    }
}

} // namespace
