// The settings table, the error store and the handle registry.

#include "winlib/winlib.h"

#include <new>

// Holds the state that the rest of the library shares: settings, the last error, and lists of
// registered objects. Settings are reached through checked accessors or by indexing the table
// directly, as the frame code does. An operation stores its code in currentOp before it can fail,
// and LibSetError then copies that code beside the error. The registry keeps one linked list per
// valid kind and records only addresses.
uint16_t LibSettings[LIB_SETTING_COUNT] = {
    0,    0,      1,    1,    0,    0,    0x70, 0x70, 0x10,   0x70, // 0
    0,    0x70,   0x07, 1,    0,    0x70, 0x0F, 0x10, 0x0F,   0x10, // 10
    0x70, 1,      1,    0,    0x07, 0x70, 1,    1,    0,      0,    // 20
    0,    0x3B00, 0x0F, 0x10, 0x0F, 0x10, 0x7F, 1,    0,      0,    // 30
    0,    0,      0,    1,    0x20, 0x70, 0x18, 0x19, 0x1B,   0x1A, // 40
    0xB2, 0xB0,   100,  1,    0,    0,    0,    0,    0x7FFF, 0x20, // 50
    0x07, 0xFFFF, 0x7E, 0x07, 0x07, 0x0F, 0x0F, 0x0F, 0x78,   0x70, // 60
    0x7F, 0x7F,   0x70, 0x7F, 0x78, 0,                              // 70
};

uint16_t lastError = 0;
uint16_t currentOp = 0;
uint16_t errorOp = 0xFFFF;

void LibSetError(uint16_t code) {
    lastError = code;
    errorOp = currentOp;
}

// Returns the previous value, or -1 for a bad index. The 32-bit result keeps a stored 0xFFFF, such
// as the initial value of setting 61, distinct from -1.
int32_t LibSetSetting(int index, uint16_t value) {
    currentOp = OP_LIB_SET_SETTING;
    if (index < 0 || index >= LIB_SETTING_COUNT) {
        LibSetError(ERR_SETTING_INDEX);
        return -1;
    }
    uint16_t old = LibSettings[index];
    LibSettings[index] = value;
    return old;
}

// A bad index gives 0 without recording an error, so it looks the same as a setting of 0.
uint16_t LibGetSetting(int index) {
    return index >= 0 && index < LIB_SETTING_COUNT ? LibSettings[index] : 0;
}

uint8_t MakeAttr(int foreground, int background, int bright, int blink) {
    // The parts are added, so colours belong in 0..7 to avoid carrying into the next field.
    // Foreground 7 on background 1 with bright gives 16 + 7 + 8 = 0x1F. Only exactly 1 turns a
    // flag on.
    int a = background * 16 + foreground + (bright == 1 ? 0x08 : 0) + (blink == 1 ? 0x80 : 0);
    return static_cast<uint8_t>(a & 0xFF);
}

namespace {

struct RegNode {
    const void* object;
    RegNode* next;
};

struct RegList {
    RegNode* head = nullptr;
    RegNode* tail = nullptr;
};

// Kinds 0, 2, 3 and 4 have a list; kind 1 is never used.
RegList regLists[5];

RegList* listOf(int kind) {
    return kind == 0 || (kind >= 2 && kind <= 4) ? &regLists[kind] : nullptr;
}

} // namespace

// Appends without looking for duplicates, so an object added twice needs two removals. An invalid
// kind reports the same error as failed allocation.
int RegAdd(int kind, const void* object) {
    RegList* list = listOf(kind);
    auto* node = list ? new (std::nothrow) RegNode{object, nullptr} : nullptr;
    if (!node) {
        LibSetError(ERR_RECORD_MEMORY);
        return 0;
    }
    if (list->tail) {
        list->tail->next = node;
    } else {
        list->head = node;
    }
    list->tail = node;
    return 1;
}

int RegFind(int kind, const void* object) {
    RegList* list = listOf(kind);
    for (RegNode* n = list ? list->head : nullptr; n; n = n->next) {
        if (n->object == object) {
            return 1;
        }
    }
    return 0;
}

int RegRemove(int kind, const void* object) {
    RegList* list = listOf(kind);
    if (!list) {
        return 0;
    }
    RegNode* prev = nullptr;
    for (RegNode* n = list->head; n; prev = n, n = n->next) {
        if (n->object != object) {
            continue;
        }
        if (prev) {
            prev->next = n->next;
        } else {
            list->head = n->next;
        }
        // The tail must step back with its node, or the next RegAdd would write through a deleted
        // one. Removing the sole node leaves both ends null.
        if (list->tail == n) {
            list->tail = prev;
        }
        delete n;
        return 1;
    }
    return 0;
}
