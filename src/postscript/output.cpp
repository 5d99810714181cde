#include "postscript/output.h"

#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/temp_beside.h"
#include "support/text_decoder.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What a spooler wrote, as the terminal may show it: tabs stay blanks, carriage returns
// end lines like line feeds, and every other control character becomes '?' (so the words
// cannot drive the user's terminal).
std::string shownAsText(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            lines += text[i];
        } else if (i + 1 == text.size() || text[i + 1] != '\n') {
            lines += '\n';
        }
    }
    return terminalSafe(lines, utf8Locale(), true);
}

// What a spooler wrote on its standard error, as one line for our message: its non-empty
// lines joined by "; ", tabs shown as blanks.
std::string asOneLine(const std::string& said) {
    const std::string text = shownAsText(said);
    std::string result;
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') {
            line += text[i] == '\t' ? ' ' : text[i];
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
// Closes a stdio file when its owner goes.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using OwnedFile = std::unique_ptr<FILE, FileCloser>;

class SpoolerStream : public FdOutStream {
  public:
    SpoolerStream(FileDescriptor pipe, pid_t pid, std::string program, OwnedFile said)
        : FdOutStream(std::move(pipe)), pid_(pid), program_(std::move(program)),
          said_(std::move(said)) {}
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
            reportText(MessageKind::Note, shownAsText(said));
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
        std::rewind(said_.get());
        char buf[4096];
        size_t got = 0;
        while (text.size() < 65536 && (got = std::fread(buf, 1, sizeof buf, said_.get())) > 0) {
            text.append(buf, got);
        }
        said_.reset();
        return text;
    }

    pid_t pid_;
    std::string program_;
    OwnedFile said_; // the spooler's standard error, or null when it shares ours
    std::string refusal_;
};

// The file actions of one spawn, destroyed when it is done.
struct SpawnActions {
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t actions;
};

// Starts lp (or lpr) reading from a pipe, with the job's title as its only argument (lp -t,
// lpr -J); null when none can be started.
std::unique_ptr<OutStream> startSpooler(const char* title) {
    const char* program = "lp";
    std::string path = findOnPath(program);
    if (path.empty()) {
        program = "lpr";
        path = findOnPath(program);
    }
    if (path.empty()) {
        return nullptr;
    }
    FileDescriptor readEnd;
    FileDescriptor writeEnd;
    if (!FileDescriptor::pipe(readEnd, writeEnd)) {
        return nullptr;
    }
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(&actions.actions, readEnd.get(), 0);
    OwnedFile said(std::tmpfile());
    if (said != nullptr) {
        ::fcntl(fileno(said.get()), F_SETFD, FD_CLOEXEC);
        posix_spawn_file_actions_adddup2(&actions.actions, fileno(said.get()), 2);
    }
    char* argv[] = {const_cast<char*>(program),
                    const_cast<char*>(std::strcmp(program, "lp") == 0 ? "-t" : "-J"),
                    const_cast<char*>(title), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), &actions.actions, nullptr, argv, environ) != 0) {
        return nullptr;
    }
    // A spooler that exits early must turn into a write error, not kill the program.
    std::signal(SIGPIPE, SIG_IGN);
    return std::make_unique<SpoolerStream>(std::move(writeEnd), pid, program, std::move(said));
}

// The output as messages name it.
std::string messageName(const char* name) {
    return std::strcmp(name, "-") == 0 ? "standard output" : printableName(name);
}

// The permission bits a new file gets: 0666 less the umask.
mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool isPrinterName(const char* name) {
    return strcasecmp(name, "PRN") == 0;
}

bool isPdfName(const char* name) {
    const size_t n = std::strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".pdf") == 0;
}

bool isStandardOutput(const char* name) {
    if (std::strcmp(name, "-") == 0) {
        return true;
    }
    struct stat named, out;
    return !isPrinterName(name) && ::stat(name, &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

DocumentOutput::~DocumentOutput() {
    close();
}

bool DocumentOutput::open(const char* name, const char* jobTitle) {
    name_.assign(messageName(name).c_str());
    closed_ = false;
    int err = 0;
    if (isStandardOutput(name)) {
        std::signal(SIGPIPE, SIG_IGN);
        owned_ = std::make_unique<FdOutStream>(STDOUT_FILENO);
    } else if (isPrinterName(name)) {
        owned_ = startSpooler(jobTitle);
    } else {
        FileDescriptor fd = openFile(name);
        if (fd.valid()) {
            owned_ = std::make_unique<FdOutStream>(std::move(fd));
        } else {
            err = errno;
        }
    }
    stream_ = owned_.get();
    if (stream_ == nullptr) {
        reportError(
            "%s\n",
            failureText("Unable to open", printableName(name) + " for output", err).c_str());
        return false;
    }
    return true;
}

FileDescriptor DocumentOutput::openFile(const char* name) {
    // A write beyond the file-size limit must fail like a full disk, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    struct stat st;
    const bool exists = ::stat(name, &st) == 0;
    if (!exists && errno != ENOENT) {
        return FileDescriptor(); // the name cannot be used at all (too long, a directory we may not
                                 // enter)
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or FIFO: written as it stands.
        return FileDescriptor::open(name, O_WRONLY | O_TRUNC);
    }
    // A regular file is written beside its place and takes the name only once complete,
    // so a failed run leaves the earlier file as it was. Through a symbolic link the file it
    // leads to is the one replaced, as writing through the link would.
    char resolved[PATH_MAX];
    std::string target = exists && ::realpath(name, resolved) ? resolved : name;
    std::string temp;
    FileDescriptor fd = createBeside(target, temp);
    if (!fd.valid()) {
        // No new file can be made there (a directory the user may not write, say): write
        // the name itself, as a file that the user may write but not replace allows.
        return FileDescriptor::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    }
    if (exists) {
        // Keep what the replaced file had: its group and owner where we may set them.
        int ignored = ::fchown(fd.get(), st.st_uid, st.st_gid);
        (void)ignored;
    }
    ::fchmod(fd.get(), exists ? st.st_mode & 0777 : newFileMode());
    // A run ended by a signal leaves the earlier file, and no temporary file beside it.
    removeOnSignal(temp);
    temp_ = temp;
    target_ = target;
    return fd;
}

void DocumentOutput::attach(OutStream& stream, const char* name) {
    name_.assign(messageName(name).c_str());
    closed_ = false;
    owned_.reset();
    stream_ = &stream;
}

bool DocumentOutput::close() {
    if (stream_ == nullptr) {
        return true;
    }
    bool ok = owned_ ? stream_->close() : stream_->flush();
    int renameError = 0;
    if (!temp_.empty()) {
        if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
            renameError = errno;
            ok = false;
        }
        if (!ok) {
            ::unlink(temp_.c_str());
        }
        forgetOnSignal();
        temp_.clear();
    }
    if (!closed_ && !ok) {
        auto* spooler = dynamic_cast<SpoolerStream*>(stream_);
        std::string reason = spooler && !spooler->refusal().empty() ? spooler->refusal()
                             : renameError != 0 ? std::string(std::strerror(renameError))
                                                : std::string(std::strerror(stream_->error()));
        reportError("Error writing %s: %s\n", name_.c_str(), reason.c_str());
    }
    closed_ = true;
    return ok;
}
