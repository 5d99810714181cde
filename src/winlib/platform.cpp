/*
 * Resolves the active backend on each call, with the terminal as fallback.
 */
#include "winlib/platform.h"

#include "winlib/terminal_platform.h"

namespace {
Platform* selected = nullptr;
}

Platform& platform() {
    return selected ? *selected : terminalPlatform();
}

void setPlatform(Platform* p) {
    selected = p;
}
