// The options screen in a real terminal: quillet runs without file names in a private tmux
// server's 80 x 25 pane and is worked with typed keys and mouse reports; afterwards the pane
// shows what it showed before, followed by the console output of the run.

#include "testsupport/run_program.h"
#include "testsupport/tmux_pane.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::readFile;
using testsupport::TempDir;
using testsupport::TmuxPane;

const char kBefore[] = "shown before the screen";

// Each test runs quillet without arguments in a pane of its own, in a fresh directory that
// is also HOME (so no configuration file of the user's comes in). The pane first shows
// kBefore; after the run it shows "status=N" and stays open.
class OptionsScreenTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::haveTmux()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        dir.write("doc.txt", "first line\nsecond line\n");
    }

    TmuxPane& start(int cols = 80, int rows = 25) {
        const std::string script =
            "cd '" + dir.path() + "' && echo '" + kBefore + "' && env HOME='" + dir.path() +
            "' TERM=tmux-256color LANG=C.UTF-8 '" + QUILLET_EXE + "'; echo status=$?; sleep 60";
        running_ = std::make_unique<TmuxPane>("quillet-dialog", script, cols, rows);
        return *running_;
    }

    TempDir dir;
    std::unique_ptr<TmuxPane> running_;
};

// The screen is up: frame along the pane's edges, the title, labels, focus in the names.
void expectScreen(const TmuxPane& pane) {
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
void expectPaneBack(const TmuxPane& pane, int status) {
    const std::string end = "status=" + std::to_string(status);
    ASSERT_TRUE(pane.waitForText(end)) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_EQ(pane.line(1).rfind("Quillet v2.21 ", 0), 0u) << pane.capture();
    const std::string all = pane.capture();
    EXPECT_EQ(all.find("║"), std::string::npos) << all;
    EXPECT_EQ(all.find("Error"), std::string::npos) << all;
}

TEST_F(OptionsScreenTerminal, TypedNameTickedHeadersAndOutputPrint) {
    TmuxPane& pane = start();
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

TEST_F(OptionsScreenTerminal, EscEndsWithoutWriting) {
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("out.ps");
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    pane.keys("Escape");

    expectPaneBack(pane, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

TEST_F(OptionsScreenTerminal, CancelClickedWithTheMouse) {
    TmuxPane& pane = start();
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
    EXPECT_EQ(readFile(dir.file("doc.txt")), "first line\nsecond line\n");
    EXPECT_EQ(pane.tmux("display -p '#{mouse_standard_flag}#{mouse_button_flag}'"), "00\n")
        << "mouse reports left on";
}

// A pane smaller than the screen: one line on standard error, status 1, nothing drawn.
TEST_F(OptionsScreenTerminal, SmallTerminalIsReportedInOneLine) {
    TmuxPane& pane = start(70, 20);
    ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_NE(
        pane.capture(true).find("Error: Cannot open the options screen: the terminal is 70 x 20, "
                                "it needs at least 80 x 25\n"),
        std::string::npos)
        << pane.capture(true);
}

// Without a terminal on standard input and output the run ends at once with one line.
TEST(OptionsScreenNoTerminal, IsReportedInOneLine) {
    TempDir dir;
    testsupport::ProgramResult r = testsupport::runQuillet({}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Error: Cannot open the options screen: standard input and output must be "
                     "a terminal\n");
}

} // namespace
