// The options screen in a real terminal: quillet runs without file names in a private tmux
// server's 80 x 25 pane and is worked with typed keys and mouse reports; afterwards the pane
// shows what it showed before, followed by the console output of the run.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::readFile;
using testsupport::TempDir;

// Runs a shell command, returning its standard output (empty on failure).
std::string shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
            out.append(buf, n);
        }
        pclose(p);
    }
    return out;
}

bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

const char kBefore[] = "shown before the screen";

// quillet without arguments in the pane of a tmux server of its own, in `dir` (also HOME, so
// no configuration file of the user's comes in). The pane first shows kBefore; after the run
// it shows "status=N" and stays open.
class QuilletPane {
  public:
    QuilletPane(const TempDir& dir, int cols = 80, int rows = 25)
        : socket_("quillet-dialog-" + std::to_string(getpid()) + "-" + std::to_string(++count_)) {
        const std::string script =
            "cd '" + dir.path() + "' && echo '" + kBefore + "' && env HOME='" + dir.path() +
            "' TERM=tmux-256color LANG=C.UTF-8 '" + QUILLET_EXE + "'; echo status=\\$?; sleep 60";
        tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
             std::to_string(rows) + " \"" + script + "\"");
    }
    ~QuilletPane() { tmux("kill-server"); }
    QuilletPane(const QuilletPane&) = delete;
    QuilletPane& operator=(const QuilletPane&) = delete;

    std::string tmux(const std::string& args) const {
        return shell("tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string capture() const { return tmux("capture-pane -p"); }
    // The pane's text with lines that wrapped at its edge joined again.
    std::string captureJoined() const { return tmux("capture-pane -p -J"); }
    // The pane's text line `row` (0-based).
    std::string line(int row) const {
        std::string all = capture();
        size_t start = 0;
        for (int i = 0; i < row && start != std::string::npos; ++i) {
            start = all.find('\n', start);
            start = start == std::string::npos ? start : start + 1;
        }
        return start == std::string::npos ? "" : all.substr(start, all.find('\n', start) - start);
    }
    // Polls until `pred` holds (about five seconds at most).
    template <typename Pred> bool waitFor(Pred pred) const {
        for (int i = 0; i < 250; ++i) {
            if (pred()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool waitForText(const std::string& text) const {
        return waitFor([&] { return capture().find(text) != std::string::npos; });
    }
    void keys(const std::string& names) const { tmux("send-keys " + names); }
    void type(const std::string& text) const { tmux("send-keys -l '" + text + "'"); }
    // An X10 mouse report for a 0-based screen cell: button code 0 left press, 3 release.
    void mouseReport(int code, int col, int row) const {
        char hex[64];
        std::snprintf(hex, sizeof hex, "1b 5b 4d %02x %02x %02x", 32 + code, 33 + col, 33 + row);
        tmux(std::string("send-keys -H ") + hex);
    }

  private:
    static inline int count_ = 0;
    std::string socket_;
};

// The screen is up: frame along the pane's edges, the title, labels, focus in the names.
void expectScreen(const QuilletPane& pane) {
    ASSERT_TRUE(pane.waitForText(" Quillet v2.21 ")) << pane.capture();
    ASSERT_TRUE(pane.waitForText("Input files")) << pane.capture();
    const std::string top = pane.line(0), bottom = pane.line(24);
    EXPECT_EQ(top.rfind("╔═", 0), 0u) << top;
    EXPECT_NE(top.find("╗"), std::string::npos) << top;
    EXPECT_EQ(bottom.rfind("╚═", 0), 0u) << bottom;
    EXPECT_NE(bottom.find("╝"), std::string::npos) << bottom;
    const std::string all = pane.capture();
    for (const char* label : {"Headers/footers", "Output to  PRN", "Page breaks", "Cancel"}) {
        EXPECT_NE(all.find(label), std::string::npos) << label;
    }
}

// After the run: the pane's first line is what it showed before, the screen is gone, and the
// run's console output follows, ending in the exit status.
void expectPaneBack(const QuilletPane& pane, int status) {
    const std::string end = "status=" + std::to_string(status);
    ASSERT_TRUE(pane.waitForText(end)) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_EQ(pane.line(1).rfind("Quillet v2.21 ", 0), 0u) << pane.capture();
    const std::string all = pane.capture();
    EXPECT_EQ(all.find("║"), std::string::npos) << all;
    EXPECT_EQ(all.find("Error"), std::string::npos) << all;
}

TEST(OptionsScreenTerminal, TypedNameTickedHeadersAndOutputPrint) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    dir.write("doc.txt", "first line\nsecond line\n");
    QuilletPane pane(dir);
    expectScreen(pane);

    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();
    pane.keys("Tab Tab Tab Tab Space");
    ASSERT_TRUE(pane.waitForText("[X]Headers/footers")) << pane.capture();
    pane.keys("Tab Tab Tab Tab Tab Tab Tab");
    pane.type("out.ps");
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    pane.keys("Enter");

    expectPaneBack(pane, 0);
    EXPECT_EQ(pane.line(3), "doc.txt p.1") << pane.capture();
    const std::string doc = readFile(dir.file("out.ps"));
    ASSERT_EQ(doc.rfind("%!PS-Adobe-2.0", 0), 0u) << doc.substr(0, 200);
    EXPECT_NE(doc.find("(doc.txt)("), std::string::npos) << "no header";
    EXPECT_NE(doc.find("(- 1 -)footer"), std::string::npos) << "no footer";
    EXPECT_NE(doc.find("(first line)"), std::string::npos);
}

TEST(OptionsScreenTerminal, EscEndsWithoutWriting) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    dir.write("doc.txt", "text\n");
    QuilletPane pane(dir);
    expectScreen(pane);
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("out.ps");
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    pane.keys("Escape");

    expectPaneBack(pane, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

TEST(OptionsScreenTerminal, CancelClickedWithTheMouse) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    dir.write("doc.txt", "text\n");
    QuilletPane pane(dir);
    expectScreen(pane);
    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();

    // Cancel's face is on screen row 22 from column 56. Pressed, it moves one cell right and
    // its shadow goes; the release on it is the click.
    pane.mouseReport(0, 59, 22);
    ASSERT_TRUE(pane.waitFor([&] { return pane.line(22).find("Cancel ▄") == std::string::npos; }))
        << pane.capture();
    pane.mouseReport(3, 59, 22);

    expectPaneBack(pane, 1);
    EXPECT_EQ(readFile(dir.file("doc.txt")), "text\n");
    EXPECT_EQ(pane.tmux("display -p '#{mouse_standard_flag}#{mouse_button_flag}'"), "00\n")
        << "mouse reports left on";
}

// A pane smaller than the screen: one line on standard error, status 1, nothing drawn.
TEST(OptionsScreenTerminal, SmallTerminalIsReportedInOneLine) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    QuilletPane pane(dir, 70, 20);
    ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_NE(
        pane.captureJoined().find("Error: Cannot open the options screen: the terminal is 70 x 20, "
                                  "it needs at least 80 x 25\n"),
        std::string::npos)
        << pane.captureJoined();
}

// Without a terminal on standard input and output the run ends at once with one line.
TEST(OptionsScreenTerminal, NoTerminalIsReportedInOneLine) {
    TempDir dir;
    testsupport::ProgramResult r = testsupport::runQuillet({}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Cannot open the options screen: standard input and output must be "
                     "a terminal\n");
}

} // namespace
