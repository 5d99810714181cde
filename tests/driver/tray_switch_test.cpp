// The tray-option switch: on copies of the built program (the next run hides or shows the
// options and the paper-size block, who may switch, what the files keep) and on small files
// that hold or lack the marker slot.

#include "driver/tray_switch.h"
#include "testsupport/ghostscript.h"
#include "testsupport/message_capture.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::TempDir;

// The slot is 15 bytes: 0xAF, the word, and NULs to fill it. trayOptionOn has 12 letters and needs
// two NULs, trayOptionOff has 13 and needs one, so either state overwrites the other without
// moving a byte. The explicit length keeps the NULs, at which a plain C string would end.
const std::string kSlotOn("\xAFtrayOptionOn\0\0", 15);
const std::string kSlotOff("\xAFtrayOptionOff\0", 15);

// Runs the program at exe with cwd as both working directory and HOME, so no configuration file
// from the home directory of the person running the tests is picked up, and with a fixed paper
// size that makes the page box predictable.
ProgramResult runCopy(const std::string& exe, const std::vector<std::string>& args,
                      const std::string& cwd) {
    ProgramSpec spec;
    spec.args = {exe};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.cwd = cwd;
    spec.setEnv = {{"HOME", cwd}, {"PAPERSIZE", "letter"}};
    return testsupport::runProgram(spec);
}

// Permission bits only, without the file type, so the result compares with octal modes such as
// 0750. Zero when stat fails.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t ownerOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
}

