#pragma once
// Test helpers: run a program with arguments, environment changes, a working directory and
// standard input; collect its exit status and both output streams. Also a temporary
// directory that removes itself.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int status = -1; // exit status, or 128 + signal number when killed
    std::string out; // standard output
    std::string err; // standard error
};

struct ProgramSpec {
    std::vector<std::string> args;                           // args[0] is the program path
    std::vector<std::pair<std::string, std::string>> setEnv; // variables to set
    std::vector<std::string> unsetEnv;                       // variables to remove
    std::string cwd;                                         // empty: the current directory
    std::string input;                                       // standard input
    // A run still going after this many seconds is ended by SIGALRM (status 142), so that
    // a program that hangs fails its test instead of stopping the suite.
    unsigned limitSeconds = 300;
};

// Runs the program to completion; status -1 when it could not be started.
ProgramResult runProgram(const ProgramSpec& spec);

// Runs the built quillet with the given arguments in cwd (HOME set to cwd, so no user
// configuration file leaks in; PAPERSIZE letter; QUILLET_CODEPAGE, PAPERCONF and
// XDG_CONFIG_HOME unset); env is applied last.
ProgramResult runQuillet(const std::vector<std::string>& args, const std::string& cwd = "",
                         const std::vector<std::pair<std::string, std::string>>& env = {});

// A fresh directory under TMPDIR, removed with its contents on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file (creating directories on the way) and returns its path.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    std::string path_;
};

// Reads a whole file; empty when it cannot be read.
std::string readFile(const std::string& path);

} // namespace testsupport
