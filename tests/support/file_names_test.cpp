/*
 * Checks the helpers that cut, split and look up file names. The text helpers run on literals,
 * while the lookups run on real files that each test lays out in its own TempDir. The PATH search
 * also changes the process environment, which ScopedPath puts back when the test's scope ends.
 */
#include "support/file_names.h"
#include "testsupport/lists.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::texts;

TEST(FileNamePart, StartsAfterTheLastSlash) {
    // Only the slash separates: a backslash or a colon stays in the name, and a path ending in a
    // slash has an empty part.
    struct Case {
        const char* path;
        const char* part;
    } cases[] = {{"a/b/c.txt", "c.txt"},
                 {"c.txt", "c.txt"},
                 {"/x", "x"},
                 {"dir/", ""},
                 {"a\\b:c", "a\\b:c"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(fileNamePart(c.path), c.part) << c.path;
    }
}

TEST(SplitNames, TakesWordsBetweenBlanksAndTabs) {
    OwningPtrArray<DynString> names(1, 8);
    // The calls share one list, so the null line and the blank line must add nothing to the three
    // names found here.
    char line[] = "  one\ttwo  \t three ";
    splitNames(names, line);
    splitNames(names, nullptr);
    char empty[] = " \t ";
    splitNames(names, empty);
    EXPECT_EQ(texts(names), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(FindFileIgnoringCase, TriesTheExactNameThenAnyCase) {
    TempDir dir;
    dir.write("Quillet.Cfg", "");
    // This needs a file system that tells case apart; elsewhere this name and the next would be
    // one file.
    dir.write("exact.cfg", "");
    dir.write("EXACT.CFG", "");
    ASSERT_EQ(mkdir(dir.file("dir.cfg").c_str(), 0755), 0);
    DynString found(static_cast<uint32_t>(0));
    EXPECT_TRUE(findFileIgnoringCase(dir.file("QUILLET.CFG").c_str(), found));
    EXPECT_STREQ(found.c_str(), dir.file("Quillet.Cfg").c_str());
    EXPECT_TRUE(findFileIgnoringCase(dir.file("exact.cfg").c_str(), found));
    EXPECT_STREQ(found.c_str(), dir.file("exact.cfg").c_str());
    // No file has exactly this name, so both spellings are candidates, and 'E' (69) sorts before
    // 'e' (101).
    EXPECT_TRUE(findFileIgnoringCase(dir.file("Exact.cfg").c_str(), found));
    EXPECT_STREQ(found.c_str(), dir.file("EXACT.CFG").c_str()); // first in byte order
    EXPECT_FALSE(findFileIgnoringCase(dir.file("DIR.CFG").c_str(), found));
    EXPECT_FALSE(findFileIgnoringCase(dir.file("missing").c_str(), found));
    EXPECT_FALSE(findFileIgnoringCase(dir.file("nodir/x").c_str(), found));
}

// Sets PATH for one scope.
class ScopedPath {
  public:
    explicit ScopedPath(const std::string& value) {
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("PATH")) {
            saved_ = old;
        }
        ::setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() {
        // An unset PATH is not the same as an empty one, so it is removed again rather than set to
        // "".
        if (saved_) {
            ::setenv("PATH", saved_->c_str(), 1);
        } else {
            ::unsetenv("PATH");
        }
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    std::optional<std::string> saved_;
};

// The program's own path and the spooler are both found this way: the first directory of
// PATH that holds an executable regular file of that name, skipping directories and files
// that may not be run.
TEST(FindOnPath, TakesTheFirstExecutableRegularFile) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("a").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(dir.file("a/prog").c_str(), 0755), 0); // a directory
    dir.write("b/prog", "not executable");
    dir.write("c/prog", "#!/bin/sh\n");
    dir.write("d/prog", "#!/bin/sh\n");
    ASSERT_EQ(chmod(dir.file("c/prog").c_str(), 0755), 0);
    ASSERT_EQ(chmod(dir.file("d/prog").c_str(), 0755), 0);
    ScopedPath path(dir.file("a") + ":" + dir.file("b") + ":" + dir.file("c") + ":" +
                    dir.file("d"));
    // a/prog is a directory, b/prog is not executable and d/prog comes later, so c wins.
    EXPECT_EQ(findOnPath("prog"), dir.file("c") + "/prog");
    EXPECT_EQ(findOnPath("missing"), "");
}

} // namespace
