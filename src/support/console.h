#pragma once
// The console: where banner, usage text and progress go. Standard output normally;
// standard error while the document itself is written to standard output (output "-").

#include <cstdio>
#include <string>

// The stream for banner, usage text and progress.
FILE* consoleStream();
// True when the console stream is a terminal (where the progress may overwrite itself).
bool consoleIsTerminal();
// Moves console output to standard error (true) or back to standard output (false).
void useStderrForConsole(bool on);
// The name as it may be shown on a terminal: every byte below 32 and 127 becomes '?', so a
// name cannot move the cursor, clear the screen or retitle the window. Never fails.
std::string printableName(const char* name);
// Sends console output nowhere from now on (a print server's filter: its standard output is
// the document and its standard error the job's messages). Never fails: where /dev/null
// cannot be opened, the console goes to standard error.
void discardConsole();
