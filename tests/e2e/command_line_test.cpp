// End-to-end runs of the built quillet: help, errors, configuration and response files and
// wildcards, as a user meets them on the command line.
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::runQuillet;
using testsupport::TempDir;

// The help text is compared byte for byte, so a change in the program's usage text, its tabs or
// its spacing has to be made here as well.
const std::string kUsage =
    "\nSyntax:  Quillet [options] [files]\t(No files for screen interface)\n"
    " -?    Display help\n"
    " -h    Headers/footers\n"
    " -n    Line numbers\n"
    " -b    Both headers/footers and line numbers\n"
    " -r    Rotate to landscape mode\n"
    " -2    Shrink two pages to one sheet\n"
    " -W    Wrap lines longer than 80 characters (default=off)\n"
    " -Fxxx Use font xxx (default Quillet)\n"
    " -sxxx Font size xxx points (default 10)\n"
    " -Hxxx Line height xxx points (default 0.00 means calculate from font size)\n"
    " -Lxxx -Rxxx Left/right margins xxx inches (default 0.75 in, min 0.25 in)\n"
    " -Txxx -Bxxx Top/bottom margins xxx inches (default 0.45 in, min 0.25 in)\n"
    " -txxx Set tab size to xxx spaces (default 8)\n"
    " -oxxx Output to xxx (default PRN)\n"
    " -axxx -zyyy Print from page xxx to page yyy (default from 1 to 999)\n"
    " -px   Use paper size x: l = letter (default), g = legal, a = a4\n"
    " -ix   Paper Input from tray x: a = auto select, 1 = tray one, 2 = tray two\n"
    " -Px   Page breaks x: n=normal, i=ignore form feeds, f=only on form feeds\n"
    " -Gxx  Print using gray bar shading:  xx lines per bar (default=0 - none)\n"
    " -PTOFF, -PTON  Disable or Enable the paper tray selection options\n";

// The two banner lines: the first names the program and its version.
void expectBanner(const std::string& text) {
    // rfind with start 0 can match only at the beginning. The ASSERT lines return from this helper
    // alone; the calling test goes on to its next check.
    ASSERT_EQ(text.rfind("Quillet v2.21 ", 0), 0u) << text;
    size_t first = text.find('\n');
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find('\n', first + 1), std::string::npos) << text;
}

// The console text after the banner.
std::string afterBanner(const std::string& text) {
    // Drops everything up to the second newline. Text with fewer than two newlines comes back
    // whole, so output without a full banner shows up in the failed comparison.
    size_t first = text.find('\n');
    size_t second = first == std::string::npos ? first : text.find('\n', first + 1);
    return second == std::string::npos ? text : text.substr(second + 1);
}

// Runs a shell command line in cwd in which "$0" is the built quillet, for the redirections
// a user's shell makes.
ProgramResult runInShell(const std::string& command, const std::string& cwd) {
    testsupport::ProgramSpec spec;
    // sh -c takes the word after the command as $0. With exec the program replaces the shell, so
    // the status returned is the program's own.
    spec.args = {"/bin/sh", "-c", command, QUILLET_EXE};
    spec.cwd = cwd;
    spec.setEnv = {{"HOME", cwd}, {"PAPERSIZE", "letter"}};
    spec.unsetEnv = {"QUILLET_CODEPAGE", "PRINTER", "LPDEST", "PAPERCONF", "XDG_CONFIG_HOME"};
    return testsupport::runProgram(spec);
}

bool startsWith(const std::string& text, const std::string& head) {
    return text.rfind(head, 0) == 0;
}

