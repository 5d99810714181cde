#pragma once
// A CUPS scheduler of our own for end-to-end tests: every file it keeps lies in a temporary
// directory, it listens only on a unix socket there, and its single queue prints through
// cups-pdf into a directory there too. Nothing of the machine's own CUPS setup is read or
// changed, apart from the one backend settings file this scheduler's queue names, which is
// removed again.

#include "testsupport/run_program.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

using Env = std::vector<std::pair<std::string, std::string>>;

inline const std::string kLp = "/usr/bin/lp";
inline const std::string kLpadmin = "/usr/sbin/lpadmin";
inline const std::string kPdfToText = "/usr/bin/pdftotext";
inline const std::string kCupsQueue = "quillet-test";

// Why the private scheduler cannot run here, or empty when it can.
std::string privateCupsMissing();

// Polls `done` every 20 ms for at most `limit`; true once it answered true.
template <typename Pred> bool waitFor(Pred done, std::chrono::seconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Fills `dir` (made here) for the scheduler's ServerBin filter directory: a link to every
// entry of `systemDir` except those named like one of `programs`, and a fresh copy of each
// program (mode 0755). The copies are new files, never written through a link, so a filter
// installed on the machine under the same name stays as it is. A description of what went
// wrong, or empty.
std::string makeFilterDir(const std::string& systemDir, const std::string& dir,
                          const std::vector<std::string>& programs);

// The job id from lp's "request id is quillet-test-1 (0 file(s))", or empty.
std::string requestId(const std::string& lpOutput);

class PrivateCups {
  public:
    explicit PrivateCups(const TempDir& dir);
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Before start: the scheduler runs its filters from a directory of its own, holding
    // links to the system's filters, backends and helpers plus a copy of `program` (see
    // makeFilterDir), and reads the conversion rules `convsFile` from its configuration
    // directory.
    void addFilter(const std::string& program, const std::string& convsFile);

    // Starts the scheduler and makes the PDF queue the default destination; a description of
    // what went wrong, or empty.
    std::string start();
    // Ends the scheduler by its process id: politely first, then by force.
    void stop();

    // What a client of this scheduler needs: its socket, and a private client configuration
    // and home (a user's ~/.cups/lpoptions would choose another default destination).
    Env clientEnv() const;
    // Runs a CUPS client program against this scheduler.
    ProgramResult client(std::vector<std::string> args) const;
    // Waits until the job (such as "quillet-test-1") is listed as completed, which also covers
    // aborted and cancelled jobs.
    bool waitCompleted(const std::string& job) const;
    // The PDF that cups-pdf wrote for the job, or empty.
    std::string pdfOf(const std::string& job) const;
    // The scheduler's logs, for failure messages.
    std::string logs() const;
    // The whole of the scheduler's error log, where the filters' messages go.
    std::string errorLog() const;

  private:
    std::string socket() const { return root_ + "/cups.sock"; }
    std::string write(const std::string& name, const std::string& text) const;
    std::string writeBackendConf();
    std::string makeServerBin();

    std::string root_;
    std::string name_;
    std::string backendConf_; // the settings file in /etc/cups, once created
    std::vector<std::pair<std::string, std::string>> filters_; // program, conversion rules
    pid_t pid_ = -1;
};

} // namespace testsupport
