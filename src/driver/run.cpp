#include "driver/run.h"

int runQuillet(int, char**) {
    return 1;
}
