#pragma once
// The running program's own path, found once at start-up so that it still names the program
// file after another run has renamed a new program over it: /proc/self/exe resolved (without
// the " (deleted)" the kernel adds once that file is replaced), else argument 0 resolved
// through PATH (argument 0 itself when it holds a slash or nothing is found).

#include <string>

// The path of the running executable. The first call finds it from argv0 (the program's
// argument 0, may be null) and keeps it; every later call returns that path, whatever argv0
// it is given. Never fails (the path may be empty when nothing names the program).
const std::string& programPath(const char* argv0);
