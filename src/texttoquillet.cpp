/*
 * Hands the command line to runCupsFilter, whose result becomes the exit status.
 */
#include "driver/cups_filter.h"

int main(int argc, char** argv) {
    return runCupsFilter(argc, argv);
}
