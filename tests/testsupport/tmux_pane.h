#pragma once
// Test helper: one tmux server on a private socket with one pane of a fixed size running a
// shell command, for tests of full-screen programs in a real terminal. The pane's text is
// read with capture-pane and polled until it shows what a test waits for.

#include <string>

namespace testsupport {

// True when tmux is on PATH.
bool haveTmux();

// `text` in single quotes for the shell, with its own single quotes escaped.
std::string shellQuoted(const std::string& text);

class TmuxPane {
  public:
    // Starts the server (socket named after `name`, the process and a counter) with a pane of
    // cols x rows running `command` through the shell; started() says whether tmux made it.
    TmuxPane(const std::string& name, const std::string& command, int cols = 80, int rows = 25);
    // Kills the server and what runs in it.
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    // Whether the server and its pane were made.
    bool started() const { return started_; }
    // Runs a tmux command on this server; its standard output.
    std::string tmux(const std::string& args) const;
    // The pane's text; with `joined`, lines that wrapped at the pane's edge are joined again.
    std::string capture(bool joined = false) const;
    // The pane's text with the escape sequences that set each cell's colours.
    std::string captureColours() const;
    // The pane's text line `row` (0-based); empty past the end.
    std::string line(int row) const;
    // The cursor's cell as "column,row" (0-based) and a newline.
    std::string cursor() const;
    // Polls `pred` until it holds, for about `seconds` at most; whether it held.
    template <typename Pred> bool waitFor(Pred pred, int seconds = 5) const {
        for (int i = 0; i < seconds * 50; ++i) {
            if (pred()) {
                return true;
            }
            pause();
        }
        return false;
    }
    // Polls until the pane shows `text`, for about `seconds` at most.
    bool waitForText(const std::string& text, int seconds = 5) const;
    // Sends key names (tmux send-keys syntax) or literal text; keys() says whether tmux took
    // them.
    bool keys(const std::string& names) const;
    void type(const std::string& text) const;
    // Sends an X10 mouse report for a 0-based cell: button code 0 left press, 3 release,
    // 32 motion with the left button held.
    void mouseReport(int code, int col, int row) const;

  private:
    static void pause();
    // Runs a tmux command on this server; whether it exited 0, and its standard output.
    bool run(const std::string& args, std::string& out) const;
    std::string socket_;
    bool started_ = false;
};

} // namespace testsupport