TEST(CommandLine, HelpWritesBannerAndUsageOnly) {
    TempDir dir;
    // With file names too: they are not even expanded. --help acts wherever it stands, even
    // after a word that would fail, and adds the long switches after the usage text.
    const std::string longOptions = "\nLong options (in QUILLET.CFG too; a value may also "
                                    "follow as the next word):\n --header ";
    for (auto args : std::vector<std::vector<std::string>>{{"-?"},
                                                           {"-h", "-?", "nomatch*.txt"},
                                                           {"--help"},
                                                           {"-x", "@missing.rsp", "--help"},
                                                           {"-q", "--help"}}) {
        ProgramResult r = runQuillet(args, dir.path());
        EXPECT_EQ(r.status, 0);
        expectBanner(r.out);
        const std::string text = afterBanner(r.out);
        // With --help only the beginning of the added text is compared. Without it the substring
        // runs to the end and must be empty, so nothing may follow the usage text.
        const bool withLong = std::find(args.begin(), args.end(), "--help") != args.end();
        EXPECT_EQ(text.substr(0, kUsage.size()), kUsage);
        EXPECT_EQ(text.substr(kUsage.size(), withLong ? longOptions.size() : std::string::npos),
                  withLong ? longOptions : "")
            << args[0];
        EXPECT_EQ(r.err, "");
    }
}

// The version line comes alone, without the banner, and wins over a bad option before it and over
// --help after it.
TEST(CommandLine, VersionWritesOneLineWherever) {
    TempDir dir;
    for (auto args : std::vector<std::vector<std::string>>{
             {"--version"}, {"-x", "--version", "nomatch*.txt"}, {"--version", "--help"}}) {
        ProgramResult r = runQuillet(args, dir.path());
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.out, "Quillet v2.21\n") << args[0];
        EXPECT_EQ(r.err, "") << args[0];
    }
}

// The -o- stands in the configuration file, so that file must have been read before the help text
// picks its stream. Otherwise the banner would land where the document belongs.
TEST(CommandLine, DocumentOnStandardOutputMovesTheConsoleToStandardError) {
    TempDir dir;
    dir.write("QUILLET.CFG", "-o-\n");
    ProgramResult r = runQuillet({"-?"}, dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    expectBanner(r.err);
    EXPECT_EQ(afterBanner(r.err), kUsage);
}

TEST(CommandLine, ErrorsWriteOneExactLineAndEndWithStatusOne) {
    // Rows that expect this line prove that their words were accepted: the run got as far as
    // opening the output, which fails because nodir does not exist.
    const std::string kNoOutput =
        "Unable to open nodir/x.ps for output: No such file or directory\n";
    // The place of a word matters. A bad option before -? stops the run with status 1 and no help,
    // while after -? it is reported but the help still appears with status 0; a missing response
    // file stops the run even then. Once -h stands before it, -PTON is no longer the tray switch
    // but -P with a bad value. A leading slash, as in /h, makes a file name and not an option.
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int status;
        bool usage;
    } cases[] = {
        {{"-x"},
         "Error: Invalid option -x\n"
         "Type quillet --help for the list of options\n",
         1,
         false},
        {{"-x", "-?"},
         "Error: Invalid option -x\n"
         "Type quillet --help for the list of options\n",
         1,
         false},
        {{"-?", "-x"},
         "Error: Invalid option -x\n"
         "Type quillet --help for the list of options\n",
         0,
         true},
        {{"--verbose"},
         "Error: Invalid option --verbose\n"
         "Type quillet --help for the list of options\n",
         1,
         false},
        {{"-F"}, "Option -F must be followed by a string\n", 1, false},
        {{"-h", "-o"}, "Option -o must be followed by a string\n", 1, false},
        {{"--font-size=big"}, "Option --font-size must be followed by an integer\n", 1, false},
        {{"--paper", "A5"},
         "Option --paper must be followed by one of: letter, legal, a4\n",
         1,
         false},
        {{"--margins=1,2"},
         "Option --margins must be followed by one number or four separated by commas\n",
         1,
         false},
        {{"--pages=x-3"},
         "Option --pages must be followed by a page range (A-Z, A-, -Z or N)\n",
         1,
         false},
        {{"--wrap=yes"}, "Option --wrap takes no value\n", 1, false},
        {{"--encoding=latin-1"},
         "Option --encoding must be followed by one of: auto, utf-8, codepage or an 8-bit "
         "character set\n",
         1,
         false},
        {{"--code-page=1252", "-onodir/x.ps"},
         "Option --code-page must be followed by one of: 437, 850, 852, 860, 863, 865\n",
         1,
         false},
        {{"--nonsense"},
         "Error: Invalid option --nonsense\nType quillet --help for the list of options\n",
         1,
         false},
        {{"-sbig"}, "Option -s must be followed by an integer\n", 1, false},
        // Hexadecimal: 0, then x; accepted, so standard input (no terminal here) is printed.
        {{"-L0x1", "-onodir/x.ps"}, kNoOutput, 1, false},
        {{"-H-1"}, "Option -H must be followed by a number\n", 1, false},
        {{"-h", "-PTON"}, "Option -P must be followed by one of: n, i, f\n", 1, false},
        {{"-ptoff"}, "Option -p must be followed by one of: l, g, a\n", 1, false},
        {{"-?", "@missing.rsp"}, "Could not find file: missing.rsp\n", 1, false},
        {{"nomatch*.txt", "/h", "sub/x.c"},
         "No files matching nomatch*.txt\nNo files matching /h\nNo files matching sub/x.c\n",
         1,
         false},
        {{"-onodir/x.ps"}, kNoOutput, 1, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ProgramResult r = runQuillet(c.args, dir.path());
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.err, c.err) << label;
        EXPECT_EQ(r.status, c.status) << label;
        expectBanner(r.out);
        EXPECT_EQ(afterBanner(r.out), c.usage ? kUsage : "") << label;
    }
}

