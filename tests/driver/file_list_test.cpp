#include "driver/file_list.h"
#include "testsupport/lists.h"
#include "testsupport/message_capture.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::texts;

TEST(DosMatch, FollowsTheDosRulesWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},  {"*.*", "a.b", true},       {"*", "README", true},
        {"*", "a.txt", false},    {"*.TXT", "a.txt", true},   {"*.txt", "A.TXT", true},
        {"A?.C", "a.c", true},    {"A?.C", "ab.c", true},     {"A?.C", "abc.c", false},
        {"a*x.c", "abc.c", true}, {"*.c", "a.b.c", true},     {"a.b.*", "a.b.c", true},
        {"abc.", "abc", true},    {"abc.", "abc.d", false},   {"x.txt", "x.txtx", false},
        {"x", "xy", false},       {"??", "a", true},          {"?.?", "a.bc", false},
        {"", "a", false},         {"*.t*x", "a.tab", true},   {"trail", "trail.", false},
        {"*", "trail.", false},   {"trai?", "trail.", false}, {"trail.", "trail.", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosMatch(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
    }
}

// In a UTF-8 locale '?' stands for one character however many bytes it takes; a byte that
// starts no valid sequence is a character of its own.
TEST(DosMatch, QuestionMarkTakesAUtf8CharacterInAUtf8Locale) {
    struct Case {
        const char* pattern;
        const char* name;
        bool asBytes;
        bool asUtf8;
    } cases[] = {
        {"?bersicht.txt",
         "\xC3\x9C"
         "bersicht.txt",
         false, true}, // Ü, 2 bytes
        {"caf?.TXT", "Caf\xC3\xA9.txt", false, true},
        {"?.txt", "\xE6\x97\xA5.txt", false, true}, // 3 bytes
        {"x?y", "x\xF0\x9F\x98\x80y", false, true}, // 4 bytes
        {"??", "\xC3\xA9", true, true},             // '?' also matches the end
        {"?", "\xC3", true, true},                  // a lone lead byte
        {"?a",
         "\xC3"
         "a",
         true, true},                        // a lead byte cut short
        {"?", "\xED\xA0\x80", false, false}, // a surrogate: three bytes
        {"?.?", "\xC3\xA9.\xC3\xA9", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosMatch(c.pattern, c.name, false), c.asBytes) << c.pattern << " vs " << c.name;
        EXPECT_EQ(dosMatch(c.pattern, c.name, true), c.asUtf8) << c.pattern << " vs " << c.name;
    }
}

// A directory with files the DOS way of matching must tell apart.
class ExpandNames : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"A.TXT", "b.txt", "c.doc", ".hidden.txt", "README", "sub/x.c",
                                 "sub/y.C", "sub/z.h"}) {
            dir.write(name, "text\n");
        }
        ASSERT_EQ(mkdir(dir.file("d.txt").c_str(), 0755), 0);
        ASSERT_EQ(symlink("A.TXT", dir.file("l.txt").c_str()), 0);
        ASSERT_EQ(symlink("gone", dir.file("m.txt").c_str()), 0);
        ASSERT_EQ(mkfifo(dir.file("f.txt").c_str(), 0644), 0);
        ASSERT_EQ(getcwd(saved, sizeof saved), saved);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(saved), 0); }

    // Expands the names; returns the result and fills files and the messages.
    bool expand(std::vector<const char*> typed) {
        OwningPtrArray<DynString> names(1, 8);
        for (const char* n : typed) {
            names.append(new DynString(n));
        }
        testsupport::MessageCapture capture;
        bool ok = expandNames(names, list);
        messages = capture.text();
        files = texts(list);
        return ok;
    }

    TempDir dir;
    char saved[4096];
    OwningPtrArray<DynString> list{1, 8};
    std::vector<std::string> files;
    std::string messages;
};

TEST_F(ExpandNames, MatchesRegularVisibleFilesSortedByName) {
    // Hidden files, directories, FIFOs and dangling links never match; a link to a file does.
    EXPECT_TRUE(expand({"*.txt"}));
    EXPECT_EQ(files, (std::vector<std::string>{"A.TXT", "b.txt", "l.txt"}));
    EXPECT_EQ(messages, "");
}

TEST_F(ExpandNames, KeepsTheDirectoryAsTypedAndTheNameAsSpelled) {
    EXPECT_TRUE(expand({"sub/*.c", "B.TXT", dir.file("*.DOC").c_str()}));
    EXPECT_EQ(files, (std::vector<std::string>{"sub/x.c", "sub/y.C", "b.txt", dir.file("c.doc")}));
}

TEST_F(ExpandNames, ExactNamesTakeAnyFileButADirectoryAndDashOnce) {
    // Named without wildcards, hidden files and FIFOs are printed; "-" is standard input.
    EXPECT_TRUE(expand({".hidden.txt", "-", "f.txt", "b.txt", "-"}));
    EXPECT_EQ(files, (std::vector<std::string>{".hidden.txt", "-", "f.txt", "b.txt"}));
    EXPECT_EQ(messages, "");
}

TEST_F(ExpandNames, ReportsEveryUnmatchedNameAsTypedAndKeepsTheOthers) {
    EXPECT_FALSE(expand({"b.txt", "nope*.x", ".hidden*", "d*.txt", "f*.txt", "Sub*/", "sub/x"}));
    EXPECT_EQ(files, (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(messages, "No files matching nope*.x\n"
                        "No files matching .hidden*\n"
                        "No files matching d*.txt\n"
                        "No files matching f*.txt\n"
                        "No files matching Sub*/\n"
                        "No files matching sub/x\n");
}

TEST_F(ExpandNames, KeepsADirectoryNamedExactlyForTheRunToRefuse) {
    // Named without wildcards, with or without its slash; wildcards never match one.
    EXPECT_TRUE(expand({"sub", "sub/", "d.txt", "b.txt"}));
    EXPECT_EQ(files, (std::vector<std::string>{"sub", "sub/", "d.txt", "b.txt"}));
    EXPECT_EQ(messages, "");
    EXPECT_FALSE(expand({"su*"}));
}

TEST_F(ExpandNames, KeepsDuplicatesAndPrefersAnExactName) {
    dir.write("a.txt", "lower\n"); // beside A.TXT: the exact name wins
    EXPECT_TRUE(expand({"a.txt", "A.TXT", "*.doc", "C.DOC"}));
    EXPECT_EQ(files, (std::vector<std::string>{"a.txt", "A.TXT", "c.doc", "c.doc"}));
}

} // namespace
