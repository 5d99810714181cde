// A run ended by a signal while it writes a regular output file: the earlier file stays as
// it was and no hidden temporary file is left beside it.

#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::readFile;
using testsupport::TempDir;

// The names in dir that start with ".quillet-" (the temporary files of an output).
std::vector<std::string> temporaryFiles(const TempDir& dir) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".quillet-", 0) == 0) {
            found.push_back(name);
        }
    }
    return found;
}

// Starts quillet in dir (which is also HOME) with the ending signals at their default
// actions (a test run in the background may have SIGINT and SIGQUIT ignored, which the
// program would keep); its output streams go to /dev/null.
pid_t startQuillet(const TempDir& dir, const std::vector<std::string>& args) {
    std::vector<std::string> words = {QUILLET_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        sigaddset(&defaults, sig);
    }
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    // No configuration file of the user's comes in.
    std::string home = "HOME=" + dir.path();
    std::string paper = "PAPERSIZE=letter";
    char* env[] = {home.data(), paper.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), env) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

TEST(Signals, EndingSignalsLeaveTheEarlierFileAndNoTemporaryFile) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        dir.write("out.ps", "the earlier document\n");
        // The input is a FIFO this test writes: the run waits there, its output half written.
        ASSERT_EQ(::mkfifo(dir.file("in").c_str(), 0600), 0);
        const pid_t pid = startQuillet(dir, {"-oout.ps", "in"});
        ASSERT_GT(pid, 0);
        FILE* in = std::fopen(dir.file("in").c_str(), "w");
        ASSERT_NE(in, nullptr);
        std::fputs("a line of the new document\n", in);
        std::fflush(in);
        for (int i = 0; i < 500 && temporaryFiles(dir).empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(temporaryFiles(dir).size(), 1u) << "no temporary file while writing";
        ::kill(pid, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        std::fclose(in);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(readFile(dir.file("out.ps")), "the earlier document\n");
        EXPECT_TRUE(temporaryFiles(dir).empty());
    }
}

} // namespace