// The file in HOME is found under a lower-case name. Once the current directory has one as well,
// that one decides: its name without a match ends the run with status 1, where the -? in HOME
// would have ended it with 0.
TEST(CommandLine, ConfigurationFileIsFoundInCurrentDirectoryThenHome) {
    TempDir cwd, home;
    home.write("quillet.cfg", "-?\n");
    ProgramResult r = runQuillet({}, cwd.path(), {{"HOME", home.path()}});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(afterBanner(r.out), kUsage);

    cwd.write("QUILLET.CFG", "; names here mean no options screen\nnotthere.txt\n");
    r = runQuillet({}, cwd.path(), {{"HOME", home.path()}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No files matching notthere.txt\n");
}

TEST(CommandLine, ConfigurationFileBesideTheProgram) {
    // A copy of the program in a directory of its own, with HOME unset.
    TempDir bin, cwd;
    const std::string exe = bin.file("quillet");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    // The bad option -x stands only in this file, so the error proves that it was read; the
    // command line itself has nothing wrong.
    bin.write("Quillet.CFG", "-x\n");
    testsupport::ProgramSpec spec;
    spec.args = {exe, "-h"};
    spec.cwd = cwd.path();
    spec.unsetEnv = {"HOME"};
    ProgramResult r = testsupport::runProgram(spec);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Invalid option -x\n"
                     "Type quillet --help for the list of options\n");
}

// The current directory has no lists directory, so @lists/set1.rsp can only be found by looking
// for set1.rsp in HOME; -sx then fails as -s with the value x. @HELP.RSP finds help.rsp, so the
// case of the name does not matter.
TEST(CommandLine, ResponseFileWordsActInPlace) {
    TempDir cwd, home;
    home.write("set1.rsp", "-sx\n");
    cwd.write("help.rsp", "-?\n");
    // Found through HOME by its file part; its bad word stops the run.
    ProgramResult r = runQuillet({"@lists/set1.rsp"}, cwd.path(), {{"HOME", home.path()}});
    EXPECT_EQ(r.err, "Option -s must be followed by an integer\n");
    EXPECT_EQ(r.status, 1);
    r = runQuillet({"@HELP.RSP"}, cwd.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(afterBanner(r.out), kUsage);
}

TEST(CommandLine, WildcardsPrintMatchingFilesInNameOrder) {
    TempDir dir;
    dir.write("b.txt", "second\n");
    dir.write("A.TXT", "first\n");
    dir.write(".hidden.txt", "never\n");
    ProgramResult r = runQuillet({"-oout.ps", "*.TXT"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string progress = afterBanner(r.out);
    EXPECT_LT(progress.find("A.TXT"), progress.find("b.txt")) << progress;
    EXPECT_EQ(progress.find(".hidden"), std::string::npos);
    EXPECT_FALSE(testsupport::readFile(dir.file("out.ps")).empty());
}

// a.txt matches, yet one name without a match is enough to stop the run. Names are expanded before
// the output is opened, so not even an empty out.ps appears.
TEST(CommandLine, AnUnmatchedNameStopsTheRunBeforeTheOutputIsOpened) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    ProgramResult r = runQuillet({"-oout.ps", "a.txt", "b*.txt"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No files matching b*.txt\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

// Banner and progress move to standard error here; a single banner line on standard output would
// come before %!PS and spoil the document.
TEST(CommandLine, DocumentOnStandardOutputStaysClean) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    ProgramResult r = runQuillet({"-o-", "a.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("%!PS", 0), 0u);
    expectBanner(r.err);
}

// The shell creates all.txt before the program starts, so the quoted *.txt, which the program
// expands itself, matches it, and printing it would feed the output back in. A device such as
// /dev/null may be both input and output. /dev/full can be opened but fails writes with no space
// left, and 2>&1 puts counter and error into one stream so that the line break between them can be
// checked.
TEST(CommandLine, StandardOutputAsTheDocumentOrTheConsole) {
    struct Case {
        const char* situation;
        std::string command;
        int status;
        std::string out; // after the banner when the banner is on standard output; a prefix
                         // of the document otherwise
        std::string err; // after the banner when it is on standard error
    } cases[] = {
        {"a name of the file standard output writes to", "exec \"$0\" -o/dev/stdout a.txt", 0,
         "%!PS-Adobe-2.0\n", "a.txt p. 1\n"},
        {"a page counter line ended before the error", "exec \"$0\" -o/dev/full a.txt 2>&1", 1,
         "a.txt p. 1\nError writing /dev/full: No space left on device\n", ""},
        {"a failed write to standard output", "exec \"$0\" -o- a.txt >/dev/full", 1, "",
         "a.txt p. 1\nError writing standard output: No space left on device\n"},
        {"standard output redirected into an input", "exec \"$0\" -o- '*.txt' >all.txt", 1, "",
         "Standard output is also an input file (all.txt)\n"},
        {"a device that is both an input and the output", "exec \"$0\" -o/dev/null /dev/null a.txt",
         0, "/dev/null\na.txt p. 1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        TempDir dir;
        dir.write("a.txt", "text\n");
        ProgramResult r = runInShell(c.command, dir.path());
        EXPECT_EQ(r.status, c.status) << r.err;
        // The value of out picks the check. Starting with %!PS, it is a prefix of the document and
        // the console is on standard error; other text is the console itself on standard output;
        // empty means that standard output must receive nothing.
        if (startsWith(c.out, "%!PS")) {
            EXPECT_TRUE(startsWith(r.out, c.out)) << r.out.substr(0, 200);
            expectBanner(r.err);
            EXPECT_EQ(afterBanner(r.err), c.err);
        } else if (!c.out.empty()) {
            expectBanner(r.out);
            EXPECT_EQ(afterBanner(r.out), c.out);
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_EQ(r.out, "");
            expectBanner(r.err);
            EXPECT_EQ(afterBanner(r.err), c.err);
        }
    }
    // Redirected into an input, nothing at all was written there.
    TempDir dir;
    dir.write("a.txt", "text\n");
    runInShell("exec \"$0\" -o- '*.txt' >all.txt", dir.path());
    EXPECT_EQ(testsupport::readFile(dir.file("all.txt")), "");
}

// With descriptor 1 closed, the next file opened would get number 1, the lowest free one, and
// console text could then be written into the document. The checks of the first line and of the
// last ones show a document without such text around it.
TEST(CommandLine, ClosedStandardDescriptorsDoNotCatchTheDocument) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    ProgramResult r = runInShell("exec \"$0\" -oout.ps a.txt >&-", dir.path());
    EXPECT_EQ(r.status, 0);
    const std::string doc = testsupport::readFile(dir.file("out.ps"));
    EXPECT_TRUE(startsWith(doc, "%!PS-Adobe-2.0\n")) << doc.substr(0, 200);
    EXPECT_TRUE(doc.ends_with("%%Trailer\n%%Pages: 1\n"));
}

// Eight blocks are 4096 or 8192 bytes, depending on the shell's block size. The failure must leave
// the earlier document under its name, which rules out writing into out.ps directly.
TEST(CommandLine, AFileOutputTakesItsNameOnlyWhenTheDocumentIsComplete) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    const std::string earlier = dir.write("out.ps", "the earlier document");
    ::chmod(earlier.c_str(), 0640);
    // The file-size limit (in blocks of 512 bytes or more) is far below the document's size.
    ProgramResult r = runInShell("ulimit -f 8; exec \"$0\" -oout.ps a.txt", dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error writing out.ps: File too large\n");
    EXPECT_EQ(testsupport::readFile(earlier), "the earlier document");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "out.ps"})) << "a temporary file is left";

    // A complete document replaces the file and keeps its permissions.
    r = runQuillet({"-oout.ps", "a.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(testsupport::readFile(earlier).ends_with("%%Trailer\n%%Pages: 1\n"));
    struct stat st;
    ASSERT_EQ(::stat(earlier.c_str(), &st), 0);
    // A new file put in place of the old one has a mode of its own, so the 0640 set above is there
    // only if it was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(CommandLine, FileNamesOnTheConsoleShowControlCharactersAsQuestionMarks) {
    TempDir dir;
    // The name holds ESC, BEL and ESC, in sequences that would make a terminal change its title
    // and clear its screen. Each of the three bytes becomes one question mark on the console,
    // while the file is still opened under its real name.
    dir.write("a\x1B]0;owned\x07\x1B[2J.txt", "text\n");
    ProgramResult r = runQuillet({"-oout.ps", "a*.txt"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(afterBanner(r.out), "a?]0;owned??[2J.txt p. 1\n");
}

TEST(CommandLine, PaperComesFromTheSystemUnlessTheOptionsChooseIt) {
    // Three sources in rising order of weight: the system's paper size, QUILLET.CFG, the command
    // line. In the last row they say legal, A4 and Letter, and the box is Letter's 612 by 792
    // points. Legal differs from Letter by its height, 14 inches times 72 or 1008 points.
    struct Case {
        const char* paperSize;
        const char* config; // QUILLET.CFG; null: none
        std::vector<std::string> args;
        const char* box;
    } cases[] = {
        {"letter", nullptr, {}, "612 792"},     {"a4", nullptr, {}, "595 842"},
        {"a4", nullptr, {"-pg"}, "612 1008"},   {"a4", "-pl\n", {}, "612 792"},
        {"legal", "-pa\n", {"-pl"}, "612 792"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("in.txt", "text\n");
        if (c.config != nullptr) {
            dir.write("QUILLET.CFG", c.config);
        }
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-oout.ps", "in.txt"});
        ProgramResult r = runQuillet(args, dir.path(), {{"PAPERSIZE", c.paperSize}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(testsupport::readFile(dir.file("out.ps"))
                      .find(std::string("%%BoundingBox: 0 0 ") + c.box + "\n"),
                  std::string::npos)
            << c.paperSize << " " << (c.config ? c.config : "") << " " << args[0];
    }
}

// The first run rewrites the program file; the second process then starts with the options hidden.
// -pa stands before -?, so it stops the run before the help is reached.
TEST(CommandLine, HiddenTrayOptionsAreInvalidOnTheNextRun) {
    TempDir bin;
    const std::string exe = bin.file("quillet");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    testsupport::ProgramSpec spec;
    spec.cwd = bin.path();
    spec.unsetEnv = {"HOME"};
    spec.args = {exe, "-PTOFF"};
    ASSERT_EQ(testsupport::runProgram(spec).status, 0);
    spec.args = {exe, "-pa", "-?"};
    ProgramResult r = testsupport::runProgram(spec);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Invalid option -pa\n"
                     "Type quillet --help for the list of options\n");
}

} // namespace

// One refused directory makes the status 1, but the remaining files are still printed, whether the
// directory comes before or after them. With nothing but a directory no output file appears at
// all.
TEST(CommandLine, ADirectoryIsRefusedByNameAndTheOtherFilesPrint) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    std::filesystem::create_directory(dir.file("Docs"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
        bool printed; // out.ps holds a document with a.txt's page
    };
    const std::vector<Case> cases = {
        {{"-oout.ps", "Docs", "a.txt"}, "Docs is a directory\n", true},
        {{"-oout.ps", "a.txt", "Docs/"}, "Docs/ is a directory\n", true},
        {{"-oout.ps", dir.path()}, dir.path() + " is a directory\n", false},
    };
    for (const Case& c : cases) {
        // A document left by the row before would make the last row fail, and could hide a missing
        // one in the second.
        std::filesystem::remove(dir.file("out.ps"));
        ProgramResult r = runQuillet(c.args, dir.path());
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.err, c.err);
        const std::string doc = testsupport::readFile(dir.file("out.ps"));
        // (text)out is how the line of a.txt appears in the document, so finding it shows that the
        // page was printed and not just the file created.
        EXPECT_EQ(doc.find("(text)out") != std::string::npos, c.printed) << c.args[1];
        EXPECT_EQ(std::filesystem::exists(dir.file("out.ps")), c.printed) << c.args[1];
    }
}

// Warnings that do not stop the run: one line each on standard error, status 0, the
// document as it would be without them.
TEST(CommandLine, WarningsOfOddInputsAndAnUnknownSystemPaper) {
    TempDir dir;
    dir.write("a.txt", "text\n");
    // The explicit length of 11 carries the two NULs and the bytes after them into the file; the
    // NULs are what brings the warning.
    dir.write("bin.dat", std::string("ELF\0\0\1text\n", 11));
    // The bytes FF FE mark little-endian UTF-16, followed by two letters and a line feed at two
    // bytes each, 8 in all. Its NULs bring no warning, even when the encoding is set to codepage.
    dir.write("u16.txt", std::string("\xFF\xFEh\0i\0\n\0", 8));
    dir.write("a5conf", "# paper\na5\n");
    using Env = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::vector<std::string> args;
        Env env;
        std::string err;
        const char* paper; // the document's paper
    };
    // An empty PAPERSIZE falls through to the file named by PAPERCONF, and the warning names
    // whichever source gave the unknown size. With -pa the system's size is not needed, so no
    // warning appears.
    const std::vector<Case> cases = {
        {{"bin.dat"},
         {},
         "bin.dat: this looks like a binary file (it holds NUL bytes); printed as text\n",
         "Letter"},
        {{"u16.txt"}, {}, "", "Letter"},
        {{"--encoding=codepage", "u16.txt"}, {}, "", "Letter"},
        {{"a.txt"},
         {{"PAPERSIZE", "a5"}},
         "Unknown paper size a5 in PAPERSIZE: printing on Letter\n",
         "Letter"},
        {{"a.txt"},
         {{"PAPERSIZE", ""}, {"PAPERCONF", dir.file("a5conf")}},
         "Unknown paper size a5 in " + dir.file("a5conf") + ": printing on Letter\n",
         "Letter"},
        {{"-pa", "a.txt"}, {{"PAPERSIZE", "a5"}}, "", "A4"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("-oout.ps");
        ProgramResult r = runQuillet(args, dir.path(), c.env);
        EXPECT_EQ(r.status, 0) << c.args[0];
        EXPECT_EQ(r.err, c.err) << c.args[0];
        const std::string doc = testsupport::readFile(dir.file("out.ps"));
        EXPECT_NE(doc.find(std::string("%%DocumentPaperSizes: ") + c.paper + "\n"),
                  std::string::npos)
            << c.args[0];
    }
}
