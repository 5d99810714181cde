#include "support/tray_marker.h"

#include <cstring>

namespace {
// volatile keeps the slot in the data and makes every run read it, not a folded constant.
volatile char trayMarker[kTrayMarkerSize] = {'\xAF', 't', 'r', 'a', 'y', 'O',  'p', 't',
                                             'i',    'o', 'n', 'O', 'n', '\0', '\0'};
} // namespace

bool trayOptionsShown() {
    char text[kTrayMarkerSize];
    for (int i = 0; i < kTrayMarkerSize - 1; ++i) {
        text[i] = trayMarker[i + 1];
    }
    text[kTrayMarkerSize - 1] = '\0';
    return std::strcmp(text, "trayOptionOn") == 0;
}
