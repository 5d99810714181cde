// The key queue over DOS direct console input, and the millisecond clock.

#include "winlib/platform.h"
#include "winlib/winlib.h"

namespace {

// A circular queue of 64 keys. Head equal to tail means empty unless `full` is set.
struct KeyQueue {
    static constexpr int SIZE = 64;
    uint16_t keys[SIZE] = {};
    int head = 0; // next key to take
    int tail = 0; // next free slot
    bool full = false;

    bool empty() const { return head == tail && !full; }
};

KeyQueue keyQueue;

// Reads for the scan code of an extended key, which follows its 0 at once. A backend that
// never sends it must not hang the program: the key is dropped after this many reads.
constexpr int SCAN_CODE_TRIES = 1000;

} // namespace

int KbdQueueKey(uint16_t key) {
    currentOp = OP_KBD_QUEUE_KEY;
    if (keyQueue.full) {
        LibSetError(ERR_KEY_QUEUE_FULL);
        return -1;
    }
    keyQueue.keys[keyQueue.tail] = key;
    keyQueue.tail = (keyQueue.tail + 1) % KeyQueue::SIZE;
    keyQueue.full = keyQueue.tail == keyQueue.head;
    return 0;
}

int KbdPoll() {
    if (!keyQueue.empty()) {
        return 1;
    }
    uint8_t ch = 0;
    if (!platform().consoleRead(ch)) {
        return 0;
    }
    uint16_t key = ch;
    if (ch == 0) {
        uint8_t scan = 0;
        int tries = 0;
        while (!platform().consoleRead(scan)) {
            if (++tries >= SCAN_CODE_TRIES) {
                return 0;
            }
        }
        key = static_cast<uint16_t>(scan << 8);
    }
    KbdQueueKey(key);
    return 1;
}

uint16_t KbdGetKey() {
    while (keyQueue.empty()) {
        if (!KbdPoll()) {
            platform().waitForInput();
        }
    }
    uint16_t key = keyQueue.keys[keyQueue.head];
    keyQueue.head = (keyQueue.head + 1) % KeyQueue::SIZE;
    keyQueue.full = false;
    return key;
}

uint32_t ClockMillis() {
    uint8_t h = 0, m = 0, s = 0, hundredths = 0;
    platform().systemTime(h, m, s, hundredths);
    return ((static_cast<uint32_t>(h) * 60 + m) * 60 + s) * 1000 + hundredths * 10u;
}
