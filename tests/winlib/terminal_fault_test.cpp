// Terminal faults in tmux: a program that holds the screen is killed (SIGTERM, SIGINT,
// SIGHUP: quillet's options screen) or crashes (SIGSEGV: the screen demo's test-only
// trigger). Afterwards the pane shows what it showed before, the cursor is where it was and
// `stty -g` gives the modes from before.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

namespace {

using testsupport::readFile;

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// Runs a shell command; true when it exits 0. Its standard output goes to out.
bool shell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) {
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        text.append(buf, n);
    }
    int status = pclose(p);
    if (out != nullptr) {
        *out = text;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool waitFor(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// One pane of a private tmux server running `command` between a user screen and the modes
// recorded before and after. The shell's own report of a killed program ("Terminated") goes
// to a file, so that the pane shows only what the program leaves behind.
class FaultPane {
  public:
    explicit FaultPane(const std::string& command) {
        static int serial = 0;
        socket_ = "quillet-fault-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        // The program keeps the pid of the shell that starts it, so the test can signal it.
        dir_.write("run", "echo $$ > pid\nexec " + command + "\n");
        const std::string script =
            "cd " + quote(dir_.path()) +
            "; exec 2>shell.err; printf 'user line one\\nuser line two\\n'; stty -g > before;" +
            " touch ready; while [ ! -e go ]; do sleep 0.02; done; sh ./run; echo $? > status;" +
            " stty -g > after; touch done; exec sleep 600";
        started_ = tmux("new-session -d -s q -x 80 -y 25 -e TERM=tmux-256color -e LANG=C.UTF-8 -e "
                        "HOME=" +
                        quote(dir_.path()) + " " + quote("sh -c " + quote(script)));
    }
    ~FaultPane() { tmux("kill-server"); }

    bool tmux(const std::string& args, std::string* out = nullptr) const {
        return shell("tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null", out);
    }
    std::string capture() const {
        std::string out;
        tmux("capture-pane -p -t q", &out);
        return out;
    }
    std::string cursor() const {
        std::string out;
        tmux("display-message -p -t q '#{cursor_x},#{cursor_y}'", &out);
        return out;
    }
    std::string file(const std::string& name) const { return readFile(dir_.file(name)); }
    bool exists(const std::string& name) const {
        return access(dir_.file(name).c_str(), F_OK) == 0;
    }
    void go() const { dir_.write("go", "\n"); }
    bool started() const { return started_; }

  private:
    testsupport::TempDir dir_;
    std::string socket_;
    bool started_ = false;
};

// Runs one fault: `fault` is called once the program's screen shows `shown`.
void expectTerminalBack(const std::string& command, const std::string& shown, int signal,
                        const std::function<void(FaultPane&)>& fault) {
    FaultPane pane(command);
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(waitFor([&] { return pane.exists("ready"); }));
    ASSERT_TRUE(waitFor([&] { return pane.capture().find("user line two") != std::string::npos; }));
    const std::string before = pane.capture();
    const std::string cursorBefore = pane.cursor();
    pane.go();
    ASSERT_TRUE(waitFor([&] { return pane.capture().find(shown) != std::string::npos; }))
        << pane.capture();
    fault(pane);
    ASSERT_TRUE(waitFor([&] { return pane.exists("done"); })) << pane.capture();
    EXPECT_EQ(pane.file("status"), std::to_string(128 + signal) + "\n");
    waitFor([&] { return pane.capture() == before; });
    EXPECT_EQ(pane.capture(), before);
    EXPECT_EQ(pane.cursor(), cursorBefore);
    EXPECT_EQ(pane.file("after"), pane.file("before"));
}

bool haveTmux() {
    return shell("command -v tmux >/dev/null");
}

TEST(TerminalFaults, OptionsScreenKilledGivesTheTerminalBack) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        expectTerminalBack(quote(QUILLET_EXE), "use Tab to switch fields", sig,
                           [sig](FaultPane& pane) {
                               const pid_t pid = std::stoi(pane.file("pid"));
                               ASSERT_EQ(kill(pid, sig), 0);
                           });
    }
}

TEST(TerminalFaults, CrashWhileTheScreenIsOpenGivesTheTerminalBack) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    expectTerminalBack(quote(WINLIB_PROGRAM_screen_demo) + " --segv", "Press a key", SIGSEGV,
                       [](FaultPane& pane) { ASSERT_TRUE(pane.tmux("send-keys -t q x")); });
}

} // namespace
