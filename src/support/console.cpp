/*
 * Chooses the console stream anew on each call from two shared variables; once /dev/null is open
 * it wins over the standard error flag, so later changes to that flag have no effect.
 */
#include "support/console.h"

#include <unistd.h>

namespace {
bool toStderr = false;
FILE* discarded = nullptr;
} // namespace

FILE* consoleStream() {
    if (discarded != nullptr) {
        return discarded;
    }
    return toStderr ? stderr : stdout;
}

bool consoleIsTerminal() {
    return ::isatty(::fileno(consoleStream())) != 0;
}

void useStderrForConsole(bool on) {
    toStderr = on;
}

std::string printableName(const char* name) {
    std::string shown(name);
    for (char& c : shown) {
        // Where char is signed, bytes from 128 up would compare as negative without the cast and
        // become '?'.
        if (static_cast<unsigned char>(c) < 32 || c == 127) {
            c = '?';
        }
    }
    return shown;
}

void discardConsole() {
    if (discarded == nullptr) {
        discarded = std::fopen("/dev/null", "w");
    }
    toStderr = true;
}
