/*
 * Drives a terminal program inside a detached tmux session, sending it keys and reading back its
 * screen. Each action becomes one shell command, built by run and executed by shell, addressed to
 * a tmux server with a socket name of its own so that sessions do not mix. Arguments reach the
 * shell as they stand, so free text has to pass through shellQuoted first. The destructor ends the
 * server.
 */
#include "testsupport/tmux_pane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

// Runs a shell command; whether it exited 0. Its standard output goes to `out`.
bool shell(const std::string& command, std::string& out) {
    out.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        return false;
    }
    char buf[4096];
    size_t n;
    // Reads to the end before pclose, so the command can write all its output.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        out.append(buf, n);
    }
    const int status = pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// A single quote cannot stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

TmuxPane::TmuxPane(const std::string& name, const std::string& command, int cols, int rows) {
    static int count = 0;
    // The process id separates test processes running at once, and the counter separates panes
    // within one process, as in name-4242-1. The name goes unquoted into shell commands.
    socket_ = name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    std::string out;
    // The empty configuration file keeps the user's tmux settings out, and the given size makes
    // the screen layout predictable.
    started_ = run("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " +
                       std::to_string(rows) + " " + shellQuoted(command),
                   out);
}

TmuxPane::~TmuxPane() {
    tmux("kill-server");
}

bool TmuxPane::run(const std::string& args, std::string& out) const {
    return shell("tmux -L " + socket_ + " " + args + " 2>/dev/null", out);
}

// Drops the exit status; callers that need it use run.
std::string TmuxPane::tmux(const std::string& args) const {
    std::string out;
    run(args, out);
    return out;
}

std::string TmuxPane::capture(bool joined) const {
    // With -J tmux joins lines that it had wrapped at the pane's edge.
    return tmux(joined ? "capture-pane -p -J" : "capture-pane -p");
}

std::string TmuxPane::captureColours() const {
    return tmux("capture-pane -p -e");
}

// Rows count from 0. In "a\nb\n" row 1 starts at 2 and ends before the newline at 3, giving "b"; a
// row past the end gives an empty string.
std::string TmuxPane::line(int row) const {
    std::string all = capture();
    size_t start = 0;
    for (int i = 0; i < row && start != std::string::npos; ++i) {
        start = all.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    return start == std::string::npos ? "" : all.substr(start, all.find('\n', start) - start);
}

std::string TmuxPane::cursor() const {
    return tmux("display-message -p '#{cursor_x},#{cursor_y}'");
}

bool TmuxPane::waitForText(const std::string& text, int seconds) const {
    return waitFor([&] { return capture().find(text) != std::string::npos; }, seconds);
}

// The names are not quoted, so several can be sent at once, as in "Up Enter".
bool TmuxPane::keys(const std::string& names) const {
    std::string out;
    return run("send-keys " + names, out);
}

void TmuxPane::type(const std::string& text) const {
    // With -l the text is typed literally: "Enter" arrives as five letters, not as the key.
    tmux("send-keys -l " + shellQuoted(text));
}

void TmuxPane::mouseReport(int code, int col, int row) const {
    char hex[64];
    // Builds ESC [ M and three bytes. The button code is offset by 32, and the zero-based col and
    // row by 33 because the protocol counts from 1, so code 0 at 0,0 gives 20 21 21. A col or row
    // above 222 would not fit in its byte.
    std::snprintf(hex, sizeof hex, "1b 5b 4d %02x %02x %02x", 32 + code, 33 + col, 33 + row);
    tmux(std::string("send-keys -H ") + hex);
}

void TmuxPane::pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace testsupport
