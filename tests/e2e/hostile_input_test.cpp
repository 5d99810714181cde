// Hostile situations against the built program: odd files, huge inputs, devices, broken
// configuration and response files, values at and past the limits. Each row gives the exit
// status and the exact error text; a row that prints must leave a document that Ghostscript
// interprets without error and whose trailer counts its pages.
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::runQuillet;
using testsupport::TempDir;

// What a row expects after the run.
struct Outcome {
    int status;
    std::string err; // the exact standard error
    int pages;       // pages of the document in out.ps; -1: no document may be written
};

struct Row {
    const char* situation;
    // Makes the files of the row in the directory; returns the arguments.
    std::function<std::vector<std::string>(const TempDir&)> setup;
    Outcome expected;
    std::vector<std::pair<std::string, std::string>> env = {}; // variables set for the run
};

constexpr int kNoDocument = -1;

const char* const kFontNameRefused = "Option -F must be followed by a font name of at most 127 "
                                     "bytes without % or control characters\n";

std::string repeat(const std::string& text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// The number of "%%Page: " comments; fails the test when the trailer gives another count.
int countPages(const std::string& doc, const char* situation) {
    int pages = 0;
    for (size_t pos = 0; (pos = doc.find("\n%%Page: ", pos)) != std::string::npos; ++pos) {
        ++pages;
    }
    const std::string trailer = "%%Trailer\n%%Pages: " + std::to_string(pages) + "\n";
    EXPECT_TRUE(doc.size() >= trailer.size() &&
                doc.compare(doc.size() - trailer.size(), trailer.size(), trailer) == 0)
        << situation << ": trailer does not count " << pages << " pages";
    return pages;
}

void runRow(const Row& row) {
    SCOPED_TRACE(row.situation);
    TempDir dir;
    const std::vector<std::string> args = row.setup(dir);
    ProgramResult r = runQuillet(args, dir.path(), row.env);
    EXPECT_EQ(r.status, row.expected.status);
    EXPECT_EQ(r.err, row.expected.err);
    const std::string docPath = dir.file("out.ps");
    if (row.expected.pages == kNoDocument) {
        EXPECT_FALSE(std::filesystem::exists(docPath));
        return;
    }
    const std::string doc = testsupport::readFile(docPath);
    ASSERT_FALSE(doc.empty());
    EXPECT_EQ(countPages(doc, row.situation), row.expected.pages);
    EXPECT_EQ(testsupport::documentProblems(docPath), "");
}

std::vector<std::string> printOne(const TempDir& dir, const std::string& content,
                                  std::vector<std::string> options = {}) {
    dir.write("in.txt", content);
    options.push_back("-oout.ps");
    options.push_back("in.txt");
    return options;
}

TEST(HostileInput, OddAndHugeInputFiles) {
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    const Row rows[] = {
        {"zero bytes and bytes 128 to 255",
         [](const TempDir& d) {
             std::string bytes(300, '\0');
             for (int c = 128; c < 256; ++c) {
                 bytes += static_cast<char>(c);
             }
             return printOne(d, bytes + "\n" + bytes);
         },
         {0,
          "in.txt: this looks like a binary file (it holds NUL bytes); printed as text\n"
          "in.txt: 2 lines were cut at the right margin (-W wraps them)\n",
          1}},
        {"a 10 MB line",
         [&](const TempDir& d) { return printOne(d, tenMegabytes + "\n"); },
         {0, "in.txt: 1 line was cut at the right margin (-W wraps it)\n", 1}},
        // 131072 pieces of 80 characters: the default last page, 999, ends the document.
        {"a 10 MB line wrapped",
         [&](const TempDir& d) {
             return printOne(d, tenMegabytes, {"-W", "-FCourier"});
         },
         {0, "in.txt: printing stopped after page 999 (-z sets the last page)\n", 999}},
        // Pages end only at form feeds, so every line is read and printed on one page; the
        // empty lines below the bottom margin lose nothing.
        {"a million empty lines",
         [](const TempDir& d) { return printOne(d, std::string(1000000, '\n'), {"-Pf"}); },
         {0, "", 1}},
        {"a million numbered lines on one page",
         [](const TempDir& d) {
             return printOne(d, std::string(1000000, '\n'), {"-Pf", "-n"});
         },
         {0, "in.txt: 999934 lines were cut at the bottom margin (-Pn breaks full pages)\n", 1}},
        {"carriage returns only",
         [](const TempDir& d) { return printOne(d, std::string(5000, '\r')); },
         {0, "", 0}},
        {"byte 26 first",
         [](const TempDir& d) { return printOne(d, "\x1Atext after\n"); },
         {0, "", 0}},
        {"a directory named as a file",
         [](const TempDir& d) {
             std::filesystem::create_directory(d.file("adir"));
             return std::vector<std::string>{"-oout.ps", "adir"};
         },
         {1, "adir is a directory\n", kNoDocument}},
        // Named exactly a FIFO is read (standard_input_test.cpp); wildcards skip it.
        {"a FIFO matched by a wildcard",
         [](const TempDir& d) {
             EXPECT_EQ(::mkfifo(d.file("fifo").c_str(), 0600), 0);
             return std::vector<std::string>{"-oout.ps", "fif*"};
         },
         {1, "No files matching fif*\n", kNoDocument}},
        {"a name with terminal escapes that matches nothing",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-oout.ps", "\x1B]0;x\x07\x1B[2Jnone"};
         },
         {1, "No files matching ?]0;x??[2Jnone\n", kNoDocument}},
        {"a name ending in '.' for a pattern without '.'",
         [](const TempDir& d) {
             d.write("trail.", "text\n");
             return std::vector<std::string>{"-oout.ps", "trail"};
         },
         {1, "No files matching trail\n", kNoDocument}},
        {"a name that matches nothing next to one that matches",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-oout.ps", "a.txt", "none*.txt"};
         },
         {1, "No files matching none*.txt\n", kNoDocument}},
    };
    for (const Row& row : rows) {
        runRow(row);
    }
}

