// The tray-option switch: on copies of the built program (the next run hides or shows the
// options and the paper-size block) and on small files that hold or lack the marker slot.

#include "driver/tray_switch.h"
#include "testsupport/ghostscript.h"
#include "testsupport/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::ProgramResult;
using testsupport::ProgramSpec;
using testsupport::readFile;
using testsupport::TempDir;

// The explicit length keeps the zero bytes, at which a plain C string would end. Both slots take
// 15 bytes: 1 marker byte, 10 for trayOption, then On with two zeros or Off with one. Equal
// lengths let a switch overwrite the slot without moving the bytes after it.
const std::string kSlotOn("\xAFtrayOptionOn\0\0", 15);
const std::string kSlotOff("\xAFtrayOptionOff\0", 15);

// Passes the copy's own path as the first argument and makes cwd both the working directory and
// HOME, so relative names such as in.txt and out.ps resolve inside the test's directory.
ProgramResult runCopy(const std::string& exe, const std::vector<std::string>& args,
                      const std::string& cwd) {
    ProgramSpec spec;
    spec.args = {exe};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    spec.cwd = cwd;
    spec.setEnv = {{"HOME", cwd}};
    return testsupport::runProgram(spec);
}

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat gives 0,
// which cannot equal the 0750 expected below.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(TraySwitch, HidesAndShowsTheTrayOptionsOfACopy) {
    TempDir dir;
    const std::string exe = dir.file("quillet");
    // The switch rewrites the program file itself, so the test works on a copy and the built
    // program stays as it was.
    std::filesystem::copy_file(QUILLET_EXE, exe);
    ::chmod(exe.c_str(), 0750);
    const std::string original = readFile(exe);
    // The built program must start with the slot on; otherwise -PTOFF would have nothing to change
    // and the checks below would mean nothing.
    ASSERT_NE(original.find(kSlotOn), std::string::npos);
    dir.write("in.txt", "text\n");

    ProgramResult off = runCopy(exe, {"-PTOFF"}, dir.path());
    EXPECT_EQ(off.status, 0) << off.err;
    EXPECT_NE(off.out.find("Original file saved to " + exe + ".BAK\n"), std::string::npos)
        << off.out;
    // The name quillet has no extension, so .BAK is appended to it.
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
    // This stops the test on failure because the next lines read the out.ps that this run writes.
    ASSERT_EQ(runCopy(exe, {"-oout.ps", "in.txt"}, dir.path()).status, 0);
    std::string doc = readFile(dir.file("out.ps"));
    EXPECT_EQ(doc.find("%%BeginPaperSize"), std::string::npos);
    EXPECT_NE(doc.find("%%BoundingBox: 0 0 612 792\n"), std::string::npos);
    EXPECT_EQ(testsupport::documentProblems(dir.file("out.ps")), "");

    ProgramResult on = runCopy(exe, {"-PTON"}, dir.path());
    EXPECT_EQ(on.status, 0) << on.err;
    // Switching back must restore every byte: the two f's of Off become the two zeros after On.
    EXPECT_EQ(readFile(exe), original);
    EXPECT_EQ(readFile(exe + ".BAK"), hidden) << "the second backup replaces the first";
    // The options rejected while hidden work again, and the 2 of -i2 reaches the document as the
    // setpapertray operand.
    ProgramResult a4 = runCopy(exe, {"-pa", "-i2", "-oout.ps", "in.txt"}, dir.path());
    EXPECT_EQ(a4.status, 0) << a4.err;
    EXPECT_NE(readFile(dir.file("out.ps"))
                  .find("%%BeginPaperSize: A4\nstatusdict begin 2 setpapertray end\n"),
              std::string::npos);
}

// Here .EXE gives way to .BAK, whereas a name without an extension gets .BAK added.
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
        testing::internal::CaptureStderr();
        int status = switchTrayOption(c.suffix, path.c_str());
        std::string err = testing::internal::GetCapturedStderr();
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
    testing::internal::CaptureStderr();
    EXPECT_EQ(switchTrayOption("Off", dir.file("missing").c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Could not open " + dir.file("missing") + "\n");

    // The backup cannot be written (a directory holds its name).
    std::string path = dir.write("prog", "x" + kSlotOn);
    std::filesystem::create_directory(dir.file("prog.BAK"));
    testing::internal::CaptureStderr();
    // A failed backup must end the switch before the program file is touched.
    EXPECT_EQ(switchTrayOption("Off", path.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not modify " + path + "\n");
    EXPECT_EQ(readFile(path), "x" + kSlotOn);
}

TEST(TraySwitch, ASymbolicLinkLeadsToTheFileThatChanges) {
    TempDir dir;
    std::string real = dir.write("real", kSlotOn);
    std::string link = dir.file("link");
    ::symlink(real.c_str(), link.c_str());
    EXPECT_EQ(switchTrayOption("Off", link.c_str()), 0);
    // Replacing the file under the link's own name would turn the link into a regular file and
    // leave the real one unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readFile(real), kSlotOff);
}

} // namespace
