#pragma once
// Test helper for fixtures on the window library: empties its program-wide input queues, so
// that no key or event of one test reaches the next.

#include "winlib/winlib_input.h"

namespace testsupport {

// Takes every queued event and key (keys still in a virtual display's script stay there).
inline void drainInputQueues() {
    Event ev;
    while (EventTake(&ev)) {
    }
    while (KbdPoll()) {
        KbdGetKey();
    }
}

} // namespace testsupport
