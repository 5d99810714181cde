// End-to-end printing through the print spooler: without an output name quillet pipes the
// document to lp. The first group runs a private CUPS scheduler with a PDF queue and reads the
// printed text back from the PDF; the second puts stand-in spooler commands on PATH to show
// how a spooler's answer reaches the user.
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::runProgram;
using testsupport::runQuillet;
using testsupport::TempDir;
using Env = std::vector<std::pair<std::string, std::string>>;
using Clock = std::chrono::steady_clock;

const std::string kCupsd = "/usr/sbin/cupsd";
const std::string kLpadmin = "/usr/sbin/lpadmin";
const std::string kLpstat = "/usr/bin/lpstat";
const std::string kLp = "/usr/bin/lp";
const std::string kPdfToText = "/usr/bin/pdftotext";
const std::string kBackend = "/usr/lib/cups/backend/cups-pdf";
const std::string kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd";
// The cups-pdf backend reads its settings only from here.
const std::string kBackendConfDir = "/etc/cups";
const std::string kQueue = "quillet-test";
const std::string kFixtureDir = QUILLET_TEST_DATA "/spooler";
const std::string kFixture = "note.txt";
const std::string kFixtureWord = "Quokkamarmalade";

// Why the private scheduler cannot run here, or empty when it can.
std::string missingRequirement() {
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
    if (access(kBackendConfDir.c_str(), W_OK) != 0) {
        return kBackendConfDir + " is not writable";
    }
    return "";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Polls `done` every 20 ms for at most `limit`; true once it answered true.
template <typename Pred> bool waitFor(Pred done, std::chrono::seconds limit) {
    auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A CUPS scheduler of our own: every file it keeps lies in a temporary directory, it listens
// only on a unix socket there, and its single queue prints through cups-pdf into a directory
// there too. Nothing of the machine's own CUPS setup is read or changed, apart from the one
// backend settings file this scheduler's queue names, which is removed again.
class PrivateCups {
  public:
    explicit PrivateCups(const TempDir& dir)
        : root_(dir.path()), name_(std::filesystem::path(root_).filename().string()) {}
    ~PrivateCups() {
        stop();
        if (!backendConf_.empty()) {
            unlink(backendConf_.c_str());
        }
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and makes the PDF queue the default destination; a description of
    // what went wrong, or empty.
    std::string start() {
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
        std::string files = write("cups-files.conf", filesText);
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
            execl(kCupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        bool running = waitFor(
            [&] {
                int status = 0;
                if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    return true; // ended: no use waiting any longer
                }
                return client({kLpstat, "-r"}).out == "scheduler is running\n";
            },
            std::chrono::seconds(10));
        if (!running || pid_ < 0) {
            return "the private cupsd did not start:\n" + logs();
        }
        ProgramResult added =
            client({kLpadmin, "-p", kQueue, "-E", "-v", "cups-pdf:/" + name_, "-P", kPpd});
        if (added.status != 0) {
            return "lpadmin could not create the queue: " + added.err + logs();
        }
        ProgramResult chosen = client({kLpadmin, "-d", kQueue});
        if (chosen.status != 0) {
            return "lpadmin could not make the queue the default: " + chosen.err + logs();
        }
        return "";
    }

    // Ends the scheduler by its process id: politely first, then by force.
    void stop() {
        if (pid_ <= 0) {
            return;
        }
        kill(pid_, SIGTERM);
        pid_t self = pid_;
        pid_ = -1;
        if (!waitFor([&] { return waitpid(self, nullptr, WNOHANG) != 0; },
                     std::chrono::seconds(5))) {
            kill(self, SIGKILL);
            waitpid(self, nullptr, 0);
        }
    }

    // What a client of this scheduler needs: its socket, and a private client configuration
    // and home (a user's ~/.cups/lpoptions would choose another default destination).
    Env clientEnv() const {
        return {{"CUPS_SERVER", socket()},
                {"CUPS_SERVERROOT", root_ + "/client"},
                {"HOME", root_ + "/home"},
                {"LC_ALL", "C"}};
    }

    // Runs a CUPS client program against this scheduler.
    ProgramResult client(std::vector<std::string> args) const {
        ProgramSpec spec;
        spec.args = std::move(args);
        spec.setEnv = clientEnv();
        spec.unsetEnv = {"PRINTER", "LPDEST"};
        return runProgram(spec);
    }

    // Waits until the job (such as "quillet-test-1") is listed as completed, which also covers
    // aborted and cancelled jobs.
    bool waitCompleted(const std::string& job) const {
        return waitFor(
            [&] {
                std::string list = client({kLpstat, "-W", "completed", "-o", kQueue}).out;
                return contains("\n" + list, "\n" + job + " ");
            },
            std::chrono::seconds(30));
    }

    // The PDF that cups-pdf wrote for the job, or empty. Its file name starts with the job
    // number ("job_1-") because the backend settings ask for that label.
    std::string pdfOf(const std::string& job) const {
        std::string prefix = "job_" + job.substr(job.rfind('-') + 1) + "-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root_ + "/pdf", ec)) {
            std::string file = entry.path().filename().string();
            if (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".pdf") {
                return entry.path().string();
            }
        }
        return "";
    }

    // The scheduler's logs, for failure messages.
    std::string logs() const {
        std::string error = readFile(root_ + "/log/error_log");
        if (error.size() > 4000) {
            error = "..." + error.substr(error.size() - 4000);
        }
        return "--- cupsd output:\n" + readFile(root_ + "/log/cupsd.out") + "--- error_log:\n" +
               error;
    }

  private:
    std::string socket() const { return root_ + "/cups.sock"; }

    std::string write(const std::string& name, const std::string& text) const {
        std::string path = root_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // The backend's settings for the device cups-pdf:/NAME: PDFs and the backend's own spool
    // and log in the temporary directory, named after the job number.
    std::string writeBackendConf() {
        std::string path = kBackendConfDir + "/cups-pdf-" + name_ + ".conf";
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            return "cannot create " + path;
        }
        backendConf_ = path;
        std::string text = "Out " + root_ + "/pdf\nSpool " + root_ + "/pdf-spool\nLog " + root_ +
                           "/log\nLabel 1\n";
        bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        close(fd);
        return ok ? "" : "cannot write " + path;
    }

    std::string root_;
    std::string name_;
    std::string backendConf_; // the settings file in /etc/cups, once created
    pid_t pid_ = -1;
};

class Spooler : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string missing = missingRequirement();
        if (!missing.empty()) {
            GTEST_SKIP() << "no private print spooler: " << missing;
        }
        cups_ = std::make_unique<PrivateCups>(dir_);
        std::string error = cups_->start();
        ASSERT_TRUE(error.empty()) << error;
    }

    // quillet with the given arguments on the fixture folder, as a client of the private
    // scheduler, finding the CUPS lp on PATH.
    ProgramResult quillet(const std::vector<std::string>& args, const Env& extra = {}) {
        Env env = cups_->clientEnv();
        env.emplace_back("PATH", "/usr/bin:/bin");
        env.insert(env.end(), extra.begin(), extra.end());
        return runQuillet(args, kFixtureDir, env);
    }

    TempDir dir_;
    std::unique_ptr<PrivateCups> cups_; // stopped before dir_ goes
};

