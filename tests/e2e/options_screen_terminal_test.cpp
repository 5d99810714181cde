// The options screen in a real terminal: quillet runs without file names in a private tmux
// server's 80 x 25 pane and is worked with typed keys and mouse reports; afterwards the pane
// shows what it showed before, the shell's prompt included, followed by the console output of
// the run.

#include "testsupport/run_program.h"
#include "testsupport/tmux_pane.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace {

using testsupport::readFile;
using testsupport::shellQuoted;
using testsupport::TempDir;
using testsupport::TmuxPane;

const char kBefore[] = "shown before the screen";
const char kPrompt[] = "prompt> ";

// Each test runs quillet without arguments in a pane of its own, in a fresh directory that
// is also HOME (so no configuration file of the user's comes in). The pane first shows
// kBefore and, on the next line, kPrompt as a shell's prompt; after the run it shows
// "status=N" and stays open. Everything the run writes to the terminal is kept in the file
// "output".
class OptionsScreenTerminal : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testsupport::haveTmux()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        dir.write("doc.txt", "first line\nsecond line\n");
    }

    TmuxPane& start(int cols = 80, int rows = 25, const std::string& term = "tmux-256color",
                    const std::string& locale = "C.UTF-8", const std::string& paper = "letter") {
        const std::string script =
            "cd '" + dir.path() + "' && echo '" + kBefore + "' && printf '" + kPrompt +
            "' && while [ ! -e go ]; do sleep 0.02; done; env HOME='" + dir.path() +
            "' PAPERSIZE=" + paper + " TERM=" + term + " LC_ALL=" + locale + " '" + QUILLET_EXE +
            "'; echo status=$?; sleep 60";
        running_ = std::make_unique<TmuxPane>("quillet-dialog", script, cols, rows);
        running_->tmux("pipe-pane -o " + shellQuoted("cat > " + shellQuoted(output())));
        dir.write("go", "");
        return *running_;
    }
    std::string output() const { return dir.file("output"); }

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
// run's console output follows the prompt, ending in the exit status.
void expectPaneBack(const TmuxPane& pane, int status) {
    const std::string end = "status=" + std::to_string(status);
    ASSERT_TRUE(pane.waitForText(end)) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_EQ(pane.line(1).rfind(std::string(kPrompt) + "Quillet v2.21 ", 0), 0u) << pane.capture();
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

// A name ending in .pdf typed into "Output to" gets a PDF, as on the command line.
TEST_F(OptionsScreenTerminal, AnOutputNamedPdfGetsAPdf) {
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("out.PDF");
    ASSERT_TRUE(pane.waitForText("Output to  out.PDF")) << pane.capture();
    pane.keys("Enter");

    expectPaneBack(pane, 0);
    const std::string doc = readFile(dir.file("out.PDF"));
    ASSERT_EQ(doc.rfind("%PDF-1.4\n", 0), 0u) << doc.substr(0, 200);
    EXPECT_EQ(doc.compare(doc.size() - 6, 6, "%%EOF\n"), 0);
}

// The system's paper is the screen's starting choice, and what it prints with.
TEST_F(OptionsScreenTerminal, SystemPaperIsTheStartingChoice) {
    dir.write("QUILLET.CFG", "-oout.ps\n");
    TmuxPane& pane = start(80, 25, "tmux-256color", "C.UTF-8", "a4");
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    EXPECT_NE(pane.capture().find("(•)A4"), std::string::npos) << pane.capture();
    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();
    pane.keys("Enter");

    expectPaneBack(pane, 0);
    EXPECT_NE(readFile(dir.file("out.ps")).find("%%BoundingBox: 0 0 595 842\n"), std::string::npos);
}

// In a UTF-8 terminal the fields show and take characters beyond ASCII as the screen's code
// page: a name typed with accents finds the file of that UTF-8 name, and an output name from
// QUILLET.CFG is edited character by character and written back in UTF-8.
TEST_F(OptionsScreenTerminal, AccentedNamesTypedInAUtf8Terminal) {
    dir.write("\u00dcbersicht-caf\u00e9.txt", "first line\n");
    dir.write("QUILLET.CFG", "-o\u00e4.ps\n");
    TmuxPane& pane = start();
    ASSERT_TRUE(pane.waitForText("Output to  \u00e4.ps")) << pane.capture();
    pane.type("\u00dcbersicht-caf\u00e9.txt");
    ASSERT_TRUE(pane.waitForText("Input files  \u00dcbersicht-caf\u00e9.txt")) << pane.capture();
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("\u00e9");
    ASSERT_TRUE(pane.waitForText("Output to  \u00e9.ps")) << pane.capture();
    pane.keys("Enter");

    expectPaneBack(pane, 0);
    EXPECT_EQ(pane.line(3), "\u00dcbersicht-caf\u00e9.txt p.1") << pane.capture();
    const std::string doc = readFile(dir.file("\u00e9.ps"));
    EXPECT_NE(doc.find("(first line)"), std::string::npos) << doc.substr(0, 200);
    EXPECT_FALSE(std::filesystem::exists(dir.file("\u00e4.ps")));
}

// A name typed past the end of its field is not shortened into another name: the keys
// that do not fit are refused with a beep, and the field keeps what was typed before them.
TEST_F(OptionsScreenTerminal, KeysPastAFullNameFieldAreRefused) {
    const std::string fits = "report-final-version-2027.ps"; // the field's 28 cells
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type(fits + "xy");
    ASSERT_TRUE(pane.waitForText("Output to  " + fits + " ")) << pane.capture();
    pane.keys("Enter");

    expectPaneBack(pane, 0);
    EXPECT_NE(readFile(dir.file(fits)).find("(first line)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("report-final-version-2027.py")));
    EXPECT_NE(readFile(output()).find('\a'), std::string::npos) << "no beep";
}

// A font typed on the screen is held to the rule of -F: a '%' would comment out the
// document line that names it.
// A name longer than its field (from QUILLET.CFG or the command line) shows only its start
// there: a change would drop the rest, so keys that change it are refused, and the name is
// used whole.
TEST_F(OptionsScreenTerminal, ANameLongerThanItsFieldIsKeptWhole) {
    const std::string name = "a-report-named-longer-than-the-field.ps"; // 39 of 28 cells
    dir.write("QUILLET.CFG", "-o" + name + "\n");
    TmuxPane& pane = start();
    ASSERT_TRUE(pane.waitForText("Output to  " + name.substr(0, 28))) << pane.capture();
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("x");
    pane.keys("End BSpace DC Enter");

    expectPaneBack(pane, 0);
    EXPECT_NE(readFile(dir.file(name)).find("(first line)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("x" + name.substr(1, 27))));
}

TEST_F(OptionsScreenTerminal, TypedFontNameIsCheckedAsOnTheCommandLine) {
    dir.write("QUILLET.CFG", "-oout.ps\n");
    TmuxPane& pane = start();
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    pane.type("doc.txt");
    pane.keys("Tab");
    pane.type("Cour%ier");
    ASSERT_TRUE(pane.waitForText("Name  Cour%ier")) << pane.capture();
    pane.keys("Enter");

    ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture();
    EXPECT_NE(pane.capture(true).find("Option -F must be followed by a font name of at most 127 "
                                      "bytes without % or control characters\n"),
              std::string::npos)
        << pane.capture(true);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

// OK with settings that cannot print: the line is shown on the screen, which stays open
// with the values typed; a value that fits then prints.
TEST_F(OptionsScreenTerminal, SettingsThatCannotPrintKeepTheScreenOpen) {
    dir.write("QUILLET.CFG", "-oout.ps\n");
    dir.write("out.ps", "%!PS-Adobe-2.0\n% earlier\n");
    TmuxPane& pane = start();
    ASSERT_TRUE(pane.waitForText("Output to  out.ps")) << pane.capture();
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab");
    pane.type("9"); // typed before the value there: 9.75
    ASSERT_TRUE(pane.waitForText("Left  9.75")) << pane.capture();
    pane.keys("Enter");
    ASSERT_TRUE(
        pane.waitForText("Option -L9.75: the margins leave no room for text on Letter paper"))
        << pane.capture();
    EXPECT_NE(pane.capture().find("Input files  doc.txt"), std::string::npos) << pane.capture();
    EXPECT_EQ(readFile(dir.file("out.ps")), "%!PS-Adobe-2.0\n% earlier\n");
    // Back to .75 (the field is edited again from its start), and OK prints.
    pane.keys("DC");
    ASSERT_TRUE(pane.waitForText("Left  .75 ")) << pane.capture();
    pane.keys("Enter");
    expectPaneBack(pane, 0);
    EXPECT_EQ(readFile(dir.file("out.ps")).find("% earlier"), std::string::npos);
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

TEST_F(OptionsScreenTerminal, KeypadDigitsTypeAndKeypadEnterPrints) {
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.type("doc.txt");
    pane.keys("Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab");
    pane.type("out");
    pane.keys("KP1 KP2");
    pane.type(".ps");
    ASSERT_TRUE(pane.waitForText("Output to  out12.ps")) << pane.capture();
    pane.keys("KPEnter");

    expectPaneBack(pane, 0);
    EXPECT_NE(readFile(dir.file("out12.ps")).find("(first line)"), std::string::npos);
}

// Shrunk below the screen's size, the pane is cleared; grown back, all of it is drawn again,
// not only what kept its place.
TEST_F(OptionsScreenTerminal, ResizedAndBackShowsTheWholeScreen) {
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();

    pane.tmux("resize-window -x 70 -y 20");
    ASSERT_TRUE(pane.waitFor([&] {
        return pane.capture().find("Input files") == std::string::npos;
    })) << pane.capture();
    pane.tmux("resize-window -x 80 -y 25");
    expectScreen(pane);
    EXPECT_NE(pane.line(3).find("Input files  doc.txt"), std::string::npos) << pane.capture();
    EXPECT_NE(pane.line(22).find("OK   ▄"), std::string::npos) << pane.capture();
    EXPECT_NE(pane.line(23).find("▀▀▀▀▀▀▀▀"), std::string::npos) << pane.capture();

    pane.keys("Escape");
    expectPaneBack(pane, 1);
}

// Insert mode shows as a block cursor while the screen is open, not only once it closes.
TEST_F(OptionsScreenTerminal, InsertModeCursorIsSentAtOnce) {
    TmuxPane& pane = start();
    expectScreen(pane);
    const std::string block = "\x1b[2 q";
    EXPECT_EQ(readFile(output()).find(block), std::string::npos);
    pane.keys("IC");
    EXPECT_TRUE(pane.waitFor([&] { return readFile(output()).find(block) != std::string::npos; }))
        << "no cursor style sent";
    pane.keys("Escape");
    expectPaneBack(pane, 1);
}

// An Esc right after a mouse report cut short is the Esc key: it ends the screen at once
// instead of being taken as the report's coordinates.
TEST_F(OptionsScreenTerminal, EscAfterACutShortMouseReportEnds) {
    TmuxPane& pane = start();
    expectScreen(pane);
    pane.tmux("send-keys -H 1b 5b 4d 20 1b");
    expectPaneBack(pane, 1);
}

// Where the locale's character set has no box-drawing characters, the frame, the radio
// bullets and the button shadows come from the terminal's line-drawing set, or as ASCII
// where the terminal has none.
struct LineDrawingCase {
    const char* name;
    const char* term;
    const char* top;     // the start of the frame's top edge
    const char* radio;   // a checked radio button
    const char* button;  // the OK button with its shadow
    const char* shifted; // the top edge as the terminal got it, in its line-drawing set
};

void PrintTo(const LineDrawingCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsScreenLineDrawing : public OptionsScreenTerminal,
                                 public ::testing::WithParamInterface<LineDrawingCase> {};

TEST_P(OptionsScreenLineDrawing, InTheCLocale) {
    const LineDrawingCase& c = GetParam();
    TmuxPane& pane = start(80, 25, c.term, "C");
    ASSERT_TRUE(pane.waitForText("Input files")) << pane.capture();
    EXPECT_EQ(pane.line(0).rfind(c.top, 0), 0u) << pane.capture();
    EXPECT_NE(pane.line(18).find(c.radio), std::string::npos) << pane.capture();
    EXPECT_NE(pane.line(22).find(c.button), std::string::npos) << pane.capture();
    if (*c.shifted != '\0') {
        EXPECT_NE(pane.captureColours().find(c.shifted), std::string::npos)
            << pane.captureColours();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OptionsScreenLineDrawing,
    ::testing::Values(LineDrawingCase{"LineDrawingSet", "tmux-256color", "lqqqq", "(~)Letter",
                                      "OK   s", "\x0elqqqq"},
                      LineDrawingCase{"NoLineDrawingSet", "sun", "+----", "(*)Letter", "OK   _",
                                      ""}),
    [](const ::testing::TestParamInfo<LineDrawingCase>& p) { return std::string(p.param.name); });

// A terminal the screen cannot open on: one line on standard error, status 1, and the pane
// shows what it showed before.
struct RefusalCase {
    const char* name;
    int cols, rows;
    const char* term;
    const char* why;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class OptionsScreenRefused : public OptionsScreenTerminal,
                             public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(OptionsScreenRefused, InOneLine) {
    const RefusalCase& c = GetParam();
    TmuxPane& pane = start(c.cols, c.rows, c.term);
    ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture();
    EXPECT_EQ(pane.line(0), kBefore);
    EXPECT_NE(pane.capture(true).find(std::string("Error: Cannot open the options screen: ") +
                                      c.why + "\n"),
              std::string::npos)
        << pane.capture(true);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, OptionsScreenRefused,
    ::testing::Values(RefusalCase{"Small", 70, 20, "tmux-256color",
                                  "the terminal is 70 x 20, it needs at least 80 x 25"},
                      RefusalCase{"NoCursorAddressing", 80, 25, "dumb",
                                  "terminal type dumb cannot move the cursor"},
                      RefusalCase{"UnknownType", 80, 25, "no-such-terminal",
                                  "unknown terminal type no-such-terminal"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// A terminal that goes away while SIGHUP is ignored answers every read at once with nothing:
// the screen takes that end of input as Cancel (status 1, nothing printed) instead of
// reading the ended terminal for ever at full speed.
TEST(OptionsScreenHangUp, EndsTheScreenAsCancelDoes) {
    if (!testsupport::haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    dir.write("doc.txt", "text\n");
    dir.write("QUILLET.CFG", "-oout.ps\n");
    const std::string script = "cd '" + dir.path() + "' && trap '' HUP && env HOME='" + dir.path() +
                               "' TERM=tmux-256color LC_ALL=C.UTF-8 sh -c " +
                               shellQuoted("echo $$ >pid && exec \"$0\"") + " '" + QUILLET_EXE +
                               "'; echo $? >status";
    TmuxPane pane("quillet-hangup", script);
    ASSERT_TRUE(pane.waitForText("Input files")) << pane.capture();
    pane.type("doc.txt");
    ASSERT_TRUE(pane.waitForText("Input files  doc.txt")) << pane.capture();
    pane.tmux("kill-pane");
    const bool ended = pane.waitFor([&] { return !readFile(dir.file("status")).empty(); }, 10);
    if (!ended) {
        const pid_t pid = std::atoi(readFile(dir.file("pid")).c_str());
        if (pid > 0) {
            ::kill(pid, SIGKILL);
        }
    }
    ASSERT_TRUE(ended) << "the screen did not end after its terminal went away";
    EXPECT_EQ(readFile(dir.file("status")), "1\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.ps")));
}

// With standard input a terminal but standard output not, the run ends at once with one line
// (standard input not a terminal means it is printed instead, see standard_input_test.cpp).
TEST(OptionsScreenNoTerminal, IsReportedInOneLine) {
    if (!testsupport::haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    TempDir dir;
    const std::string script = "cd '" + dir.path() + "' && env HOME='" + dir.path() + "' '" +
                               QUILLET_EXE + "' >out.txt; echo status=$?; sleep 60";
    TmuxPane pane("quillet-noscreen", script);
    ASSERT_TRUE(pane.waitForText("status=1")) << pane.capture();
    EXPECT_NE(pane.capture(true).find("Error: Cannot open the options screen: standard input "
                                      "and output must be a terminal\n"),
              std::string::npos)
        << pane.capture(true);
}

} // namespace
