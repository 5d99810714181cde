/*
 * Runs a private CUPS scheduler whose configuration, spool, logs and PDFs live under one temporary
 * directory, and talks to it through the ordinary client programs. Filters are registered first;
 * start() then writes the configuration, forks cupsd, waits until lpstat reaches it and creates
 * the default queue, after which jobs can be sent, awaited and their PDFs looked up. pid_ is
 * positive while there is a child to end, and stop() does nothing otherwise. The backend's
 * settings file is written outside the directory, so the destructor removes it separately.
 */
#include "testsupport/private_cups.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

const std::string kCupsd = "/usr/sbin/cupsd";
const std::string kLpstat = "/usr/bin/lpstat";
const std::string kBackend = "/usr/lib/cups/backend/cups-pdf";
const std::string kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";
const std::string kSystemServerBin = "/usr/lib/cups";
// The cups-pdf backend reads its settings only from here.
const std::string kBackendConfDir = "/etc/cups";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Gives the first unmet requirement as a message, or an empty string when start() has what it
// needs.
std::string privateCupsMissing() {
    if (geteuid() != 0) {
        return "needs root: the cups-pdf backend runs only as root and reads its settings from " +
               kBackendConfDir;
    }
    for (const std::string& path : {kCupsd, kLpadmin, kLpstat, kLp, kPdfToText, kBackend}) {
        if (access(path.c_str(), X_OK) != 0) {
            return path + " is missing (packages cups cups-client printer-driver-cups-pdf " +
                   "poppler-utils)";
        }
    }
    if (access(kPpd.c_str(), R_OK) != 0) {
        return kPpd + " is missing (package printer-driver-cups-pdf)";
    }
    // writeBackendConf() creates a file in this directory, so reading it is not enough.
    if (access(kBackendConfDir.c_str(), W_OK) != 0) {
        return kBackendConfDir + " is not writable";
    }
    return "";
}

std::string requestId(const std::string& lpOutput) {
    const std::string mark = "request id is ";
    size_t at = lpOutput.find(mark);
    if (at == std::string::npos) {
        return "";
    }
    // For "request id is Q-1 (1 file(s))" this moves to "Q-1", and the id ends before the next
    // space, or at the end of the text if there is none. The wording is the English one, which
    // clientEnv() secures with LC_ALL=C.
    at += mark.size();
    return lpOutput.substr(at, lpOutput.find(' ', at) - at);
}

// name_ is the last part of the directory's path: /tmp/abc gives "abc". It names both the settings
// file and the device, which keeps instances in differently named directories apart. It is
// computed from root_, so root_ must be declared before it in the class.
PrivateCups::PrivateCups(const TempDir& dir)
    : root_(dir.path()), name_(std::filesystem::path(root_).filename().string()) {}

PrivateCups::~PrivateCups() {
    // The scheduler stops before its backend's settings disappear. backendConf_ is empty unless
    // this object created the file, so a file that was there before is left alone.
    stop();
    if (!backendConf_.empty()) {
        unlink(backendConf_.c_str());
    }
}

// Only records the pair; start() does the copying, so a filter added later has no effect on a
// running scheduler.
void PrivateCups::addFilter(const std::string& program, const std::string& convsFile) {
    filters_.emplace_back(program, convsFile);
}

