/*
 * Creates a temporary file next to its target and has it removed when an ending signal arrives.
 * removeOnSignal stores the path and installs one handler for the signals; forgetOnSignal puts the
 * earlier actions back. The handler shares the path, the armed flag and the saved actions with
 * both, so the order in which they are set matters.
 */
#include "support/temp_beside.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

// The signals that end a run from outside: the file must not outlive them.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The file the handler removes, complete while `armed` is set; the earlier actions of the
// signals the handler took over.
char pathToRemove[PATH_MAX];
volatile sig_atomic_t armed = 0;
struct sigaction previous[std::size(kEndingSignals)];
bool takenOver[std::size(kEndingSignals)];

extern "C" void removeAndEnd(int sig) {
    if (armed != 0) {
        armed = 0;
        ::unlink(pathToRemove);
    }
    // The earlier action goes back before the raise: sig is blocked while this handler runs, so
    // the raised signal waits and meets that action on return.
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (kEndingSignals[i] == sig && takenOver[i]) {
            ::sigaction(sig, &previous[i], nullptr);
            takenOver[i] = false;
        }
    }
    ::raise(sig);
}

} // namespace

FileDescriptor createBeside(const std::string& target, std::string& path) {
    size_t slash = target.rfind('/');
    // "out/a.ps" gives "out/.quillet-XXXXXX"; staying in one directory lets a later rename work
    // within one file system.
    std::string pattern =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
        ".quillet-XXXXXX";
    // mkostemp writes the unique name over the X's, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.valid()) {
        path.assign(name.data());
    }
    return fd;
}

void removeOnSignal(const std::string& path) {
    // Disarmed while the path changes, so the handler cannot see half a name.
    armed = 0;
    if (path.size() >= sizeof pathToRemove) {
        return;
    }
    std::memcpy(pathToRemove, path.c_str(), path.size() + 1);
    armed = 1;
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = removeAndEnd;
    sigemptyset(&sa.sa_mask);
    for (int sig : kEndingSignals) {
        sigaddset(&sa.sa_mask, sig); // one removal at a time
    }
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        struct sigaction old;
        // A signal already taken over is skipped, or previous would come to hold this handler
        // instead of the earlier action.
        if (takenOver[i] || ::sigaction(kEndingSignals[i], nullptr, &old) != 0 ||
            (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN)) {
            continue;
        }
        takenOver[i] = ::sigaction(kEndingSignals[i], &sa, &previous[i]) == 0;
    }
}

void forgetOnSignal() {
    // Disarming first keeps a signal that arrives during the loop from removing the file.
    armed = 0;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (takenOver[i]) {
            ::sigaction(kEndingSignals[i], &previous[i], nullptr);
            takenOver[i] = false;
        }
    }
}
