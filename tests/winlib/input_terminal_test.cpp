// The input side in a real terminal: the input demo program runs in a private tmux server
// and is driven with typed keys and mouse reports written into its pane.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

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

// One tmux server on its own socket with one 80 x 25 pane running a program.
class TmuxPane {
  public:
    explicit TmuxPane(const std::string& command)
        : socket_("quillet-input-" + std::to_string(getpid())) {
        tmux("-f /dev/null new-session -d -x 80 -y 25 \"env TERM=tmux-256color LANG=C.UTF-8 " +
             command + "; sleep 30\"");
    }
    ~TmuxPane() { tmux("kill-server"); }
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    std::string tmux(const std::string& args) const {
        return shell("tmux -L " + socket_ + " " + args + " 2>/dev/null");
    }
    std::string capture() const { return tmux("capture-pane -p"); }
    // The pane's text line `row` (0-based).
    std::string line(int row) const {
        std::string all = capture();
        size_t start = 0;
        for (int i = 0; i < row && start != std::string::npos; ++i) {
            start = all.find('\n', start);
            start = start == std::string::npos ? start : start + 1;
        }
        if (start == std::string::npos) {
            return "";
        }
        return all.substr(start, all.find('\n', start) - start);
    }
    // Polls until `pred` holds for the pane's text (about five seconds at most).
    template <typename Pred> bool waitFor(Pred pred) const {
        for (int i = 0; i < 250; ++i) {
            if (pred(capture())) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    bool waitForText(const std::string& text) const {
        return waitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    // Writes an X10 mouse report for a 0-based cell: button code 0 left press, 3 release,
    // 32 motion with the left button held.
    void mouseReport(int code, int col, int row) const {
        char hex[64];
        std::snprintf(hex, sizeof hex, "1b 5b 4d %02x %02x %02x", 32 + code, 33 + col, 33 + row);
        tmux(std::string("send-keys -H ") + hex);
    }

  private:
    std::string socket_;
};

TEST(InputTerminal, TypesTogglesAndClicksInTmux) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    testsupport::TempDir dir;
    std::string report = dir.file("report.txt");
    TmuxPane pane(std::string(WINLIB_PROGRAM_input_demo) + " " + report);
    ASSERT_TRUE(pane.waitForText("ready, mouse on")) << pane.capture();
    // Mouse reports: presses, releases and motion while a button is held, nothing more.
    const std::string modes = "#{mouse_standard_flag}#{mouse_button_flag}#{mouse_all_flag}";
    EXPECT_EQ(pane.tmux("display -p '" + modes + "'"), "010\n");

    pane.tmux("send-keys -l hello");
    ASSERT_TRUE(pane.waitForText("Name: hello")) << pane.capture();
    pane.tmux("send-keys Tab");
    ASSERT_TRUE(pane.waitForText("field [hello] ended 0009")) << pane.capture();
    pane.tmux("send-keys Space");
    ASSERT_TRUE(pane.waitForText("[X]Wrap lines")) << pane.capture();
    ASSERT_TRUE(pane.waitForText("wrap on")) << pane.capture();

    // The button's face is on screen row 7 from column 3, its shadow on row 8. Pressed, the
    // face moves one cell right and the shadow goes.
    const std::string face = "   OK   \u2584";
    ASSERT_NE(pane.line(7).find("  " + face), std::string::npos) << pane.capture();
    auto pressedLook = [&](const std::string&) {
        return pane.line(7).find(face) == std::string::npos &&
               pane.line(7).find("│      OK   ") == 0;
    };
    auto normalLook = [&](const std::string&) {
        return pane.line(7).find("  " + face) != std::string::npos;
    };
    // Press, drag off the button and back (motion reports with the left button held), then
    // release on it: one click.
    pane.mouseReport(0, 6, 7);
    ASSERT_TRUE(pane.waitFor(pressedLook)) << pane.capture();
    pane.mouseReport(32, 30, 7);
    ASSERT_TRUE(pane.waitFor(normalLook)) << pane.capture();
    pane.mouseReport(32, 7, 7);
    ASSERT_TRUE(pane.waitFor(pressedLook)) << pane.capture();
    pane.mouseReport(3, 6, 7);

    ASSERT_TRUE(pane.waitFor([&](const std::string&) {
        return testsupport::readFile(report).find("end=") != std::string::npos;
    })) << pane.capture();
    EXPECT_EQ(testsupport::readFile(report), "text=hello\nwrap=1\nend=click\n");
    EXPECT_EQ(pane.tmux("display -p '" + modes + "'"), "000\n") << "mouse reports left on";
}

TEST(InputTerminal, CtrlKeysAndEscArriveAsDosKeys) {
    if (!haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    testsupport::TempDir dir;
    std::string report = dir.file("report.txt");
    TmuxPane pane(std::string(WINLIB_PROGRAM_input_demo) + " " + report);
    ASSERT_TRUE(pane.waitForText("ready, mouse on")) << pane.capture();

    // Ctrl+Left on the first position and Ctrl+PgUp end the edit; the terminal sends them
    // under the extended key names looked up when the screen opened.
    pane.tmux("send-keys -l ab");
    pane.tmux("send-keys Home C-Left");
    ASSERT_TRUE(pane.waitForText("field [ab] ended 7300")) << pane.capture();
    pane.tmux("send-keys C-PPage");
    ASSERT_TRUE(pane.waitForText("field [ab] ended 8400")) << pane.capture();
    pane.tmux("send-keys Escape");
    ASSERT_TRUE(pane.waitFor([&](const std::string&) {
        return testsupport::readFile(report).find("end=") != std::string::npos;
    })) << pane.capture();
    EXPECT_EQ(testsupport::readFile(report), "text=ab\nwrap=0\nend=esc\n");
}

} // namespace
