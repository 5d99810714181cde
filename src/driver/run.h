#pragma once
// The program's run from arguments to printed document.

// Installs the allocation-failure handler: it writes "Out of memory" to standard error
// ("ERROR: Out of memory" for the scheduler of a print queue) and ends the program with
// status 1.
void installOutOfMemoryHandler(bool forScheduler);

// Runs Quillet with the program's arguments; returns the exit status (0 or 1).
int runQuillet(int argc, char** argv);
