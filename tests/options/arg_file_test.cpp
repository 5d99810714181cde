#include "options/arg_file.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "testsupport/lists.h"
#include "testsupport/message_capture.h"
#include "testsupport/run_program.h"
#include "testsupport/scoped_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;
using testsupport::texts;

TEST(ReadArgFile, SplitsLinesIntoWordsAndSkipsComments) {
    const struct {
        const char* file;
        std::vector<std::string> words;
    } cases[] = {
        {"words.rsp",
         {"-h", "-n", "-L1.0", ";-h", "name.txt", "@inner.rsp", "-s12", "after-ff",
          ";not-a-comment", "-FVeryLongFontNameThatIsLongerThanTwentyBytes", "tail",
          "last-without-newline"}},
        // Found by fuzzing: a form feed right after a line feed starts the next line (it was
        // taken as a continuation of the comment line before, which swallowed the words after
        // it), so ";y" is a word; a form feed inside a comment line continues the comment.
        {"formfeed_line_start.cfg", {"-h", ";y"}},
        // Words, never packed text: a file that begins as zstd data does is read as it is.
        {"zstd_magic.rsp", {"(\xb5/\xfd", "-h", "-n"}},
    };
    for (const auto& c : cases) {
        OwningPtrArray<DynString> tokens(1, 8);
        ASSERT_TRUE(readArgFile((std::string(QUILLET_TEST_DATA) + "/options/" + c.file).c_str(), "",
                                tokens))
            << c.file;
        EXPECT_EQ(texts(tokens), c.words) << c.file;
    }
}

// The places to look: the current directory, HOME, the XDG configuration directory, the
// program's directory and the system's configuration directory.
class ArgFileSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(getcwd(saved, sizeof saved), saved);
        ASSERT_EQ(chdir(cwd.path().c_str()), 0);
        env.set("HOME", home.path().c_str());
        env.set("XDG_CONFIG_HOME", nullptr);
    }
    void TearDown() override { ASSERT_EQ(chdir(saved), 0); }

    // The words read for name, "-" when it was not found; messages collects standard error.
    std::string read(const char* name) {
        OwningPtrArray<DynString> tokens(1, 8);
        testsupport::MessageCapture capture;
        const bool found = readArgFile(name, progDir.c_str(), tokens, sys.path().c_str());
        messages += capture.text();
        std::string words;
        for (const std::string& w : texts(tokens)) {
            words += (words.empty() ? "" : " ") + w;
        }
        return found ? words : "-";
    }

    TempDir cwd, home, xdg, prog, sys;
    std::string progDir = prog.path() + "/";
    std::string messages;
    char saved[4096];
    testsupport::ScopedEnv env;
};

TEST_F(ArgFileSearch, FirstPlaceThatHoldsTheFileWins) {
    // Filled from the last place to the first; each new file hides the ones after it.
    sys.write("quillet.cfg", "-ssys");
    EXPECT_EQ(read("QUILLET.CFG"), "-ssys");
    prog.write("QUILLET.CFG", "-sprog");
    EXPECT_EQ(read("QUILLET.CFG"), "-sprog");
    home.write(".config/quillet/quillet.cfg", "-sconfig"); // XDG_CONFIG_HOME unset
    EXPECT_EQ(read("QUILLET.CFG"), "-sconfig");
    env.set("XDG_CONFIG_HOME", xdg.path().c_str());
    EXPECT_EQ(read("QUILLET.CFG"), "-sprog") << "XDG_CONFIG_HOME replaces ~/.config";
    xdg.write("quillet/QUILLET.CFG", "-sxdg");
    EXPECT_EQ(read("QUILLET.CFG"), "-sxdg");
    home.write("quillet.cfg", "-shome"); // any letter case
    EXPECT_EQ(read("QUILLET.CFG"), "-shome");
    cwd.write("Quillet.cfg", "-scwd");
    EXPECT_EQ(read("QUILLET.CFG"), "-scwd");
    EXPECT_EQ(messages, "");
}

TEST_F(ArgFileSearch, ConfigFileOfAnotherUserInTheCurrentDirectoryIsIgnored) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    home.write("QUILLET.CFG", "-shome");
    const std::string theirs = cwd.write("quillet.cfg", "-otheirs.ps");
    ASSERT_EQ(chown(theirs.c_str(), 4242, 4242), 0);
    EXPECT_EQ(read("QUILLET.CFG"), "-shome");
    EXPECT_EQ(messages,
              "Ignoring quillet.cfg in the current directory: it belongs to another user\n");
    messages.clear();
    EXPECT_EQ(read("quillet.cfg"), "-otheirs.ps") << "a response file named by the user is read";
    ASSERT_EQ(chown(theirs.c_str(), 0, 0), 0);
    EXPECT_EQ(read("QUILLET.CFG"), "-otheirs.ps") << "root's file is trusted";
    EXPECT_EQ(messages, "");
}

