// Settings that cannot print are refused before anything is written, against the built
// program: status 1, one line naming the switch and why, an existing output file left as it
// was; settings at the edge of what fits still print.
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::runQuillet;
using testsupport::TempDir;

const char kOldDocument[] = "%!PS-Adobe-2.0\n% the document of an earlier run\n";

TEST(Refusals, SettingsThatLeaveNothingToPrintAreRefusedInOneLine) {
    TempDir dir;
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    dir.write("notes.txt", text);
    struct Row {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Row> rows = {
        {{"-s0"}, "Option -s0: the font size must be at least 1 point"},
        {{"-s1000"}, "Option -s1000: the font size leaves no room for a character on Letter paper"},
        {{"-s750", "-FCourier", "-W"},
         "Option -s750: the font size leaves no room for a line on Letter paper"},
        {{"-H800"}, "Option -H800: the line height leaves no room for a line on Letter paper"},
        // The header and footer take two lines of the height.
        {{"-H300", "-h"},
         "Option -H300: the line height leaves no room for a line on Letter paper"},
        {{"-L9", "-R9"}, "Option -L9: the margins leave no room for text on Letter paper"},
        {{"-R8.3"}, "Option -R8.3: the margins leave no room for text on Letter paper"},
        {{"-T6", "-B6"}, "Option -T6: the margins leave no room for text on Letter paper"},
        {{"-T5.5", "-B6.1", "-pa"}, "Option -B6.1: the margins leave no room for text on A4 paper"},
        {{"-T8", "-B8", "-pg"}, "Option -T8: the margins leave no room for text on Legal paper"},
        // Landscape turns the page: the side margins set the height.
        {{"-L4.2", "-R4.2", "-r"},
         "Option -L4.2: the margins leave no room for text on Letter paper"},
        // Two-up doubles the margins of each half sheet.
        {{"-L4.3", "-R4.3", "-2"},
         "Option -L4.3: the margins leave no room for text on Letter paper"},
        {{"-T2.8", "-B2.8", "-2"},
         "Option -T2.8: the margins leave no room for text on Letter paper"},
        {{"-T3", "-B3", "-2", "-r"},
         "Option -T3: the margins leave no room for text on Letter paper"},
        {{"--margins=20"}, "Option -L20: the margins leave no room for text on Letter paper"},
        {{"-a5", "-z2"}, "Option -a5: the page range starts after its last page (-z2)"},
        {{"--pages=1000-"}, "Option -a1000: the page range starts after its last page (-z999)"},
    };
    for (const Row& row : rows) {
        const std::string label = row.args[0] + (row.args.size() > 1 ? " " + row.args[1] : "");
        dir.write("out.ps", kOldDocument);
        std::vector<std::string> args = row.args;
        args.insert(args.end(), {"-oout.ps", "notes.txt"});
        ProgramResult r = runQuillet(args, dir.path());
        EXPECT_EQ(r.status, 1) << label;
        EXPECT_EQ(r.err, row.err + "\n") << label;
        EXPECT_EQ(readFile(dir.file("out.ps")), kOldDocument) << label;
        // The banner only: no file was started.
        EXPECT_EQ(r.out.find("notes.txt"), std::string::npos) << label << ": " << r.out;
    }
}

TEST(Refusals, SettingsAtTheEdgeStillPrint) {
    TempDir dir;
    dir.write("notes.txt", "one\ntwo\nthree\n");
    // One line per page, one cell per line, the smallest font, a one-page range.
    const std::vector<std::vector<std::string>> rows = {
        {"-H700"},
        {"-s500"},
        {"-s1", "-h", "-n"},
        {"-L3.9", "-R3.9", "-W"},
        {"-T5.2", "-B5.2", "-h"},
        {"-a2", "-z2", "-H400"},
        {"-L2", "-R2", "-2", "-r"},
    };
    for (const auto& args : rows) {
        std::vector<std::string> all = args;
        all.insert(all.end(), {"-oout.ps", "notes.txt"});
        ProgramResult r = runQuillet(all, dir.path());
        EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
        EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "") << args[0];
    }
}

} // namespace
