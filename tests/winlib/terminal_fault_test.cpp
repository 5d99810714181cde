// Terminal faults in tmux: a program that holds the screen is killed (quillet's options
// screen, by each signal that ends a process) or crashes (SIGSEGV: the screen demo's
// test-only trigger). Afterwards the pane shows what it showed before, the cursor is where it
// was, the keypad is back in numeric mode and `stty -g` gives the modes from before.

#include "testsupport/run_program.h"
#include "testsupport/tmux_pane.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using testsupport::readFile;

using testsupport::shellQuoted;

// A pane that shows a user screen, records the terminal modes, runs `command` once the test
// says so, and records the modes again. The shell's own report of a killed program
// ("Terminated") goes to a file, so that the pane shows only what the program leaves.
class FaultPane {
  public:
    explicit FaultPane(const std::string& command) {
        // The program keeps the pid of the shell that starts it, so the test can signal it.
        dir_.write("run", "echo $$ > pid\nexec " + command + "\n");
        const std::string script =
            "cd " + shellQuoted(dir_.path()) +
            "; ulimit -c 0; export TERM=tmux-256color LANG=C.UTF-8 HOME=" +
            shellQuoted(dir_.path()) +
            "; exec 2>shell.err; printf 'user line one\\nuser line two\\n'; stty -g > before;" +
            " touch ready; while [ ! -e go ]; do sleep 0.02; done; sh ./run; echo $? > status;" +
            " stty -g > after; touch done; exec sleep 600";
        pane_ = std::make_unique<testsupport::TmuxPane>("quillet-fault",
                                                        "sh -c " + shellQuoted(script));
    }

    const testsupport::TmuxPane& pane() const { return *pane_; }
    std::string cursor() const { return pane_->cursor(); }
    std::string file(const std::string& name) const { return readFile(dir_.file(name)); }
    bool exists(const std::string& name) const {
        return access(dir_.file(name).c_str(), F_OK) == 0;
    }
    void go() const { dir_.write("go", "\n"); }

  private:
    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::TmuxPane> pane_;
};

// Runs one fault: `fault` is called once the program's screen shows `shown`.
void expectTerminalBack(const std::string& command, const std::string& shown, int signal,
                        const std::function<void(FaultPane&)>& fault) {
    FaultPane p(command);
    const testsupport::TmuxPane& pane = p.pane();
    ASSERT_TRUE(pane.waitFor([&] { return p.exists("ready"); }));
    ASSERT_TRUE(pane.waitForText("user line two"));
    const std::string before = pane.capture();
    const std::string cursorBefore = p.cursor();
    p.go();
    ASSERT_TRUE(pane.waitForText(shown)) << pane.capture();
    fault(p);
    ASSERT_TRUE(pane.waitFor([&] { return p.exists("done"); })) << pane.capture();
    EXPECT_EQ(p.file("status"), std::to_string(128 + signal) + "\n");
    pane.waitFor([&] { return pane.capture() == before; });
    EXPECT_EQ(pane.capture(), before);
    EXPECT_EQ(p.cursor(), cursorBefore);
    EXPECT_EQ(pane.tmux("display -p '#{keypad_cursor_flag}#{keypad_flag}'"), "00\n")
        << "keypad left in application mode";
    EXPECT_NE(p.file("before"), "");
    EXPECT_EQ(p.file("after"), p.file("before"));
}

TEST(TerminalFaults, OptionsScreenKilledGivesTheTerminalBack) {
    if (!testsupport::haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(sig));
        expectTerminalBack(shellQuoted(QUILLET_EXE), "use Tab to switch fields", sig,
                           [sig](FaultPane& p) {
                               const pid_t pid = std::stoi(p.file("pid"));
                               ASSERT_EQ(kill(pid, sig), 0);
                           });
    }
}

TEST(TerminalFaults, CrashWhileTheScreenIsOpenGivesTheTerminalBack) {
    if (!testsupport::haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    expectTerminalBack(shellQuoted(WINLIB_PROGRAM_screen_demo) + " --segv", "Press a key", SIGSEGV,
                       [](FaultPane& p) { p.pane().keys("x"); });
}

} // namespace