// The lines (ended by line feeds or carriage returns) of a document that a spooler reads as
// structuring comments, but for the
// creation date (which moves on between runs).
std::vector<std::string> commentLines(const std::string& doc) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < doc.size();) {
        size_t end = doc.find_first_of("\n\r", at);
        end = end == std::string::npos ? doc.size() : end;
        if (doc.compare(at, 2, "%%") == 0 && doc.compare(at, 15, "%%CreationDate:") != 0) {
            lines.push_back(doc.substr(at, end - at));
        }
        at = end + 1;
    }
    return lines;
}

// A file name goes into the page headers: whatever it holds, the document keeps the
// structuring comments of a plainly named file and Ghostscript still reads it as made.
TEST(HostileInput, FileNamesCannotWriteIntoTheDocument) {
    TempDir plainDir;
    plainDir.write("plain", "text\n");
    ASSERT_EQ(runQuillet({"-h", "-oout.ps", "plain"}, plainDir.path()).status, 0);
    const std::vector<std::string> expected =
        commentLines(testsupport::readFile(plainDir.file("out.ps")));
    const char* const names[] = {
        "\n%%Page: 2 2\n<494e4a45435445440a> print flush %",
        "\n%%Trailer\n%%EOF\n",
        "\r%%EOF\r(x) show",
    };
    for (const char* name : names) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        TempDir dir;
        dir.write(name, "text\n");
        ProgramResult r = runQuillet({"-h", "-oout.ps", name}, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string docPath = dir.file("out.ps");
        EXPECT_EQ(commentLines(testsupport::readFile(docPath)), expected);
        testsupport::GsResult gs = testsupport::interpretDocument(docPath);
        EXPECT_EQ(gs.out.find("INJECTED"), std::string::npos) << gs.out;
        EXPECT_EQ(testsupport::documentProblems(docPath), "");
    }
}

// Outside text quoted in a message cannot drive the terminal: C0 and C1 controls and the
// bidirectional overrides are shown as '?' (C1 as UTF-8 in a UTF-8 locale, as raw bytes in
// any other).
TEST(HostileInput, ControlCharactersInMessagesAreShownAsQuestionMarks) {
    const std::vector<std::pair<std::string, std::string>> utf8 = {{"LC_ALL", "C.UTF-8"}};
    const std::vector<std::pair<std::string, std::string>> plain = {{"LC_ALL", "C"}};
    auto named = [](const std::string& word) {
        return [word](const TempDir& d) {
            d.write("a.txt", "text\n");
            return std::vector<std::string>{"-oout.ps", word};
        };
    };
    const Row rows[] = {
        {"a C1 CSI in a name, UTF-8 locale",
         named("\xc2\x9b"
               "31mnone"),
         {1, "No files matching ?31mnone\n", kNoDocument},
         utf8},
        {"a raw C1 CSI in a name, C locale",
         named("\x9b"
               "31m\xc2\x9bnone"),
         {1, "No files matching ?31m\xc2?none\n", kNoDocument},
         plain},
        {"bidi override and isolate in a name",
         named("\xe2\x80\xae"
               "txt.exe\xe2\x81\xa6none"),
         {1, "No files matching ?txt.exe?none\n", kNoDocument},
         utf8},
        {"an invalid option with escapes",
         named("-\x1b[2J\xc2\x9b"
               "1m"),
         {1,
          "Error: Invalid option -?[2J?1m\n"
          "Type quillet --help for the list of options\n",
          kNoDocument},
         utf8},
    };
    for (const Row& row : rows) {
        runRow(row);
    }
}

