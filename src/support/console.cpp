#include "support/console.h"

namespace {
bool toStderr = false;
}

FILE* consoleStream() {
    return toStderr ? stderr : stdout;
}

void useStderrForConsole(bool on) {
    toStderr = on;
}
