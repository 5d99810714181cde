#include "driver/run.h"

int main(int argc, char** argv) {
    return runQuillet(argc, argv);
}