// A file the search finds must be a regular file (opening a FIFO would wait for a writer);
// the place is skipped with a line and the search goes on.
TEST_F(ArgFileSearch, FilesFoundThatAreNotRegularAreSkipped) {
    ASSERT_EQ(mkfifo(cwd.file("QUILLET.CFG").c_str(), 0600), 0);
    home.write("QUILLET.CFG", "-shome");
    EXPECT_EQ(read("QUILLET.CFG"), "-shome");
    EXPECT_EQ(messages, "Ignoring QUILLET.CFG: it is not a regular file\n");
    messages.clear();
    ASSERT_EQ(mkfifo(home.file("r.rsp").c_str(), 0600), 0);
    prog.write("r.rsp", "-sprog");
    EXPECT_EQ(read("sub/r.rsp"), "-sprog");
    EXPECT_EQ(messages, "Ignoring " + home.file("r.rsp") + ": it is not a regular file\n");
}

TEST_F(ArgFileSearch, HomeWithOrWithoutSlashUnsetOrEmpty) {
    home.write("set1.rsp", "-h");
    prog.write("set1.rsp", "-n");
    EXPECT_EQ(read("lists/set1.rsp"), "-h"); // HOME gets the file part of the name
    setenv("HOME", (home.path() + "/").c_str(), 1);
    EXPECT_EQ(read("set1.rsp"), "-h");
    setenv("HOME", "", 1);
    EXPECT_EQ(read("set1.rsp"), "-n");
    unsetenv("HOME");
    EXPECT_EQ(read("set1.rsp"), "-n");
    EXPECT_EQ(messages, "");
}

TEST_F(ArgFileSearch, MissingFileIsReportedByItsFilePartExceptTheConfigFile) {
    ASSERT_EQ(mkdir(cwd.file("QUILLET.CFG").c_str(), 0755), 0); // a directory is no file
    EXPECT_EQ(read("QUILLET.CFG"), "-");
    EXPECT_EQ(messages, "");
    EXPECT_EQ(read("lists/SET1.RSP"), "-");
    EXPECT_EQ(read("quillet.cfg"), "-"); // only the exact configuration name is silent
    EXPECT_EQ(messages, "Could not find file: SET1.RSP\nCould not find file: quillet.cfg\n");
}

TEST_F(ArgFileSearch, AFileThatCannotBeReadDoesNotHideTheNextPlace) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads files of mode 000";
    }
    chmod(cwd.write("set1.rsp", "-n").c_str(), 0);
    home.write("set1.rsp", "-h");
    EXPECT_EQ(read("set1.rsp"), "-h");
    EXPECT_EQ(messages, "");
}

TEST_F(ArgFileSearch, AByteOrderMarkStartingTheFileIsSkipped) {
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"\xEF\xBB\xBF-H -n", "-H -n"},
        {"\xEF\xBB\xBF;comment\n-n", "-n"},
        {"\xEF\xBB\xBF", ""},
        {"-h \xEF\xBB\xBF-n", "-h \xEF\xBB\xBF-n"}, // only at the start of the file
        {"\xEF\xBB-n", "\xEF\xBB-n"},               // not a whole mark
    };
    for (const auto& c : cases) {
        cwd.write("set.rsp", c.text);
        EXPECT_EQ(read("set.rsp"), c.words) << c.text;
    }
}

// The program's arguments: "quillet", then the given words, as main receives them.
class Arguments {
  public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {
        words_.insert(words_.begin(), "quillet");
        for (std::string& w : words_) {
            pointers_.push_back(w.data());
        }
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// collectArgs in the same surroundings: configuration words first, response files in place.
class CollectArgs : public ArgFileSearch {
  protected:
    bool collect(std::vector<std::string> args) {
        Arguments arguments(std::move(args));
        OptionTable table(options, true);
        OwningPtrArray<DynString> list(1, 8);
        testsupport::MessageCapture capture;
        const bool ok = collectArgs(table.set, arguments.argc(), arguments.argv(), list);
        messages = capture.text();
        names = texts(list);
        return ok;
    }
    PrintOptions options;
    std::vector<std::string> names;
};

TEST_F(CollectArgs, CommandLineOverridesConfigAndResponseFilesActInPlace) {
    cwd.write("QUILLET.CFG", "; defaults\n-s8 -FHelvetica cfg.txt\n");
    cwd.write("r.rsp", "-s11 -t2 @inner /abs/name\n");
    EXPECT_TRUE(collect({"-s9", "@r.rsp", "-t3", "/h", "@r.rsp"}));
    EXPECT_EQ(options.fontSize, 11);
    EXPECT_EQ(options.tabSize, 2);
    EXPECT_STREQ(options.fontName.c_str(), "Helvetica");
    EXPECT_EQ(options.headers, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"cfg.txt", "@inner", "/abs/name", "/h", "@inner",
                                               "/abs/name"}));
    EXPECT_EQ(messages, "");
}

