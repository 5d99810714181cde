#include "options/system_paper.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_env.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::ScopedEnv;
using testsupport::TempDir;

// PAPERSIZE first, then the file named by PAPERCONF, then the system file; the first source
// that names a paper decides, and a size other than a4, letter and legal is Letter.
TEST(SystemPaperSize, FirstSourceDecides) {
    const std::string longComment = "# " + std::string(300, 'x') + " legal\na4\n";
    const std::string pastTheLimit = "#" + std::string(kPaperFileLimit, 'x') + "\na4\n";
    struct Case {
        const char* paperSize;  // null: unset
        const char* paperConf;  // content of the PAPERCONF file; null: PAPERCONF unset
        const char* systemFile; // content of the system file; null: no such file
        char expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, 'l'},
        {"a4", nullptr, "legal\n", 'a'},
        {"A4", nullptr, nullptr, 'a'},
        {" Legal ", nullptr, nullptr, 'g'},
        {"a5", "a4\n", "a4\n", 'l'},
        {"", "a4\n", "legal\n", 'a'},
        {nullptr, "# the paper\n\n  LEGAL  \n", "a4\n", 'g'},
        {nullptr, "", "a4\n", 'a'},
        {nullptr, nullptr, "a4\n", 'a'},
        {nullptr, nullptr, "Letter\n", 'l'},
        {nullptr, nullptr, "a4dina\n", 'l'},
        {nullptr, nullptr, "# only a comment\n", 'l'},
        // A comment line is one line however long: its tail is no paper name.
        {nullptr, longComment.c_str(), "letter\n", 'a'},
        // Only the first few KB are read: a name past them is not seen.
        {nullptr, pastTheLimit.c_str(), "legal\n", 'g'},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ScopedEnv env;
        env.set("PAPERSIZE", c.paperSize);
        env.set("PAPERCONF", c.paperConf ? dir.write("paperconf", c.paperConf).c_str() : nullptr);
        const std::string system =
            c.systemFile ? dir.write("papersize", c.systemFile) : dir.file("papersize");
        EXPECT_EQ(systemPaperSize(system.c_str()), c.expected)
            << (c.paperSize ? c.paperSize : "-") << " / " << (c.paperConf ? c.paperConf : "-")
            << " / " << (c.systemFile ? c.systemFile : "-");
    }
}

// A device that never ends is read only as far as the limit: the system file decides.
TEST(SystemPaperSize, EndlessPaperConfFallsBackToTheSystemFile) {
    TempDir dir;
    ScopedEnv env;
    env.set("PAPERSIZE", nullptr);
    env.set("PAPERCONF", "/dev/zero");
    EXPECT_EQ(systemPaperSize(dir.write("papersize", "a4\n").c_str()), 'a');
}

TEST(SystemPaperSize, UnreadablePaperConfFallsBackToTheSystemFile) {
    TempDir dir;
    ScopedEnv env;
    env.set("PAPERSIZE", nullptr);
    env.set("PAPERCONF", dir.file("missing").c_str());
    EXPECT_EQ(systemPaperSize(dir.write("papersize", "a4\n").c_str()), 'a');
}

} // namespace