// The job id from lp's "request id is quillet-test-1 (0 file(s))", or empty.
std::string requestId(const std::string& out) {
    const std::string mark = "request id is ";
    size_t at = out.find(mark);
    if (at == std::string::npos) {
        return "";
    }
    at += mark.size();
    return out.substr(at, out.find(' ', at) - at);
}

// A refusal is one line on standard error, naming the printer and giving the reason.
void expectRefusal(const ProgramResult& r, const std::string& reason) {
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(!r.err.empty() && r.err.back() == '\n') << r.err;
    EXPECT_TRUE(contains(r.err, "PRN")) << r.err;
    EXPECT_TRUE(contains(r.err, reason)) << r.err;
}

TEST_F(Spooler, DefaultOutputPrintsOnTheDefaultDestination) {
    struct Case {
        std::vector<std::string> args;
        bool header; // the file name shows only in the header
    };
    for (const Case& c : {Case{{kFixture}, false}, Case{{"-h", kFixture}, true}}) {
        SCOPED_TRACE(c.header ? "with headers" : "plain");
        ProgramResult r = quillet(c.args);
        ASSERT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        std::string job = requestId(r.out);
        ASSERT_FALSE(job.empty()) << "lp gave no request id: " << r.out;
        ASSERT_TRUE(cups_->waitCompleted(job)) << job << " did not complete\n" << cups_->logs();
        std::string pdf = cups_->pdfOf(job);
        ASSERT_FALSE(pdf.empty()) << job << " completed without a PDF\n" << cups_->logs();
        ProgramSpec toText;
        toText.args = {kPdfToText, pdf, "-"};
        ProgramResult text = runProgram(toText);
        ASSERT_EQ(text.status, 0) << text.err;
        EXPECT_TRUE(contains(text.out, "The word to look for: " + kFixtureWord)) << text.out;
        EXPECT_EQ(contains(text.out, kFixture), c.header) << text.out;
    }
}

