#include "testsupport/tmux_pane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace testsupport {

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

// Quotes a text for the shell.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

bool haveTmux() {
    return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

TmuxPane::TmuxPane(const std::string& name, const std::string& command, int cols, int rows) {
    static int count = 0;
    socket_ = name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count);
    tmux("-f /dev/null new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
         " " + quoted(command));
}

TmuxPane::~TmuxPane() {
    tmux("kill-server");
}

std::string TmuxPane::tmux(const std::string& args) const {
    return shell("tmux -L " + socket_ + " " + args + " 2>/dev/null");
}

std::string TmuxPane::capture(bool joined) const {
    return tmux(joined ? "capture-pane -p -J" : "capture-pane -p");
}

std::string TmuxPane::line(int row) const {
    std::string all = capture();
    size_t start = 0;
    for (int i = 0; i < row && start != std::string::npos; ++i) {
        start = all.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    return start == std::string::npos ? "" : all.substr(start, all.find('\n', start) - start);
}

bool TmuxPane::waitForText(const std::string& text) const {
    return waitFor([&] { return capture().find(text) != std::string::npos; });
}

void TmuxPane::keys(const std::string& names) const {
    tmux("send-keys " + names);
}

void TmuxPane::type(const std::string& text) const {
    tmux("send-keys -l " + quoted(text));
}

void TmuxPane::mouseReport(int code, int col, int row) const {
    char hex[64];
    std::snprintf(hex, sizeof hex, "1b 5b 4d %02x %02x %02x", 32 + code, 33 + col, 33 + row);
    tmux(std::string("send-keys -H ") + hex);
}

void TmuxPane::pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace testsupport
