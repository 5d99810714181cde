// The screen side on a real terminal: the demo program runs in a private tmux server of
// 80 x 25 cells; the test reads the pane back, presses a key and checks that the user's
// screen, cursor and terminal modes come back.

#include "testsupport/run_program.h"
#include "testsupport/tmux_pane.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::shellQuoted;

bool fileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The foreground colour (0..15, -1 default) and background of each character of one line
// of `capture-pane -e` output, with the plain text.
struct ColouredLine {
    std::string text;
    std::vector<int> fg, bg;
};

ColouredLine parseSgr(const std::string& line) {
    ColouredLine out;
    int fg = -1, bg = -1;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
            size_t end = line.find_first_of("ABCDEFGHJKSTfmnsu", i + 2);
            if (end == std::string::npos) {
                break;
            }
            if (line[end] == 'm') {
                std::vector<int> params;
                std::stringstream ss(line.substr(i + 2, end - i - 2));
                std::string p;
                while (std::getline(ss, p, ';')) {
                    params.push_back(p.empty() ? 0 : std::stoi(p));
                }
                if (params.empty()) {
                    params.push_back(0);
                }
                for (size_t k = 0; k < params.size(); ++k) {
                    int v = params[k];
                    if (v == 0) {
                        fg = bg = -1;
                    } else if (v >= 30 && v <= 37) {
                        fg = v - 30;
                    } else if (v >= 90 && v <= 97) {
                        fg = v - 90 + 8;
                    } else if (v >= 40 && v <= 47) {
                        bg = v - 40;
                    } else if (v >= 100 && v <= 107) {
                        bg = v - 100 + 8;
                    } else if (v == 39) {
                        fg = -1;
                    } else if (v == 49) {
                        bg = -1;
                    } else if ((v == 38 || v == 48) && k + 2 < params.size() &&
                               params[k + 1] == 5) {
                        (v == 38 ? fg : bg) = params[k + 2];
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        // One UTF-8 character carries the current colours.
        size_t len = 1;
        auto b = static_cast<unsigned char>(line[i]);
        if (b >= 0xF0) {
            len = 4;
        } else if (b >= 0xE0) {
            len = 3;
        } else if (b >= 0xC0) {
            len = 2;
        }
        for (size_t k = 0; k < len; ++k) {
            out.fg.push_back(fg);
            out.bg.push_back(bg);
        }
        out.text += line.substr(i, len);
        i += len;
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string l;
    while (std::getline(ss, l)) {
        out.push_back(l);
    }
    return out;
}

} // namespace

TEST(ScreenTerminal, DemoDrawsFramedWindowAndGivesTheTerminalBack) {
    if (!testsupport::haveTmux()) {
        GTEST_SKIP() << "tmux is not installed";
    }
    testsupport::TempDir dir;
    const std::string ready = dir.file("ready"), go = dir.file("go"), done = dir.file("done");
    // The pane's program: a screen of the user's text, the terminal modes before, then the
    // demo once the test says so, then the modes after.
    std::string script =
        "printf 'user line one\\nuser line two\\n'; stty -g > " + shellQuoted(dir.file("before")) +
        "; touch " + shellQuoted(ready) + "; while [ ! -e " + shellQuoted(go) +
        " ]; do sleep 0.02; done; " + shellQuoted(WINLIB_PROGRAM_screen_demo) + "; echo $? > " +
        shellQuoted(dir.file("status")) + "; stty -g > " + shellQuoted(dir.file("after")) +
        "; touch " + shellQuoted(done) + "; exec sleep 600";
    const testsupport::TmuxPane tmux(
        "quillet-winlib", "env TERM=tmux-256color LANG=C.UTF-8 sh -c " + shellQuoted(script));
    ASSERT_TRUE(tmux.started());
    ASSERT_TRUE(tmux.waitFor([&] { return fileExists(ready); }, 10));
    // capture-pane shows the shell's output once tmux has processed it.
    ASSERT_TRUE(tmux.waitForText("user line two", 10));
    const std::string before = tmux.capture();
    const std::string cursorBefore = tmux.cursor();

    std::ofstream(go).put('\n');
    ASSERT_TRUE(tmux.waitForText("Press a key", 10)) << tmux.capture();

    std::vector<std::string> screen = lines(tmux.capture());
    ASSERT_GE(screen.size(), 12u);
    // The window's interior is at (10, 5), 40 x 6: the frame is one cell around it.
    EXPECT_EQ(screen[4].substr(0, 9), std::string(9, ' '));
    EXPECT_EQ(screen[4].substr(9), "╔═══════════════ Quillet ════════════════╗");
    EXPECT_EQ(screen[5].substr(9), "║                                        ║");
    EXPECT_EQ(screen[11].substr(9), "╚════════════════════════════════════════╝");
    EXPECT_EQ(screen[0], ""); // the rest of the screen is the library's clear cell

    // "Red on blue" is bright red (9) on blue (4).
    ColouredLine row = parseSgr(lines(tmux.captureColours()).at(6));
    size_t at = row.text.find("Red on blue");
    ASSERT_NE(at, std::string::npos) << row.text;
    EXPECT_EQ(row.fg[at], 9);
    EXPECT_EQ(row.bg[at], 4);

    ASSERT_TRUE(tmux.keys("x"));
    ASSERT_TRUE(tmux.waitFor([&] { return fileExists(done); }, 10));
    EXPECT_EQ(testsupport::readFile(dir.file("status")), "0\n");
    // tmux may still be taking in the last output of the demo.
    tmux.waitFor([&] { return tmux.capture() == before; }, 10);
    EXPECT_EQ(tmux.capture(), before);
    EXPECT_EQ(tmux.cursor(), cursorBefore);
    EXPECT_EQ(testsupport::readFile(dir.file("after")), testsupport::readFile(dir.file("before")));
}

TEST(ScreenTerminal, NoTerminalIsAFailureTheCallerSees) {
    // Pipes instead of a terminal: the window cannot be made, nothing is drawn.
    testsupport::ProgramResult r =
        testsupport::runProgram({{WINLIB_PROGRAM_screen_demo}, {{"TERM", "xterm"}}, {}, "", ""});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "screen_demo: standard input and output must be a terminal\n");
}
