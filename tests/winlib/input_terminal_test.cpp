// The input side in a real terminal: the input demo program runs in a private tmux server
// and is driven with typed keys and mouse reports written into its pane.

#include "testsupport/run_program.h"
#include "testsupport/tmux_pane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The input demo in an 80 x 25 pane, writing its report to a file of its own; each test
// starts once the demo says it is ready.
class InputTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::haveTmux()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        running_ = std::make_unique<testsupport::TmuxPane>(
            "quillet-input", "env TERM=tmux-256color LANG=C.UTF-8 " +
                                 std::string(WINLIB_PROGRAM_input_demo) + " " + report +
                                 "; sleep 30");
        ASSERT_TRUE(pane().waitForText("ready, mouse on")) << pane().capture();
    }
    const testsupport::TmuxPane& pane() const { return *running_; }
    // Whether the demo has written how the edit ended.
    bool reportEnded() const {
        return testsupport::readFile(report).find("end=") != std::string::npos;
    }

    testsupport::TempDir dir;
    std::string report = dir.file("report.txt");

  private:
    std::unique_ptr<testsupport::TmuxPane> running_;
};

TEST_F(InputTerminal, TypesTogglesAndClicksInTmux) {
    const testsupport::TmuxPane& pane = this->pane();
    // Mouse reports: presses, releases and motion while a button is held, nothing more.
    const std::string modes = "#{mouse_standard_flag}#{mouse_button_flag}#{mouse_all_flag}";
    EXPECT_EQ(pane.tmux("display -p '" + modes + "'"), "010\n");

    pane.type("hello");
    ASSERT_TRUE(pane.waitForText("Name: hello")) << pane.capture();
    pane.keys("Tab");
    ASSERT_TRUE(pane.waitForText("field [hello] ended 0009")) << pane.capture();
    pane.keys("Space");
    ASSERT_TRUE(pane.waitForText("[X]Wrap lines")) << pane.capture();
    ASSERT_TRUE(pane.waitForText("wrap on")) << pane.capture();

    // The button's face is on screen row 7 from column 3, its shadow on row 8. Pressed, the
    // face moves one cell right and the shadow goes.
    const std::string face = "   OK   \u2584";
    ASSERT_NE(pane.line(7).find("  " + face), std::string::npos) << pane.capture();
    auto pressedLook = [&] {
        return pane.line(7).find(face) == std::string::npos &&
               pane.line(7).find("│      OK   ") == 0;
    };
    auto normalLook = [&] { return pane.line(7).find("  " + face) != std::string::npos; };
    // Press, drag off the button and back (motion reports with the left button held), then
    // release on it: one click.
    pane.mouseReport(0, 6, 7);
    ASSERT_TRUE(pane.waitFor(pressedLook)) << pane.capture();
    pane.mouseReport(32, 30, 7);
    ASSERT_TRUE(pane.waitFor(normalLook)) << pane.capture();
    pane.mouseReport(32, 7, 7);
    ASSERT_TRUE(pane.waitFor(pressedLook)) << pane.capture();
    pane.mouseReport(3, 6, 7);

    ASSERT_TRUE(pane.waitFor([&] { return reportEnded(); })) << pane.capture();
    EXPECT_EQ(testsupport::readFile(report), "text=hello\nwrap=1\nend=click\n");
    EXPECT_EQ(pane.tmux("display -p '" + modes + "'"), "000\n") << "mouse reports left on";
}

TEST_F(InputTerminal, CtrlKeysAndEscArriveAsDosKeys) {
    const testsupport::TmuxPane& pane = this->pane();

    // Ctrl+Left on the first position and Ctrl+PgUp end the edit; the terminal sends them
    // under the extended key names looked up when the screen opened.
    pane.type("ab");
    pane.keys("Home C-Left");
    ASSERT_TRUE(pane.waitForText("field [ab] ended 7300")) << pane.capture();
    pane.keys("C-PPage");
    ASSERT_TRUE(pane.waitForText("field [ab] ended 8400")) << pane.capture();
    pane.keys("Escape");
    ASSERT_TRUE(pane.waitFor([&] { return reportEnded(); })) << pane.capture();
    EXPECT_EQ(testsupport::readFile(report), "text=ab\nwrap=0\nend=esc\n");
}

} // namespace
