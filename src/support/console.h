#pragma once
// The console: where banner, usage text and progress go. Standard output normally;
// standard error while the document itself is written to standard output (output "-").

#include <cstdio>
#include <string>
#include <string_view>

// The stream for banner, usage text and progress.
FILE* consoleStream();
// True when the console stream is a terminal (where the progress may overwrite itself).
bool consoleIsTerminal();
// Moves console output to standard error (true) or back to standard output (false).
void useStderrForConsole(bool on);
// The text as it may be shown on a terminal of a UTF-8 (utf8) or an 8-bit character set:
// every control character becomes '?' (bytes below 32 and 127; the C1 controls, U+0080 to
// U+009F as UTF-8 and the bytes 0x80 to 0x9F outside a UTF-8 sequence, or every such byte
// for an 8-bit set; and in UTF-8 the bidirectional overrides and isolates U+202A to U+202E
// and U+2066 to U+2069), so that it cannot move the cursor, clear the screen, retitle the
// window or show itself in another order. Line feeds and tabs stay when keepLines is set.
// Never fails.
std::string terminalSafe(std::string_view text, bool utf8, bool keepLines);
// The name as it may be shown on the terminal: terminalSafe for the locale's character set,
// without line breaks. Never fails.
std::string printableName(const char* name);
// Sends console output nowhere from now on (a print server's filter: its standard output is
// the document and its standard error the job's messages). Never fails: where /dev/null
// cannot be opened, the console goes to standard error.
void discardConsole();