TEST(HostileInput, UnreadableFileEndsWithItsMessageAfterTheDocument) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "running as root: a mode-000 file stays readable";
    }
    auto locked = [](const std::string& name) {
        return [name](const TempDir& d) {
            d.write(name, "secret\n");
            ::chmod(d.file(name).c_str(), 0);
            return std::vector<std::string>{"-oout.ps", name};
        };
    };
    const Row rows[] = {
        {"a file of mode 000",
         locked("locked.txt"),
         {1, "Could not read locked.txt: Permission denied\n", 0}},
        {"with a terminal escape in its name",
         locked("locked\x1B[2J.txt"),
         {1, "Could not read locked?[2J.txt: Permission denied\n", 0}},
    };
    for (const Row& row : rows) {
        runRow(row);
    }
}

TEST(HostileInput, OutputsThatCannotBeWritten) {
    const Row rows[] = {
        {"output to /dev/full",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-o/dev/full", "a.txt"};
         },
         {1, "Error writing /dev/full: No space left on device\n", kNoDocument}},
        {"output into a directory that does not exist",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-onodir/out.ps", "a.txt"};
         },
         {1, "Unable to open nodir/out.ps for output: No such file or directory\n", kNoDocument}},
        {"an output name too long for the file system",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-o" + std::string(300, 'n'), "a.txt"};
         },
         {1, "Unable to open " + std::string(300, 'n') + " for output: File name too long\n",
          kNoDocument}},
        {"an output name with a terminal escape",
         [](const TempDir& d) {
             d.write("a.txt", "text\n");
             return std::vector<std::string>{"-onodir/\x1B]0;owned\x07", "a.txt"};
         },
         {1, "Unable to open nodir/?]0;owned? for output: No such file or directory\n",
          kNoDocument}},
    };
    for (const Row& row : rows) {
        runRow(row);
    }

    // The input survives untouched when it is also named as the output.
    TempDir dir;
    dir.write("a.txt", "keep me\n");
    ProgramResult r = runQuillet({"-oa.txt", "a.txt"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Output file a.txt is also an input file (a.txt)\n");
    EXPECT_EQ(testsupport::readFile(dir.file("a.txt")), "keep me\n");
}

TEST(HostileInput, BrokenConfigurationAndResponseFiles) {
    const Row rows[] = {
        // 34000 words on one line: the last ones still take effect.
        {"a configuration line of 100 KB",
         [](const TempDir& d) {
             d.write("QUILLET.CFG", repeat("-n ", 34000) + "-FCourier -H400\n");
             return printOne(d, "one\ntwo\n");
         },
         {0, "", 2}},
        {"a bad option in the configuration file",
         [](const TempDir& d) {
             d.write("QUILLET.CFG", "-h\n-j\n");
             return printOne(d, "text\n");
         },
         {1,
          "Error: Invalid option -j\n"
          "Type quillet --help for the list of options\n",
          kNoDocument}},
        // -H200 after the form feed: one line per page under the header shows that it was
        // applied (-H400 without a header).
        {"a form feed in the configuration file",
         [](const TempDir& d) {
             d.write("QUILLET.CFG", "-h\f-H200\n");
             return printOne(d, "one\ntwo\nthree\n");
         },
         {0, "", 3}},
        {"a configuration file that starts with a byte-order mark",
         [](const TempDir& d) {
             d.write("QUILLET.CFG", "\xEF\xBB\xBF-H400\n");
             return printOne(d, "one\ntwo\nthree\n");
         },
         {0, "", 3}},
        {"a response file that starts with a byte-order mark",
         [](const TempDir& d) {
             d.write("r.rsp", "\xEF\xBB\xBF-H200 -h\n");
             return printOne(d, "one\ntwo\nthree\n", {"@r.rsp"});
         },
         {0, "", 3}},
        // Opening a FIFO waits for its writer: a planted one must not stop every run.
        {"a FIFO named QUILLET.CFG",
         [](const TempDir& d) {
             EXPECT_EQ(::mkfifo(d.file("QUILLET.CFG").c_str(), 0600), 0);
             return printOne(d, "text\n");
         },
         {0, "Ignoring QUILLET.CFG: it is not a regular file\n", 1}},
        // The paper file is read only as far as its first few KB.
        {"PAPERCONF naming /dev/zero",
         [](const TempDir& d) { return printOne(d, "text\n"); },
         {0, "", 1},
         {{"PAPERSIZE", ""}, {"PAPERCONF", "/dev/zero"}}},
        {"an unknown QUILLET_CODEPAGE",
         [](const TempDir& d) { return printOne(d, "text\n"); },
         {0,
          "Ignoring QUILLET_CODEPAGE=850x: not one of 437, 850, 852, 860, 863, 865 (437 is "
          "used)\n",
          1},
         {{"QUILLET_CODEPAGE", "850x"}}},
        {"a missing response file named with a terminal escape",
         [](const TempDir& d) { return printOne(d, "text\n", {"@\x1B[2Jgone.rsp"}); },
         {1, "Could not find file: ?[2Jgone.rsp\n", kNoDocument}},
        // An '@' inside a response file is an ordinary character: no recursion.
        {"a response file that names itself",
         [](const TempDir& d) {
             d.write("self.rsp", "-h @self.rsp\n");
             return printOne(d, "text\n", {"@self.rsp"});
         },
         {1, "No files matching @self.rsp\n", kNoDocument}},
    };
    for (const Row& row : rows) {
        runRow(row);
    }
}

TEST(HostileInput, ValuesAtAndPastTheLimits) {
    const std::string text = "a\tb\nsecond line\nthird line\n";
    const Row rows[] = {
        // A 32767-point font leaves no room: refused before anything is written.
        {"16-bit maxima",
         [&](const TempDir& d) {
             return printOne(d, text, {"-s32767", "-t32767", "-G32767", "-z32767", "-h"});
         },
         {1, "Option -s32767: the font size leaves no room for a character on Letter paper\n",
          kNoDocument}},
        // Clamped to 32767 (as the messages show): first the range after the default last
        // page, then the font.
        {"past the 16-bit limits",
         [&](const TempDir& d) {
             return printOne(d, text, {"-a99999", "-s65536", "-G70000"});
         },
         {1, "Option -a32767: the page range starts after its last page (-z999)\n", kNoDocument}},
        {"past the 16-bit limits with the last page too",
         [&](const TempDir& d) {
             return printOne(d, text, {"-a99999", "-z99999", "-s65536", "-G70000"});
         },
         {1, "Option -s32767: the font size leaves no room for a character on Letter paper\n",
          kNoDocument}},
        {"past the 16-bit limits in the page range",
         [&](const TempDir& d) {
             return printOne(d, text, {"-a99999", "-z99999", "-G70000"});
         },
         {0, "in.txt: nothing printed: it has 1 page\n", 0}},
        {"-t0", [&](const TempDir& d) { return printOne(d, text, {"-t0"}); }, {0, "", 1}},
        {"-s0",
         [&](const TempDir& d) {
             return printOne(d, text, {"-s0", "-h", "-n"});
         },
         {1, "Option -s0: the font size must be at least 1 point\n", kNoDocument}},
        {"-s0 with a printer font",
         [&](const TempDir& d) {
             return printOne(d, text, {"-s0", "-FCourier"});
         },
         {1, "Option -s0: the font size must be at least 1 point\n", kNoDocument}},
        {"a font name with a line feed and a comment",
         [&](const TempDir& d) { return printOne(d, text, {"-Fx\n%%EOF\n(y"}); },
         {1, kFontNameRefused, kNoDocument}},
        {"a font name longer than a PostScript name",
         [&](const TempDir& d) { return printOne(d, text, {"-F" + std::string(128, 'F')}); },
         {1, kFontNameRefused, kNoDocument}},
        // As typed on the options screen: not a PostScript name as it stands.
        {"a font name with blanks and parentheses",
         [&](const TempDir& d) { return printOne(d, text, {"-FTimes (Bold) Roman\\"}); },
         {0, "", 1}},
        // No room for any line: refused.
        {"-H99999",
         [&](const TempDir& d) {
             return printOne(d, text, {"-H99999", "-h"});
         },
         {1, "Option -H99999: the line height leaves no room for a line on Letter paper\n",
          kNoDocument}},
        {"margins larger than the paper",
         [&](const TempDir& d) {
             return printOne(d, text, {"-L20", "-R20", "-T20", "-B20", "-h", "-n", "-G1"});
         },
         {1, "Option -L20: the margins leave no room for text on Letter paper\n", kNoDocument}},
        {"margins larger than the paper, two-up and landscape",
         [&](const TempDir& d) {
             return printOne(d, text, {"-L9", "-T12", "-2", "-r", "-W"});
         },
         {1, "Option -L9: the margins leave no room for text on Letter paper\n", kNoDocument}},
    };
    for (const Row& row : rows) {
        runRow(row);
    }
}

} // namespace
