#include "driver/tray_switch.h"

int switchTrayOption(const char*, const char*) {
    return 1;
}