// An ordinary user to run the switch as: the test's own user, or "nobody" when the tests run
// as root (who may write any file). Its directory is one the user may write in.
class UserDir {
  public:
    // Must agree with the numbers in the setpriv arguments of run(), which are written out there
    // as text.
    static constexpr uid_t kNobody = 65534;
    // Under root the directory belongs to root, and the other user could not create the backup or
    // the new program file in it unless it is opened to everybody.
    UserDir() {
        if (asRoot()) {
            ::chmod(dir_.path().c_str(), 0777);
        }
    }
    static bool asRoot() { return ::geteuid() == 0; }
    const TempDir& dir() const { return dir_; }
    // A copy of the built program in the directory, owned by the user, with the given mode.
    std::string program(const std::string& name, mode_t mode) const {
        const std::string exe = dir_.file(name);
        std::filesystem::copy_file(QUILLET_EXE, exe);
        // A copy made by root belongs to root, and the run as the other user would then be
        // refused.
        giveToUser(exe);
        ::chmod(exe.c_str(), mode);
        return exe;
    }
    static void giveToUser(const std::string& path) {
        if (asRoot()) {
            EXPECT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }
    // Runs exe with the arguments as the user.
    ProgramResult run(const std::string& exe, const std::vector<std::string>& args) const {
        std::vector<std::string> all = args;
        std::string program = exe;
        if (asRoot()) {
            // setpriv takes its own options first, then the program and its arguments, so the
            // command becomes setpriv OPTIONS exe -PTOFF. Clearing the groups matters as well as
            // the uid, since a group kept from root could still grant access.
            all.insert(all.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", exe});
            program = "/usr/bin/setpriv";
        }
        return runCopy(program, all, dir_.path());
    }

  private:
    TempDir dir_;
};

// Off and on again must be a round trip: the second switch gives back the original byte for byte,
// while the backup then holds the hidden state. The name quillet has no extension, so .BAK is
// appended to it.
TEST(TraySwitch, HidesAndShowsTheTrayOptionsOfACopy) {
    TempDir dir;
    const std::string exe = dir.file("quillet");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    ::chmod(exe.c_str(), 0750);
    const std::string original = readFile(exe);
    ASSERT_NE(original.find(kSlotOn), std::string::npos);
    dir.write("in.txt", "text\n");

    ProgramResult off = runCopy(exe, {"-PTOFF"}, dir.path());
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_NE(off.out.find("Original file saved to " + exe + ".BAK\n"), std::string::npos)
        << off.out;
    EXPECT_EQ(readFile(exe + ".BAK"), original);
    std::string hidden = readFile(exe);
    EXPECT_EQ(hidden.size(), original.size());
    EXPECT_NE(hidden.find(kSlotOff), std::string::npos);
    EXPECT_EQ(modeOf(exe), 0750u);

    for (const char* option : {"-pa", "-i1"}) {
        ProgramResult r = runCopy(exe, {option, "in.txt"}, dir.path());
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_NE(r.err.find(std::string("Invalid option ") + option), std::string::npos) << r.err;
    }
    // With the options hidden the document carries no paper-size block but still declares the
    // Letter box of 612 by 792 points that PAPERSIZE asks for.
    ASSERT_EQ(runCopy(exe, {"-oout.ps", "in.txt"}, dir.path()).status, 0);
    std::string doc = readFile(dir.file("out.ps"));
    EXPECT_EQ(doc.find("%%BeginPaperSize"), std::string::npos);
    EXPECT_NE(doc.find("%%BoundingBox: 0 0 612 792\n"), std::string::npos);
    EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");

    ProgramResult on = runCopy(exe, {"-PTON"}, dir.path());
    EXPECT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(readFile(exe), original);
    EXPECT_EQ(readFile(exe + ".BAK"), hidden) << "the second backup replaces the first";
    ProgramResult a4 = runCopy(exe, {"-pa", "-i2", "-oout.ps", "in.txt"}, dir.path());
    EXPECT_EQ(a4.status, 0) << a4.err;
    EXPECT_NE(readFile(dir.file("out.ps"))
                  .find("%%BeginPaperSize: A4\nstatusdict begin 2 setpapertray end\n"),
              std::string::npos);
}

// The switch stands alone: words after it are ignored, and a line says so.
TEST(TraySwitch, ArgumentsAfterTheSwitchAreIgnoredWithALine) {
    TempDir dir;
    const std::string exe = dir.file("quillet");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    // Both words act on one copy in turn, so at the end the program is back on and its backup is
    // the off state left by the first pass.
    for (const char* word : {"-PTOFF", "-PTON"}) {
        ProgramResult r = runCopy(exe, {word, "-x", "in.txt"}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, std::string("Ignoring the arguments after ") + word + ": it takes none\n");
        EXPECT_NE(r.out.find("Original file saved to "), std::string::npos) << r.out;
    }
    EXPECT_NE(readFile(exe).find(kSlotOn), std::string::npos);
    EXPECT_NE(readFile(exe + ".BAK").find(kSlotOff), std::string::npos);
}

// PROG.EXE gives PROG.BAK and not PROG.EXE.BAK, unlike a name without an extension, which keeps
// all its letters.
TEST(TraySwitch, BackupNameReplacesAThreeLetterExtension) {
    TempDir dir;
    const std::string exe = dir.file("PROG.EXE");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    ProgramResult r = runCopy(exe, {"-PTOFF"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Original file saved to " + dir.file("PROG.BAK") + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.file("PROG.BAK")));
}

// A slot counts only when all 15 bytes are there and the word is exactly On or Off followed by its
// NULs. trayOptionOnce starts with the right letters but has c and e where the NULs belong, and
// the cut-off row has 13 bytes of the 15. A 0xAF that starts no slot must not make the search skip
// the next one, which the doubled 0xAF checks.
TEST(TraySwitch, FindsTheSlotInAFile) {
    struct Case {
        const char* name;
        std::string before;
        const char* suffix;
        std::string after; // empty: no slot, nothing changes
    } cases[] = {
        {"off to on", "head" + kSlotOff + "tail", "On", "head" + kSlotOn + "tail"},
        {"on to off", kSlotOn, "Off", kSlotOff},
        {"on again rewrites the same", "x" + kSlotOn, "On", "x" + kSlotOn},
        {"second 0xAF starts the slot", "\xAF" + kSlotOn, "Off", "\xAF" + kSlotOff},
        {"no marker", "plain text\n", "Off", ""},
        {"suffix not On or Off", std::string("\xAFtrayOptionNo\0\0", 15), "On", ""},
        {"longer word", std::string("\xAFtrayOptionOnce", 15), "Off", ""},
        {"slot cut off by the end of the file", "\xAFtrayOptionOn", "Off", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.write("prog", c.before);
        testsupport::MessageCapture capture;
        int status = switchTrayOption(c.suffix, path.c_str());
        std::string err = capture.text();
        // An unusable slot must stop the switch before a backup is made, so neither the file nor
        // its directory changes.
        if (c.after.empty()) {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(err, "Could not modify " + path + "\n");
            EXPECT_EQ(readFile(path), c.before);
            EXPECT_FALSE(std::filesystem::exists(path + ".BAK"));
        } else {
            EXPECT_EQ(status, 0) << err;
            EXPECT_EQ(readFile(path), c.after);
            EXPECT_EQ(readFile(path + ".BAK"), c.before);
        }
    }
}

TEST(TraySwitch, FailuresLeaveTheOriginalIntact) {
    TempDir dir;
    testsupport::MessageCapture messages;
    EXPECT_EQ(switchTrayOption("Off", dir.file("missing").c_str()), 1);
    EXPECT_EQ(messages.text(), "Could not open " + dir.file("missing") + "\n");

    // The backup cannot be written (a directory holds its name).
    std::string path = dir.write("prog", "x" + kSlotOn);
    std::filesystem::create_directory(dir.file("prog.BAK"));
    EXPECT_EQ(switchTrayOption("Off", path.c_str()), 1);
    // The capture spans both calls, yet only the second message is expected here: reading the text
    // must also have started it afresh.
    EXPECT_EQ(messages.text(), "Could not modify " + path + ": Is a directory\n");
    EXPECT_EQ(readFile(path), "x" + kSlotOn);
}

// The user may write in the directory, and that alone would allow renaming a new file over the
// program. The refusal must therefore come from the permissions of the program file itself, and it
// must come before a backup is made.
TEST(TraySwitch, RefusesAProgramFileTheUserMayNotWrite) {
    struct Case {
        const char* situation;
        bool userOwnsIt;
        mode_t mode;
    } cases[] = {
        {"the user's own write-protected program", true, 0555},
        // Only root can make the other user's file here.
        {"another user's program in the user's writable directory", false, 0755},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        if (!c.userOwnsIt && !UserDir::asRoot()) {
            continue;
        }
        UserDir user;
        const std::string exe = user.dir().file("quillet");
        std::filesystem::copy_file(QUILLET_EXE, exe);
        if (c.userOwnsIt) {
            UserDir::giveToUser(exe);
        }
        ::chmod(exe.c_str(), c.mode);
        const uid_t owner = ownerOf(exe);
        const std::string before = readFile(exe);
        ProgramResult r = user.run(exe, {"-PTOFF"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Could not modify " + exe + ": Permission denied\n");
        EXPECT_EQ(readFile(exe), before);
        EXPECT_EQ(ownerOf(exe), owner);
        EXPECT_EQ(modeOf(exe), c.mode);
        EXPECT_FALSE(std::filesystem::exists(exe + ".BAK"));
    }
}

// Mode 0444 on the old backup forbids an ordinary user to write into it but not to replace it,
// because replacing a name needs write permission on the directory only. The switch thus succeeds
// where opening the backup for writing would fail.
TEST(TraySwitch, ReplacementKeepsOwnerAndModeAndAWriteProtectedBackupIsReplaced) {
    UserDir user;
    const std::string exe = user.program("quillet", 0750);
    const std::string original = readFile(exe);
    const std::string backup = user.dir().write("quillet.BAK", "an old backup");
    UserDir::giveToUser(backup);
    ::chmod(backup.c_str(), 0444);
    ProgramResult off = user.run(exe, {"-PTOFF"});
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_EQ(readFile(backup), original);
    EXPECT_NE(readFile(exe).find(kSlotOff), std::string::npos);
    EXPECT_EQ(modeOf(exe), 0750u);
    // Root switching the user's program leaves it the user's.
    if (UserDir::asRoot()) {
        // Started directly and so as root, unlike the run above. A file newly made by root would
        // belong to root unless its owner is set back.
        ProgramResult on = runCopy(exe, {"-PTON"}, user.dir().path());
        EXPECT_EQ(on.status, 0) << on.err;
        EXPECT_EQ(readFile(exe), original);
        EXPECT_EQ(ownerOf(exe), UserDir::kNobody);
        EXPECT_EQ(modeOf(exe), 0750u);
    }
}

// Writing through the link would overwrite victim.txt in one case and create it in the other. So
// the victim must keep its text when it existed and must still be absent when the link dangles.
TEST(TraySwitch, ALinkAtTheBackupsPlaceIsReplacedNotFollowed) {
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling ? "dangling link" : "link to a file");
        TempDir dir;
        const std::string path = dir.write("prog", "x" + kSlotOn);
        const std::string victim = dir.file("victim.txt");
        if (!dangling) {
            dir.write("victim.txt", "keep me");
        }
        ASSERT_EQ(::symlink("victim.txt", (path + ".BAK").c_str()), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(switchTrayOption("Off", path.c_str()), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(std::filesystem::is_symlink(path + ".BAK"));
        EXPECT_EQ(readFile(path + ".BAK"), "x" + kSlotOn);
        EXPECT_EQ(std::filesystem::exists(victim), !dangling);
        if (!dangling) {
            EXPECT_EQ(readFile(victim), "keep me");
        }
    }
}

// A backup that cannot be written whole (here: past the file-size limit, as on a full disk)
// leaves the earlier backup, the program and the directory as they were.
TEST(TraySwitch, AFailedBackupKeepsTheEarlierOne) {
    TempDir dir;
    // 20000 letters and the 15-byte slot make 20015 bytes, so a full copy runs into the limit of
    // 8192 before it is complete.
    const std::string program = std::string(20000, 'p') + kSlotOn;
    const std::string path = dir.write("prog", program);
    dir.write("prog.BAK", "the earlier good backup");
    // Writes past the limit fail with EFBIG instead of ending the process.
    auto switchWithinLimit = [&path] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 8192;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The status becomes the exit code that EXPECT_EXIT checks. The limit and the ignored
        // signal apply only to the child process of that check, so the tests after it are not
        // affected.
        std::exit(switchTrayOption("Off", path.c_str()));
    };
    EXPECT_EXIT(switchWithinLimit(), ::testing::ExitedWithCode(1),
                "^Could not modify .*/prog: File too large\n$");
    EXPECT_EQ(readFile(dir.file("prog.BAK")), "the earlier good backup");
    EXPECT_EQ(readFile(path), program);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u) << "a temporary file was left behind";
}

// Another switch may rename a new program file over the one a run was started from; the run
// must still find the program by its name, not as "NAME (deleted)".
TEST(TraySwitch, FindsTheProgramAfterANewFileTookItsName) {
    TempDir dir;
    const std::string exe = dir.file("quillet");
    std::filesystem::copy_file(QUILLET_EXE, exe);
    // Holds on to the first file, which has no name left after the rename below; fexecve then
    // starts that very file through the descriptor.
    int started = ::open(exe.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(started, 0);
    std::filesystem::copy_file(QUILLET_EXE, exe + ".new");
    ASSERT_EQ(::rename((exe + ".new").c_str(), exe.c_str()), 0);
    const std::string errFile = dir.file("err.txt");
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child sends its messages to a file because the parent reads them only after the
        // child has ended. A failed step ends with 127, which cannot be confused with the statuses
        // 0 and 1 these tests expect of the program, and _exit leaves without running the test
        // program's own exit work.
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int null = ::open("/dev/null", O_WRONLY);
        if (err < 0 || null < 0 || ::dup2(null, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(dir.path().c_str()) != 0) {
            ::_exit(127);
        }
        char* argv[] = {const_cast<char*>("quillet"), const_cast<char*>("-PTOFF"), nullptr};
        ::fexecve(started, argv, environ);
        ::_exit(127);
    }
    ::close(started);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(errFile);
    EXPECT_EQ(readFile(errFile), "");
    EXPECT_NE(readFile(exe).find(kSlotOff), std::string::npos);
}

// A replacement renamed onto the link's own name would turn the link into a regular file and leave
// the real program unswitched. The link has to be resolved first.
TEST(TraySwitch, ASymbolicLinkLeadsToTheFileThatChanges) {
    TempDir dir;
    std::string real = dir.write("real", kSlotOn);
    std::string link = dir.file("link");
    ::symlink(real.c_str(), link.c_str());
    EXPECT_EQ(switchTrayOption("Off", link.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), kSlotOff);
}

} // namespace
