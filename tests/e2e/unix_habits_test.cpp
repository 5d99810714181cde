// The command-line habits of Unix text tools, against the built program: separated values,
// "--", -q, the long switches (in QUILLET.CFG too) and the guard of a separated -o. Each new
// form must give the document, console and messages of the attached form it stands for.
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::readFile;
using testsupport::runQuillet;
using testsupport::TempDir;

using Env = std::vector<std::pair<std::string, std::string>>;

// A run's document (its creation date taken out), console and messages.
struct Outcome {
    int status = -1;
    std::string document;
    std::string out;
    std::string err;
};

Outcome runFor(const TempDir& dir, const std::vector<std::string>& args, const Env& env = {}) {
    std::filesystem::remove(dir.file("out.ps"));
    ProgramResult r = runQuillet(args, dir.path(), env);
    Outcome o{r.status, readFile(dir.file("out.ps")), r.out, r.err};
    const size_t date = o.document.find("%%CreationDate");
    if (date != std::string::npos) {
        o.document.erase(date, o.document.find('\n', date) - date);
    }
    return o;
}

// A text of five pages of 66 lines, with a tab, a long line and a form feed.
std::string fivePages() {
    std::string text;
    for (int i = 1; i <= 5 * 66; ++i) {
        text += "line\t" + std::to_string(i) + (i == 7 ? std::string(120, 'x') : "") + "\n";
    }
    return text + "\fafter the form feed\n";
}

TEST(UnixHabits, EachNewFormGivesTheDocumentOfTheAttachedForm) {
    TempDir dir;
    dir.write("f.txt", fivePages());
    dir.write("-dash.txt", "a name that starts with a dash\n");
    dir.write("@at.txt", "a name that starts with an at sign\n");
    dir.write("--help", "a name that is a long switch\n");
    dir.write("u.txt", "Gr\u00f6\u00dfe \u2554\u2550\u2557\n");
    struct Row {
        std::vector<std::string> typed;
        std::vector<std::string> attached;
        Env typedEnv = {};
        Env attachedEnv = {};
        std::string config = ""; // QUILLET.CFG for the typed form
    };
    const std::vector<Row> rows = {
        {{"-o", "out.ps", "f.txt"}, {"-oout.ps", "f.txt"}},
        {{"-s", "12", "-F", "Courier", "-a", "3", "-oout.ps", "f.txt"},
         {"-s12", "-FCourier", "-a3", "-oout.ps", "f.txt"}},
        {{"-G", "2", "-P", "f", "-t", "4", "-H", "13", "-oout.ps", "f.txt"},
         {"-G2", "-Pf", "-t4", "-H13", "-oout.ps", "f.txt"}},
        {{"-L", ".5", "-R", "1", "-T", "1.5", "-B", "2", "-p", "a", "-i", "2", "-oout.ps", "f.txt"},
         {"-L.5", "-R1", "-T1.5", "-B2", "-pa", "-i2", "-oout.ps", "f.txt"}},
        {{"-oout.ps", "--", "-dash.txt", "@at.txt", "--help"},
         {"-oout.ps", "./-dash.txt", "./@at.txt", "./--help"}},
        {{"--header", "--line-numbers", "--landscape", "--two-up", "--wrap", "--output=out.ps",
          "f.txt"},
         {"-h", "-n", "-r", "-2", "-W", "-oout.ps", "f.txt"}},
        {{"--header-and-numbers", "--font=Courier", "--font-size=9", "--line-height=12",
          "--tab-size", "3", "--gray-bars=1", "--output", "out.ps", "f.txt"},
         {"-b", "-FCourier", "-s9", "-H12", "-t3", "-G1", "-oout.ps", "f.txt"}},
        {{"--margins=1", "--paper=LEGAL", "--tray=1", "--page-breaks=ignore", "-oout.ps", "f.txt"},
         {"-L1", "-R1", "-T1", "-B1", "-pg", "-i1", "-Pi", "-oout.ps", "f.txt"}},
        {{"--margins=1,.5,.3,2", "--left-margin", "2", "-oout.ps", "f.txt"},
         {"-L2", "-R.5", "-T.3", "-B2", "-oout.ps", "f.txt"}},
        {{"--top-margin=1", "--bottom-margin=1", "--right-margin=1", "-oout.ps", "f.txt"},
         {"-T1", "-B1", "-R1", "-oout.ps", "f.txt"}},
        {{"--pages=2-3", "-oout.ps", "f.txt"}, {"-a2", "-z3", "-oout.ps", "f.txt"}},
        {{"--pages=4-", "-oout.ps", "f.txt"}, {"-a4", "-oout.ps", "f.txt"}},
        {{"--pages=-2", "-oout.ps", "f.txt"}, {"-z2", "-oout.ps", "f.txt"}},
        {{"--pages", "3", "-oout.ps", "f.txt"}, {"-a3", "-z3", "-oout.ps", "f.txt"}},
        // The switches stand for the variables and win over them.
        {{"--code-page=850", "-oout.ps", "u.txt"},
         {"-oout.ps", "u.txt"},
         {{"QUILLET_CODEPAGE", "437"}},
         {{"QUILLET_CODEPAGE", "850"}}},
        {{"--code-page=437", "--encoding=codepage", "-oout.ps", "u.txt"},
         {"-oout.ps", "u.txt"},
         {{"QUILLET_CODEPAGE", "850"}, {"QUILLET_ENCODING", "utf-8"}},
         {{"QUILLET_ENCODING", "codepage"}}},
        {{"--encoding", "utf-8", "-oout.ps", "u.txt"},
         {"-oout.ps", "u.txt"},
         {{"QUILLET_ENCODING", "codepage"}},
         {{"QUILLET_ENCODING", "utf-8"}}},
        // In the configuration file, a value may be the next word there too.
        {{"-oout.ps", "f.txt"},
         {"-s12", "-h", "-L2", "-oout.ps", "f.txt"},
         {},
         {},
         "--font-size 12 --header\n-L 2\n"},
    };
    for (const Row& row : rows) {
        const std::string label = row.typed[0] + " " + row.typed[1];
        std::filesystem::remove(dir.file("QUILLET.CFG"));
        const Outcome attached = runFor(dir, row.attached, row.attachedEnv);
        if (!row.config.empty()) {
            dir.write("QUILLET.CFG", row.config);
        }
        const Outcome typed = runFor(dir, row.typed, row.typedEnv);
        EXPECT_EQ(typed.status, 0) << label << ": " << typed.err;
        EXPECT_FALSE(typed.document.empty()) << label;
        EXPECT_EQ(typed.document, attached.document) << label;
        EXPECT_EQ(typed.err, attached.err) << label;
        EXPECT_FALSE(typed.out.empty()) << label;
    }
    // The variables do change the document (so the rows above prove the switches win).
    EXPECT_NE(runFor(dir, {"-oout.ps", "u.txt"}, {{"QUILLET_CODEPAGE", "850"}}).document,
              runFor(dir, {"-oout.ps", "u.txt"}).document);
    EXPECT_NE(runFor(dir, {"-oout.ps", "u.txt"}, {{"QUILLET_ENCODING", "codepage"}}).document,
              runFor(dir, {"-oout.ps", "u.txt"}).document);
}