TEST_F(Spooler, RefusalsAreOneLineWithTheSpoolersReason) {
    expectRefusal(quillet({kFixture}, {{"LPDEST", "no-such-queue"}}), "does not exist");
    ProgramResult removed = cups_->client({kLpadmin, "-x", kQueue});
    ASSERT_EQ(removed.status, 0) << removed.err;
    expectRefusal(quillet({kFixture}), "No default destination.");
}

// Stand-in spooler commands: shell scripts in a directory that becomes quillet's whole PATH.
class SpoolerCommand : public ::testing::Test {
  protected:
    // Writes an executable script `name` into bin/ (or another folder) with the given body.
    void script(const std::string& name, const std::string& body,
                const std::string& folder = "bin") {
        std::string path =
            dir_.write(folder + "/" + name, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n");
        chmod(path.c_str(), 0755);
    }
    ProgramResult quillet(const std::string& path) {
        return runQuillet({kFixture}, kFixtureDir, {{"PATH", path}, {"SPOOLED", spooled()}});
    }
    std::string spooled() const { return dir_.file("spooled.ps"); }

    TempDir dir_;
};

TEST_F(SpoolerCommand, AcceptedDocumentArrivesWholeWithStatusZero) {
    // lp is preferred even where a BSD lpr comes first on PATH: that one queues without a
    // daemon and still exits 0. What the spooler says while accepting is passed on.
    script("lpr", "cat >/dev/null; echo lpr >\"$SPOOLED.lpr\"", "bsd");
    script("lp", "cat >\"$SPOOLED\"; echo 'lp: note from the spooler' >&2");
    ProgramResult r = quillet(dir_.file("bsd") + ":" + dir_.file("bin"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "lp: note from the spooler\n");
    EXPECT_FALSE(std::filesystem::exists(spooled() + ".lpr"));
    std::string doc = readFile(spooled());
    EXPECT_EQ(doc.rfind("%!PS-Adobe-2.0\n", 0), 0u) << doc.substr(0, 200);
    EXPECT_TRUE(contains(doc, kFixtureWord));
    EXPECT_TRUE(doc.ends_with("%%Trailer\n%%Pages: 1\n")) << doc.substr(doc.size() - 200);
}

TEST_F(SpoolerCommand, FailingSpoolerIsOneLineWithStatusOne) {
    struct Case {
        const char* what;
        std::string body;
        std::string reason;
    };
    const Case cases[] = {
        {"refuses before reading", "echo 'lp: Error - printer is out of paper' >&2; exit 1",
         "Error writing PRN: lp: Error - printer is out of paper\n"},
        {"several lines of complaint",
         "cat >/dev/null; printf 'lp: first\\r\\n\\n  lp: second\\n' >&2; exit 2",
         "lp: first; lp: second\n"},
        {"killed", "kill -9 $$", "lp was ended by signal 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script("lp", c.body);
        ProgramResult r = quillet(dir_.file("bin"));
        expectRefusal(r, c.reason);
    }
}

} // namespace
