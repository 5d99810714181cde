#pragma once
// The program's run from arguments to printed document.

// Runs Quillet with the program's arguments; returns the exit status (0 or 1).
int runQuillet(int argc, char** argv);
