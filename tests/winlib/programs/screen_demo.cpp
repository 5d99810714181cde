// Opens a framed, titled window with coloured text on the real terminal, waits for one key
// and closes the library again (with --segv the key makes it crash instead). Driven by the
// terminal tests in tmux; exits 1 with the library's reason when the screen cannot be opened.

#include "winlib/winlib.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // Test-only trigger: with --segv the key that would end the demo crashes it instead, so
    // the terminal tests can check what a real fault leaves on the user's terminal.
    const bool crashOnKey = argc > 1 && std::strcmp(argv[1], "--segv") == 0;
    Frame frame;
    frame.style = 0x0F00; // double lines
    frame.frameAttr = 0x1F;
    frame.title[EDGE_TOP] = " Quillet ";
    frame.titleAttr[EDGE_TOP] = 0x1E;
    Window* w = WinCreate(10, 5, 40, 6, 40, 6, &frame, 0x1F, 1, 1);
    if (!w) {
        std::fprintf(stderr, "screen_demo: %s\n", LibScreenProblem());
        return 1;
    }
    WinPutStringAt(w, 2, 1, "Red on blue", MakeAttr(4, 1, 1, 0));
    WinGotoXY(w, 2, 3);
    WinWrite(w, "Press a key");
    // Any byte the terminal sends ends the demo.
    struct pollfd in = {STDIN_FILENO, POLLIN, 0};
    while (poll(&in, 1, -1) < 0) {
    }
    char c;
    if (read(STDIN_FILENO, &c, 1) < 0) {
        return 1;
    }
    if (crashOnKey) {
        // A write to a page without access: a real segmentation fault that no sanitizer
        // turns into a report of its own.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        *static_cast<volatile char*>(page) = c;
    }
    WinDestroy(w);
    return 0;
}
