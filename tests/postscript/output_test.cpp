// Output names, run through the built program: a file, "-", the PRN spooler pipe, write
// failures, and an output that is one of the inputs.

#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::runQuillet;
using testsupport::TempDir;

// The end expected of a whole document. It fixes the page count at 1, so it fits just the tests
// whose input fills a single page.
const char kTrailer[] = "%%Trailer\n%%Pages: 1\n";

// The size test comes first: with a tail longer than s the unsigned subtraction would wrap and
// compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes an executable shell script into dir.
void writeScript(const TempDir& dir, const std::string& name, const std::string& body) {
    // Callers put bin alone on PATH, so a script is found by its bare name, and has to call other
    // programs by absolute path, as in /bin/cat.
    std::string path = dir.write("bin/" + name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
}

TEST(OutputNames, DashIsStandardOutputWithNothingElseOnIt) {
    TempDir dir;
    dir.write("in.txt", "hello\n");
    ProgramResult r = runQuillet({"-o-", "in.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // Searching backwards from position 0 can match only there, so this is a prefix test: one
    // stray byte before the document fails it.
    EXPECT_EQ(r.out.rfind("%!PS-Adobe-2.0\n", 0), 0u);
    EXPECT_TRUE(endsWith(r.out, kTrailer));
    // The banner and the page progress have to move to standard error here, or they would end up
    // inside the document.
    EXPECT_NE(r.err.find("Quillet v2.21"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("in.txt p. 1\n"), std::string::npos) << r.err;
    std::string doc = dir.write("out.ps", r.out);
    EXPECT_EQ(testsupport::documentProblems(doc), "");
}

TEST(OutputNames, PrinterWithoutSpoolerCannotBeOpened) {
    TempDir dir;
    dir.write("in.txt", "hello\n");
    ::mkdir(dir.file("bin").c_str(), 0755);
    // PATH holds just the empty bin directory, so neither lp nor lpr can be found. Both spellings
    // select the printer, and the message repeats the name as it was typed.
    for (const char* name : {"PRN", "prn"}) {
        ProgramResult r = runQuillet({std::string("-o") + name, "in.txt"}, dir.path(),
                                     {{"PATH", dir.file("bin")}});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(std::string("Unable to open ") + name + " for output\n"),
                  std::string::npos)
            << r.err;
    }
    // PRN is also the default output.
    ProgramResult r = runQuillet({"in.txt"}, dir.path(), {{"PATH", dir.file("bin")}});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unable to open PRN for output\n"), std::string::npos) << r.err;
}

// The spooler's only argument is the job title: the first file's name, "stdin" for
// standard input.
TEST(OutputNames, PrinterPipesTheDocumentToLpTitledWithTheFirstFile) {
    // The script records the argument count before the arguments, so "2 -t in.txt" shows that
    // option and title arrive as two separate words.
    const struct {
        std::vector<std::string> inputs;
        const char* args;
    } cases[] = {
        {{"in.txt", "-"}, "2 -t in.txt\n"},
        {{"-", "in.txt"}, "2 -t stdin\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs.front());
        TempDir dir;
        dir.write("in.txt", "hello\n");
        writeScript(dir, "lp",
                    "echo \"$# $@\" > \"$SPOOL_DIR/args\"\n/bin/cat > \"$SPOOL_DIR/job\"\n");
        // If lpr were run while lp exists, args would hold "lpr" and the comparison below would
        // fail.
        writeScript(dir, "lpr", "echo lpr > \"$SPOOL_DIR/args\"\n");
        ProgramResult r = runQuillet(c.inputs, dir.path(),
                                     {{"PATH", dir.file("bin")}, {"SPOOL_DIR", dir.path()}});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(dir.file("args")), c.args);
        std::string job = readFile(dir.file("job"));
        EXPECT_EQ(job.rfind("%!PS-Adobe-2.0\n", 0), 0u);
        // Still one page, though two inputs are named: standard input adds none here.
        EXPECT_TRUE(endsWith(job, kTrailer));
    }
}

TEST(OutputNames, LprWhereThereIsNoLp) {
    TempDir dir;
    const std::string in = dir.write("sub/in.txt", "hello\n");
    // With lpr as the only script in bin, the fallback is taken; it passes the title with -J where
    // lp gets -t.
    writeScript(dir, "lpr",
                "echo \"$# $@\" > \"$SPOOL_DIR/args\"\n/bin/cat > \"$SPOOL_DIR/job\"\n");
    ProgramResult r = runQuillet({"-oPrn", in}, dir.path(),
                                 {{"PATH", dir.file("bin")}, {"SPOOL_DIR", dir.path()}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(dir.file("args")), "2 -J in.txt\n") << "the name without its directory";
    EXPECT_TRUE(endsWith(readFile(dir.file("job")), kTrailer));
}

TEST(OutputNames, SpoolerFailureIsAWriteError) {
    TempDir dir;
    // Large enough that the writes outrun a spooler that reads nothing.
    std::string text;
    // 40000 lines of 50 bytes make 2,000,000 bytes of input, far above the usual 64 KiB of a Linux
    // pipe.
    for (int i = 0; i < 40000; ++i) {
        text += "a line of text that fills the pipe quickly enough\n";
    }
    dir.write("in.txt", text);
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"exit 3\n", "Error writing PRN: lp exited with status 3\n"},
        {"/bin/cat > /dev/null\nexit 1\n", "Error writing PRN: lp exited with status 1\n"},
    };
    // The first script exits without reading, so writing meets a closed pipe. The second takes the
    // whole job and then fails, which shows only in its exit status. Both must give the same kind
    // of message.
    for (const auto& c : cases) {
        writeScript(dir, "lp", c.script);
        ProgramResult r = runQuillet({"in.txt"}, dir.path(), {{"PATH", dir.file("bin")}});
        EXPECT_EQ(r.status, 1) << "killed by a signal when above 128: " << r.status;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(OutputNames, FullDiskIsReportedWithStatusOne) {
    TempDir dir;
    dir.write("in.txt", "hello\n");
    // On Linux /dev/full opens normally and fails each write with ENOSPC, so this reaches the
    // write error and not the open error.
    ProgramResult r = runQuillet({"-o/dev/full", "in.txt"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error writing /dev/full: No space left on device\n"), std::string::npos)
        << r.err;
}

TEST(OutputNames, FileIsCreatedOrTruncated) {
    TempDir dir;
    dir.write("in.txt", "hello\n");
    // Old bytes left behind the new document would show up as a run of z and push the trailer away
    // from the end.
    dir.write("out.ps", std::string(500000, 'z'));
    ProgramResult r = runQuillet({"-oout.ps", "in.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::string doc = readFile(dir.file("out.ps"));
    EXPECT_TRUE(endsWith(doc, kTrailer));
    EXPECT_EQ(doc.find("zzzz"), std::string::npos);

    ProgramResult missingDir = runQuillet({"-onodir/out.ps", "in.txt"}, dir.path());
    EXPECT_EQ(missingDir.status, 1);
    EXPECT_NE(
        missingDir.err.find("Unable to open nodir/out.ps for output: No such file or directory\n"),
        std::string::npos);
}

TEST(OutputNames, AnOutputThatIsAnInputIsRefusedUntouched) {
    TempDir dir;
    const std::string text = "precious text\n";
    dir.write("a.txt", text);
    dir.write("b.txt", "other\n");
    ::link(dir.file("a.txt").c_str(), dir.file("hard.txt").c_str());
    // The same name, another spelling of the path, and a hard link: comparing names as text would
    // catch only the first. The clashing file is the second input, so checking just the first one,
    // or checking each as its turn comes, would be too late.
    for (const char* output : {"-oa.txt", "-o./a.txt", "-ohard.txt"}) {
        ProgramResult r = runQuillet({output, "b.txt", "a.txt"}, dir.path());
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_NE(r.err.find("is also an input file"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(" p. "), std::string::npos) << "nothing printed: " << r.out;
        EXPECT_EQ(readFile(dir.file("a.txt")), text);
    }
}

} // namespace