TEST_F(CollectArgs, ASwitchWithoutItsValueTakesTheNextWordAndDashDashEndsTheSwitches) {
    cwd.write("r.rsp", "-n\n");
    EXPECT_TRUE(
        collect({"-s", "12", "--font", "Courier", "-o-", "-h", "--", "-n", "@r.rsp", "--", "-"}));
    EXPECT_EQ(options.fontSize, 12);
    EXPECT_STREQ(options.fontName.c_str(), "Courier");
    EXPECT_EQ(options.headers, 1);
    EXPECT_EQ(options.lineNumbers, 0); // after "--": a name, and so is the response file
    EXPECT_EQ(names, (std::vector<std::string>{"-n", "@r.rsp", "--", "-"}));
    EXPECT_EQ(messages, "");
    // The value is never taken from beyond "--", nor is a missing one made up.
    EXPECT_FALSE(collect({"-o", "--", "a.txt"}));
    EXPECT_EQ(messages, "Option -o must be followed by a string\n");
    EXPECT_FALSE(collect({"-h", "-t"}));
    EXPECT_EQ(messages, "Option -t must be followed by an integer\n");
}

TEST_F(CollectArgs, MissingResponseFilesAreAllReportedAndNothingApplied) {
    EXPECT_FALSE(collect({"-h", "@missing", "-x", "@gone/also.rsp", "a.txt"}));
    EXPECT_EQ(messages, "Could not find file: missing\nCould not find file: also.rsp\n");
    EXPECT_EQ(options.headers, 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(CollectArgs, StopsAtTheFirstFailingWord) {
    EXPECT_FALSE(collect({"-h", "-x", "file.txt", "-n", "-y"}));
    EXPECT_EQ(messages, "Error: Invalid option -x\n"
                        "Type quillet --help for the list of options\n");
    EXPECT_EQ(options.headers, 1);
    EXPECT_EQ(options.lineNumbers, 0);
    EXPECT_TRUE(names.empty());
}

TEST_F(CollectArgs, BadConfigWordStopsACorrectCommandLine) {
    cwd.write("QUILLET.CFG", "-Pz\n");
    EXPECT_FALSE(collect({"-h", "a.txt"}));
    EXPECT_EQ(messages, "Option -P must be followed by one of: n, i, f\n");
    EXPECT_EQ(options.headers, 0);
}

// runOptions with the screen and the expansion handed in: the screen only when no name was
// given, the names (typed or on the screen) to the expander, nothing after help or Cancel.
struct Handed {
    static inline std::string calls;
    static inline const char* screenTypes = nullptr; // null: the screen is cancelled
    static inline bool screenAsksHelp = false;
    static bool screen(OptionSet& set, OwningPtrArray<DynString>& names) {
        calls += "screen ";
        if (screenAsksHelp) {
            *set.helpFlag = 1;
        }
        if (screenTypes != nullptr) {
            names.append(new DynString(screenTypes));
        }
        return screenTypes != nullptr;
    }
    static bool expand(OwningPtrArray<DynString>& names, OwningPtrArray<DynString>& files) {
        for (const std::string& name : texts(names)) {
            calls += "expand:" + name + " ";
            files.append(new DynString(name.c_str()));
        }
        return true;
    }
};

// Standard input on a terminal for one scope: without names and with nothing piped in, the
// screen is what runs.
class TerminalInput {
  public:
    TerminalInput() {
        saved_ = ::dup(STDIN_FILENO);
        int pane = -1;
        if (::openpty(&master_, &pane, nullptr, nullptr, nullptr) == 0) {
            ::dup2(pane, STDIN_FILENO);
            ::close(pane);
        }
    }
    ~TerminalInput() {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
        ::close(master_);
    }
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

  private:
    int saved_ = -1;
    int master_ = -1;
};

TEST_F(ArgFileSearch, RunOptionsUsesTheScreenAndTheExpanderItIsHanded) {
    TerminalInput terminal;
    ASSERT_TRUE(::isatty(STDIN_FILENO));
    struct Case {
        std::vector<std::string> args;
        const char* screenTypes;
        bool screenAsksHelp;
        bool ok;
        const char* calls;
    } cases[] = {
        {{"-h", "a.txt"}, "typed", false, true, "expand:a.txt "},
        {{"-h"}, "typed", false, true, "screen expand:typed "},
        {{"-h"}, nullptr, false, false, "screen "},
        {{"-h"}, "typed", true, false, "screen "},
        {{"-?"}, "typed", false, false, ""},
    };
    for (const Case& c : cases) {
        Arguments arguments(c.args);
        PrintOptions options;
        OptionTable table(options, true);
        OwningPtrArray<DynString> files(1, 8);
        Handed::calls.clear();
        Handed::screenTypes = c.screenTypes;
        Handed::screenAsksHelp = c.screenAsksHelp;
        EXPECT_EQ(runOptions(table.set, arguments.argc(), arguments.argv(), files, Handed::screen,
                             Handed::expand),
                  c.ok)
            << c.calls;
        EXPECT_EQ(Handed::calls, c.calls);
        EXPECT_EQ(options.headers, c.args[0] == "-h" ? 1 : 0);
    }
}

} // namespace
