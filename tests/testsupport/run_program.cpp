/*
 * Starts a program in a child process joined to the tests by three pipes and gathers what it
 * prints and how it ended. runQuillet only assembles a ProgramSpec with a controlled environment
 * and hands it to runProgram, which forks, feeds input and drains both outputs in one poll loop,
 * and reaps the child once both outputs have closed. TempDir and readFile supply the scratch files
 * such runs work on.
 */
#include "testsupport/run_program.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ProgramResult runProgram(const ProgramSpec& spec) {
    ProgramResult result;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        return result;
    }
    pid_t pid = fork();
    if (pid < 0) {
        return result;
    }
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // The originals go once they are duplicated. If the child kept its copy of inPipe[1], it
        // would itself hold standard input open and never read end of file.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            close(fd);
        }
        for (const auto& name : spec.unsetEnv) {
            unsetenv(name.c_str());
        }
        for (const auto& [name, value] : spec.setEnv) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (!spec.cwd.empty() && chdir(spec.cwd.c_str()) != 0) {
            _exit(127);
        }
        alarm(spec.limitSeconds); // kept across execv
        std::vector<char*> argv;
        for (const auto& a : spec.args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // _exit skips the parent's atexit handlers and stdio buffers, which fork duplicated. A
        // failed chdir or execv therefore shows up as status 127, while a failed pipe or fork
        // leaves -1.
        _exit(127);
    }
    // The parent must drop its write ends of the output pipes, or the reads below would never see
    // end of file and the loop would not finish.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // Feed standard input and drain both outputs together so no pipe fills up.
    signal(SIGPIPE, SIG_IGN);
    size_t fed = 0;
    if (spec.input.empty()) {
        close(inPipe[1]);
        inPipe[1] = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) {
            fds[n++] = {outPipe[0], POLLIN, 0};
        }
        if (errOpen) {
            fds[n++] = {errPipe[0], POLLIN, 0};
        }
        if (inPipe[1] >= 0) {
            fds[n++] = {inPipe[1], POLLOUT, 0};
        }
        if (poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == inPipe[1]) {
                ssize_t w = write(inPipe[1], spec.input.data() + fed, spec.input.size() - fed);
                if (w > 0) {
                    fed += static_cast<size_t>(w);
                }
                // A failed write, such as EPIPE from a child that closed its input early, only
                // ends the feeding; its output is still collected.
                if (w < 0 || fed == spec.input.size()) {
                    close(inPipe[1]);
                    inPipe[1] = -1;
                }
                continue;
            }
            // A hang-up without data also sets revents, so this read then returns 0 and marks that
            // stream closed.
            ssize_t r = read(fds[i].fd, buf, sizeof buf);
            bool isOut = fds[i].fd == outPipe[0];
            if (r <= 0) {
                (isOut ? outOpen : errOpen) = false;
            } else {
                (isOut ? result.out : result.err).append(buf, static_cast<size_t>(r));
            }
        }
    }
    if (inPipe[1] >= 0) {
        close(inPipe[1]);
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // A child killed by SIGKILL (9) gives 137, for example.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return result;
}

ProgramResult runQuillet(const std::vector<std::string>& args, const std::string& cwd,
                         const std::vector<std::pair<std::string, std::string>>& env) {
    ProgramSpec spec;
    spec.args.push_back(QUILLET_EXE);
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.cwd = cwd;
    spec.setEnv.emplace_back("HOME", cwd.empty() ? std::string("/nonexistent") : cwd);
    // The machine's paper and configuration places stay out: Letter unless a test says so.
    spec.setEnv.emplace_back("PAPERSIZE", "letter");
    spec.unsetEnv = {"QUILLET_CODEPAGE", "PRINTER", "LPDEST", "PAPERCONF", "XDG_CONFIG_HOME"};
    // The child unsets variables before it sets any, and setenv overwrites, so an entry here can
    // replace HOME or PAPERSIZE and can bring back a variable from the unset list.
    for (const auto& e : env) {
        spec.setEnv.push_back(e);
    }
    return runProgram(spec);
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quillet-test-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, null-terminated buffer. On
    // failure path_ stays empty, and the destructor then removes nothing.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr) {
        path_ = buf.data();
    }
}

TempDir::~TempDir() {
    if (!path_.empty()) {
        std::error_code ec;
        // Make unreadable test files removable again.
        for (auto& entry : std::filesystem::recursive_directory_iterator(
                 path_, std::filesystem::directory_options::skip_permission_denied, ec)) {
            // The rights are added before the iterator moves on, so a directory that was closed to
            // its owner can be entered on the next step.
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(path_, ec);
    }
}

// An existing file of that name is replaced, and binary mode keeps line endings as given.
std::string TempDir::write(const std::string& name, const std::string& content) const {
    std::string p = file(name);
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testsupport
