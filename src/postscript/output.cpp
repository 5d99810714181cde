#include "postscript/output.h"

#include "support/console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What a spooler wrote on its standard error, as one line for our message: its non-empty
// lines joined by "; ", control characters shown as spaces.
std::string asOneLine(const std::string& text) {
    std::string result;
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') {
            auto c = static_cast<unsigned char>(text[i]);
            line += c < 32 || c == 127 ? ' ' : text[i];
            continue;
        }
        size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            result += result.empty() ? "" : "; ";
            result += line.substr(first, line.find_last_not_of(' ') - first + 1);
        }
        line.clear();
    }
    return result;
}

// The document piped into a spooler process. A spooler that dies makes writes fail with
// EPIPE (SIGPIPE is ignored); one that exits with a failure status fails the close. Its
// standard error is kept in an unnamed temporary file (when one could be made), so that a
// refusal reaches the user as one line with the spooler's own reason, and whatever it says
// while accepting a job is passed on unchanged.
class SpoolerStream : public FdOutStream {
  public:
    SpoolerStream(int fd, pid_t pid, std::string program, FILE* said)
        : FdOutStream(fd, true), pid_(pid), program_(std::move(program)), said_(said) {}
    ~SpoolerStream() override {
        close();
        takeWhatItSaid();
    }

    // Why the spooler failed, once the close found it: its own words ("lp: Error - No default
    // destination."), else its status ("lp exited with status 2"); empty when the failure was
    // a write error.
    const std::string& refusal() const { return refusal_; }

  protected:
    int sinkClose() override {
        // Closing the pipe ends the spooler's input; then its exit status tells the outcome.
        int err = FdOutStream::sinkClose();
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                return err != 0 ? err : errno;
            }
        }
        std::string said = takeWhatItSaid();
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            refusal_ = program_ + " exited with status " + std::to_string(WEXITSTATUS(status));
        } else if (WIFSIGNALED(status)) {
            refusal_ = program_ + " was ended by signal " + std::to_string(WTERMSIG(status));
        } else {
            std::fwrite(said.data(), 1, said.size(), stderr);
            return err;
        }
        std::string words = asOneLine(said);
        if (!words.empty()) {
            refusal_ = words;
        }
        return err != 0 ? err : EIO;
    }

  private:
    // Reads back (at most 64 KiB of) what the spooler wrote on its standard error and closes
    // the file; empty when there is none.
    std::string takeWhatItSaid() {
        std::string text;
        if (said_ == nullptr) {
            return text;
        }
        std::rewind(said_);
        char buf[4096];
        size_t got = 0;
        while (text.size() < 65536 && (got = std::fread(buf, 1, sizeof buf, said_)) > 0) {
            text.append(buf, got);
        }
        std::fclose(said_);
        said_ = nullptr;
        return text;
    }

    pid_t pid_;
    std::string program_;
    FILE* said_; // the spooler's standard error, or null when it shares ours
    std::string refusal_;
};

// The first executable named `program` in a directory of PATH, or empty.
std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return "";
    }
    const char* start = path;
    for (;;) {
        const char* end = std::strchr(start, ':');
        std::string dir(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        struct stat st;
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == nullptr) {
            return "";
        }
        start = end + 1;
    }
}

// Starts lp (or lpr) with no arguments reading from a pipe; null when none can be started.
std::unique_ptr<OutStream> startSpooler() {
    const char* program = "lp";
    std::string path = findOnPath(program);
    if (path.empty()) {
        program = "lpr";
        path = findOnPath(program);
    }
    if (path.empty()) {
        return nullptr;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    FILE* said = std::tmpfile();
    if (said != nullptr) {
        ::fcntl(fileno(said), F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions, fileno(said), 2);
    }
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (rc != 0) {
        ::close(fds[1]);
        if (said != nullptr) {
            std::fclose(said);
        }
        return nullptr;
    }
    // A spooler that exits early must turn into a write error, not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<SpoolerStream>(fds[1], pid, program, said);
}

} // namespace

bool isPrinterName(const char* name) {
    return strcasecmp(name, "PRN") == 0;
}

DocumentOutput::~DocumentOutput() {
    close();
}

bool DocumentOutput::open(const char* name) {
    name_.assign(name);
    closed_ = false;
    if (std::strcmp(name, "-") == 0) {
        useStderrForConsole(true);
        std::signal(SIGPIPE, SIG_IGN);
        owned_ = std::make_unique<FdOutStream>(STDOUT_FILENO, false);
    } else if (isPrinterName(name)) {
        owned_ = startSpooler();
    } else {
        int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd >= 0) {
            owned_ = std::make_unique<FdOutStream>(fd, true);
        }
    }
    stream_ = owned_.get();
    if (stream_ == nullptr) {
        std::fprintf(stderr, "Unable to open %s for output\n", name);
        return false;
    }
    return true;
}

void DocumentOutput::attach(OutStream& stream, const char* name) {
    name_.assign(name);
    closed_ = false;
    owned_.reset();
    stream_ = &stream;
}

bool DocumentOutput::close() {
    if (stream_ == nullptr) {
        return true;
    }
    bool ok = owned_ ? stream_->close() : stream_->flush();
    if (!closed_ && !ok) {
        auto* spooler = dynamic_cast<SpoolerStream*>(stream_);
        std::string reason = spooler && !spooler->refusal().empty()
                                 ? spooler->refusal()
                                 : std::string(std::strerror(stream_->error()));
        std::fprintf(stderr, "Error writing %s: %s\n", name_.c_str(), reason.c_str());
    }
    closed_ = true;
    return ok;
}
