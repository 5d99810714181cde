// Standard input as an input: piped in with no file named, named "-" among other names, and
// readable files that are not regular (a FIFO) or hidden, named exactly.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::TempDir;

// Runs quillet in dir with standard input `input`.
ProgramResult runWithInput(const TempDir& dir, const std::vector<std::string>& args,
                           const std::string& input) {
    ProgramSpec spec;
    spec.args = {QUILLET_EXE};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.setEnv = {{"HOME", dir.path()}, {"TZ", "UTC"}};
    spec.unsetEnv = {"QUILLET_CODEPAGE", "QUILLET_ENCODING"};
    spec.cwd = dir.path();
    spec.input = input;
    return testsupport::runProgram(spec);
}

// The strings of the page bodies ("(text)out") of a document, in order.
std::string printedLines(const std::string& doc) {
    std::string lines;
    for (size_t at = 0; (at = doc.find(")out\n", at)) != std::string::npos; at += 5) {
        size_t open = doc.rfind("\n(", at);
        lines += doc.substr(open + 2, at - open - 2) + "\n";
    }
    return lines;
}

TEST(StandardInput, IsPrintedWhenNoFileIsNamed) {
    TempDir dir;
    // The document goes to standard output, the progress to standard error.
    ProgramResult r = runWithInput(dir, {"-o-", "-h"}, "piped one\npiped two\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printedLines(r.out), "piped one\npiped two\n");
    EXPECT_NE(r.out.find("(stdin)("), std::string::npos) << "the header names stdin";
    EXPECT_NE(r.err.find("stdin p. 1\n"), std::string::npos) << r.err;
}

TEST(StandardInput, DashStandsAmongOtherNames) {
    TempDir dir;
    dir.write("a.txt", "from a\n");
    dir.write("b.txt", "from b\n");
    ProgramResult r = runWithInput(dir, {"-oout.ps", "a.txt", "-", "b.txt"}, "from stdin\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printedLines(readFile(dir.file("out.ps"))), "from a\nfrom stdin\nfrom b\n");
    EXPECT_NE(r.out.find("a.txt p. 1\nstdin p. 1\nb.txt p. 1\n"), std::string::npos) << r.out;
}

TEST(StandardInput, NamedFifoAndHiddenFileArePrinted) {
    TempDir dir;
    dir.write(".hidden", "hidden text\n");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::thread writer([&] {
        // Opening blocks until quillet opens the other end.
        FILE* f = std::fopen(dir.file("pipe").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("through the fifo\n", f);
        std::fclose(f);
    });
    ProgramResult r = runWithInput(dir, {"-oout.ps", "pipe", ".hidden"}, "");
    writer.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(printedLines(readFile(dir.file("out.ps"))), "through the fifo\nhidden text\n");
}

// A response file named on purpose may be any readable file: here standard input.
TEST(StandardInput, ResponseFileNamedOnPurposeIsRead) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    ProgramResult r = runWithInput(dir, {"@/dev/stdin", "-oout.ps", "a.txt"}, "-h\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readFile(dir.file("out.ps")).find("(a.txt)("), std::string::npos) << "no header";
}

} // namespace
