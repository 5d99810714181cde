#pragma once
// The running program's own path: /proc/self/exe where it exists, else argument 0 resolved
// through PATH (argument 0 itself when it holds a slash or nothing is found).

#include <string>

// The path of the running executable; argv0 is the program's argument 0 (may be null).
std::string programPath(const char* argv0);
