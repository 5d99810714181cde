#pragma once
// The console: where banner, usage text and progress go. Standard output normally;
// standard error while the document itself is written to standard output (output "-").

#include <cstdio>

// The stream for banner, usage text and progress.
FILE* consoleStream();
// Moves console output to standard error (true) or back to standard output (false).
void useStderrForConsole(bool on);