// Returns an empty string on success, otherwise what went wrong. A failure after the fork can
// leave cupsd running, and stop() or the destructor then ends it.
std::string PrivateCups::start() {
    // Filters run as the spooler's own user, who must reach the job files in here.
    chmod(root_.c_str(), 0755);
    for (const char* sub :
         {"server", "spool", "tmp", "cache", "state", "log", "client", "home", "pdf"}) {
        std::filesystem::create_directories(root_ + "/" + sub);
    }
    std::string filesText;
    for (auto [key, place] : {std::pair{"ServerRoot", "server"},
                              {"RequestRoot", "spool"},
                              {"TempDir", "tmp"},
                              {"CacheDir", "cache"},
                              {"StateDir", "state"},
                              {"ErrorLog", "log/error_log"},
                              {"AccessLog", "log/access_log"},
                              {"PageLog", "log/page_log"}}) {
        filesText += std::string(key) + " " + root_ + "/" + place + "\n";
    }
    // Must follow the creation of the directories, because makeServerBin() copies the conversion
    // rules into server/. Without filters of our own, the scheduler keeps its built-in ServerBin.
    if (!filters_.empty()) {
        std::string error = makeServerBin();
        if (!error.empty()) {
            return error;
        }
        filesText += "ServerBin " + root_ + "/bin\n";
    }
    std::string files = write("cups-files.conf", filesText);
    // Listen uses the same socket() that clientEnv() hands to the clients. The policy asks for no
    // authentication, so lpadmin can create the queue without a password, and the debug level
    // gives logs() enough detail to explain a failure.
    std::string conf = write("cupsd.conf", "Listen " + socket() + "\n" +
                                               "Browsing No\n"
                                               "WebInterface No\n"
                                               "LogLevel debug\n"
                                               "DefaultAuthType None\n"
                                               "<Location />\n  Order allow,deny\n"
                                               "  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n"
                                               "    Order deny,allow\n  </Limit>\n"
                                               "</Policy>\n");
    std::string error = writeBackendConf();
    if (!error.empty()) {
        return error;
    }
    pid_ = fork();
    if (pid_ < 0) {
        return "cannot fork for cupsd";
    }
    if (pid_ == 0) {
        // Should this test process die without its clean-up, the scheduler goes too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_RDONLY);
        int log = open((root_ + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(log, 1);
        dup2(log, 2);
        // With -f cupsd stays in the foreground and does not fork itself away, so pid_ remains the
        // scheduler's own process for waitpid and kill.
        execl(kCupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and the buffered output
        // that the child inherited from the test process; the parent notices the end through
        // waitpid.
        _exit(127);
    }
    bool running = waitFor(
        [&] {
            int status = 0;
            if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child has been reaped here and its number may be used again, so stop() must
                // not signal it.
                pid_ = -1;
                return true; // ended: no use waiting any longer
            }
            return client({kLpstat, "-r"}).out == "scheduler is running\n";
        },
        std::chrono::seconds(10));
    // The wait also succeeds when cupsd has ended, so its result alone does not prove a running
    // scheduler; a negative pid_ tells the two apart.
    if (!running || pid_ < 0) {
        return "the private cupsd did not start:\n" + logs();
    }
    // After -p, -E enables the queue and makes it accept jobs; before it, the option would ask for
    // encryption. The device cups-pdf:/NAME selects the settings file cups-pdf-NAME.conf.
    ProgramResult added =
        client({kLpadmin, "-p", kCupsQueue, "-E", "-v", "cups-pdf:/" + name_, "-P", kPpd});
    if (added.status != 0) {
        return "lpadmin could not create the queue: " + added.err + logs();
    }
    ProgramResult chosen = client({kLpadmin, "-d", kCupsQueue});
    if (chosen.status != 0) {
        return "lpadmin could not make the queue the default: " + chosen.err + logs();
    }
    return "";
}

void PrivateCups::stop() {
    if (pid_ <= 0) {
        return;
    }
    kill(pid_, SIGTERM);
    pid_t self = pid_;
    // Cleared before the wait, so a second stop() returns at once; the lambda works on the copy in
    // self.
    pid_ = -1;
    // waitpid gives 0 only while the child still runs; its pid or an error ends the wait. After
    // five seconds SIGKILL follows, and the blocking waitpid reaps the child so that no zombie
    // stays.
    if (!waitFor([&] { return waitpid(self, nullptr, WNOHANG) != 0; }, std::chrono::seconds(5))) {
        kill(self, SIGKILL);
        waitpid(self, nullptr, 0);
    }
}

// The private client directory and HOME keep the machine's and the user's own CUPS settings out of
// the tests. LC_ALL=C fixes the messages that start() and requestId() compare with.
Env PrivateCups::clientEnv() const {
    return {{"CUPS_SERVER", socket()},
            {"CUPS_SERVERROOT", root_ + "/client"},
            {"HOME", root_ + "/home"},
            {"LC_ALL", "C"}};
}

ProgramResult PrivateCups::client(std::vector<std::string> args) const {
    ProgramSpec spec;
    spec.args = std::move(args);
    spec.setEnv = clientEnv();
    // Either variable would choose a destination ahead of the server's default queue.
    spec.unsetEnv = {"PRINTER", "LPDEST"};
    return runProgram(spec);
}

bool PrivateCups::waitCompleted(const std::string& job) const {
    return waitFor(
        [&] {
            std::string list = client({kLpstat, "-W", "completed", "-o", kCupsQueue}).out;
            // The newline in front and the space behind tie the match to a whole id at the start
            // of a line: "Q-1" is found neither in "Q-10 ..." nor in "MyQ-1 ...".
            return contains("\n" + list, "\n" + job + " ");
        },
        std::chrono::seconds(30));
}

std::string PrivateCups::pdfOf(const std::string& job) const {
    // Its file name starts with the job number ("job_1-") because the backend settings ask
    // for that label.
    std::string prefix = "job_" + job.substr(job.rfind('-') + 1) + "-";
    // With the error code, a missing pdf directory gives an empty loop and so an empty result, not
    // an exception. The dash that ends the prefix keeps job 1 ("job_1-") from matching the file of
    // job 12 ("job_12-").
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/pdf", ec)) {
        std::string file = entry.path().filename().string();
        if (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".pdf") {
            return entry.path().string();
        }
    }
    return "";
}

std::string PrivateCups::errorLog() const {
    return readFile(root_ + "/log/error_log");
}

std::string PrivateCups::logs() const {
    std::string error = errorLog();
    // The debug log grows long, so only its last 4000 characters go into a failure message.
    if (error.size() > 4000) {
        error = "..." + error.substr(error.size() - 4000);
    }
    return "--- cupsd output:\n" + readFile(root_ + "/log/cupsd.out") + "--- error_log:\n" + error;
}

std::string PrivateCups::write(const std::string& name, const std::string& text) const {
    std::string path = root_ + "/" + name;
    // The stream is a temporary that closes at the end of this statement, so the text has been
    // handed to the file before the path is returned.
    std::ofstream(path) << text;
    return path;
}

// The backend's settings for the device cups-pdf:/NAME: PDFs and the backend's own spool
// and log in the temporary directory, named after the job number.
std::string PrivateCups::writeBackendConf() {
    std::string path = kBackendConfDir + "/cups-pdf-" + name_ + ".conf";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        return "cannot create " + path;
    }
    // Noted before the text is written, so the destructor removes the file even when the write
    // fails. O_EXCL above ensures that it is a new one.
    backendConf_ = path;
    std::string text =
        "Out " + root_ + "/pdf\nSpool " + root_ + "/pdf-spool\nLog " + root_ + "/log\nLabel 1\n";
    // The :: is needed because a plain write would name the member function.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok ? "" : "cannot write " + path;
}