TEST(UnixHabits, QuietLeavesOutBannerAndCounterButNotTheMessages) {
    TempDir dir;
    dir.write("f.txt", fivePages());
    for (const char* quiet : {"-q", "--quiet"}) {
        const Outcome loud = runFor(dir, {"-oout.ps", "f.txt"});
        const Outcome hushed = runFor(dir, {quiet, "-oout.ps", "f.txt"});
        EXPECT_EQ(hushed.status, 0);
        EXPECT_EQ(hushed.document, loud.document);
        EXPECT_NE(loud.out.find("f.txt p. "), std::string::npos) << loud.out;
        EXPECT_EQ(hushed.out, "") << quiet;
        // The note of the cut line still goes to standard error.
        EXPECT_EQ(hushed.err, "f.txt: 1 line was cut at the right margin (-W wraps it)\n");
        EXPECT_EQ(hushed.err, loud.err);
        // The document on standard output stays alone there.
        const Outcome toStdout = runFor(dir, {quiet, "-o-", "f.txt"});
        EXPECT_EQ(toStdout.out.rfind("%!PS-Adobe-2.0\n", 0), 0u);
        EXPECT_EQ(toStdout.err, loud.err);
    }
}

TEST(UnixHabits, ASeparatedOutputReplacesOnlyADocument) {
    TempDir dir;
    dir.write("f.txt", "text\n");
    struct Row {
        std::vector<std::string> args;
        std::string before; // the output file's content before the run ("": none)
        int status;
        std::string err;
        bool replaced;
    };
    const std::string kText = "my notes\n";
    const std::vector<Row> rows = {
        {{"-o", "notes.txt", "f.txt"},
         kText,
         1,
         "Not replacing notes.txt: it is not a document (use -onotes.txt to replace it)\n",
         false},
        {{"--output", "notes.txt", "f.txt"},
         kText,
         1,
         "Not replacing notes.txt: it is not a document (use -onotes.txt to replace it)\n",
         false},
        // Without a file named the text is not read from a terminal: the name is refused
        // before anything else happens.
        {{"-o", "notes.txt"},
         kText,
         1,
         "Not replacing notes.txt: it is not a document (use -onotes.txt to replace it)\n",
         false},
        {{"-onotes.txt", "f.txt"}, kText, 0, "", true},
        {{"--output=notes.txt", "f.txt"}, kText, 0, "", true},
        {{"-o", "notes.txt", "f.txt"}, "%!PS-Adobe-2.0\nold\n", 0, "", true},
        {{"-o", "notes.txt", "f.txt"}, "%PDF-1.4\nold\n", 0, "", true},
        {{"-o", "notes.txt", "f.txt"}, "", 0, "", true},
        {{"-o", "notes.txt", "f.txt"},
         "%PDF\n",
         1,
         "Not replacing notes.txt: it is not a document (use -onotes.txt to replace it)\n",
         false},
    };
    for (const Row& row : rows) {
        std::filesystem::remove(dir.file("notes.txt"));
        dir.write("notes.txt", row.before);
        ProgramResult r = runQuillet(row.args, dir.path());
        const std::string label = row.args[0] + " [" + row.before.substr(0, 5) + "]";
        EXPECT_EQ(r.status, row.status) << label;
        EXPECT_EQ(r.err, row.err) << label;
        const std::string after = readFile(dir.file("notes.txt"));
        EXPECT_EQ(after == row.before, !row.replaced) << label;
        if (row.replaced) {
            EXPECT_EQ(after.rfind("%!PS-Adobe-2.0\n", 0), 0u) << label;
        }
    }
}

} // namespace