namespace {

// Copies `from` into a new file `to` with `mode`: the copy fails rather than replace or
// follow whatever is already at `to`.
std::string copyIntoNewFile(const std::string& from, const std::string& to, mode_t mode) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        return "cannot read " + from;
    }
    // The source is read whole before the target is opened, so an unreadable source leaves no
    // empty file behind.
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        return "cannot create " + to + ": " + std::strerror(errno);
    }
    bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    // The scheduler checks the mode itself, whatever the umask made of it.
    ok = fchmod(fd, mode) == 0 && ok;
    // close comes first in the condition so that it runs even after an earlier failure, which &&
    // would otherwise cut short.
    ok = close(fd) == 0 && ok;
    return ok ? "" : "cannot write " + to;
}

} // namespace

std::string makeFilterDir(const std::string& systemDir, const std::string& dir,
                          const std::vector<std::string>& programs) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        return "cannot create " + dir + ": " + ec.message();
    }
    // The file names of our programs. System filters with these names get no link, because the
    // copy below refuses a name that is already taken.
    std::set<std::string> ours;
    for (const std::string& program : programs) {
        ours.insert(fs::path(program).filename().string());
    }
    for (const auto& entry : fs::directory_iterator(systemDir, ec)) {
        const std::string name = entry.path().filename().string();
        if (ours.count(name) == 0) {
            fs::create_symlink(entry.path(), fs::path(dir) / name, ec);
        }
    }
    for (const std::string& program : programs) {
        std::string error =
            copyIntoNewFile(program, dir + "/" + fs::path(program).filename().string(), 0755);
        if (!error.empty()) {
            return error;
        }
    }
    return "";
}

// bin/: the system's backends and helpers linked as they are; filter/ a directory of links
// to the system's filters plus copies of ours (the scheduler runs only filters owned by root
// and writable by no one else, so the build tree's file is not used in place). The conversion
// rules go into the scheduler's own configuration directory.
std::string PrivateCups::makeServerBin() {
    namespace fs = std::filesystem;
    const fs::path bin = root_ + "/bin";
    std::error_code ec;
    fs::create_directories(bin, ec);
    for (const auto& entry : fs::directory_iterator(kSystemServerBin, ec)) {
        // A link named filter would lead makeFilterDir() into the system's own directory, and our
        // copies would land there.
        if (entry.path().filename() != "filter") {
            fs::create_symlink(entry.path(), bin / entry.path().filename(), ec);
        }
    }
    std::vector<std::string> programs;
    for (const auto& [program, convs] : filters_) {
        programs.push_back(program);
    }
    std::string error =
        makeFilterDir(kSystemServerBin + "/filter", (bin / "filter").string(), programs);
    if (!error.empty()) {
        return error;
    }
    // server/ is the ServerRoot, where cupsd looks for conversion rules. Two filters whose rule
    // files share a file name fail here, since the second copy finds the name taken.
    for (const auto& [program, convs] : filters_) {
        error =
            copyIntoNewFile(convs, root_ + "/server/" + fs::path(convs).filename().string(), 0644);
        if (!error.empty()) {
            return error;
        }
    }
    return "";
}

} // namespace testsupport
