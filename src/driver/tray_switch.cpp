#include "driver/tray_switch.h"

#include "support/console.h"
#include "support/file_descriptor.h"
#include "support/messages.h"
#include "support/out_stream.h"
#include "support/temp_beside.h"
#include "support/tray_marker.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Reads the whole file open on fd; false when a read failed.
bool readWholeFile(const FileDescriptor& fd, std::vector<char>& bytes) {
    char buf[65536];
    for (;;) {
        ssize_t got = ::read(fd.get(), buf, sizeof buf);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        bytes.insert(bytes.end(), buf, buf + got);
    }
}

// Writes all bytes to fd, then to the disk itself, and closes it; 0, or the errno of the
// first failure.
int writeSyncAndClose(FileDescriptor fd, const std::vector<char>& bytes) {
    const int raw = fd.get();
    FdOutStream out(std::move(fd));
    out.write(bytes.data(), bytes.size());
    int err = out.flush() ? 0 : out.error();
    if (err == 0 && ::fsync(raw) != 0) {
        err = errno;
    }
    if (!out.close() && err == 0) {
        err = out.error() != 0 ? out.error() : EIO;
    }
    return err;
}

// Offset of the marker's suffix field: the first 0xAF followed by "trayOptionOn" and a zero
// byte, or by "trayOptionOff", with the whole 15-byte slot inside the file; -1 when none.
long findSuffixField(const std::vector<char>& bytes) {
    const size_t prefixLen = sizeof kTrayMarkerPrefix - 1; // 0xAF + "trayOption"
    const size_t size = bytes.size();
    for (size_t at = 0; at + kTrayMarkerSize <= size; ++at) {
        const char* slot = bytes.data() + at;
        if (std::memcmp(slot, kTrayMarkerPrefix, prefixLen) != 0) {
            continue;
        }
        const char* suffix = slot + prefixLen;
        if (std::memcmp(suffix, "On\0", 3) == 0 || std::memcmp(suffix, "Off", 3) == 0) {
            return static_cast<long>(at + prefixLen);
        }
    }
    return -1;
}

// The backup's name: a three-character extension of the file name becomes BAK (PROG.EXE
// gives PROG.BAK); a name without one gets ".BAK" (quillet gives quillet.BAK).
std::string backupName(const std::string& path) {
    size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart && path.size() - dot == 4) {
        return path.substr(0, dot + 1) + "BAK";
    }
    return path + ".BAK";
}

// The owner, group and permission bits a file written in place of another keeps.
struct FileIdentity {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

// Writes bytes to a new temporary file in the directory of target, gives it the identity
// (owner and group only where they differ from the new file's own, so that an ordinary
// user can replace a file of their own) and renames it over target. target is therefore
// either left as it was or is the complete new file; a symbolic link at target is replaced
// itself, not followed. Returns 0, or the errno of the step that failed.
int replaceFile(const std::string& target, const std::vector<char>& bytes,
                const FileIdentity& identity) {
    std::string temp;
    FileDescriptor fd = createBeside(target, temp);
    if (!fd.valid()) {
        return errno;
    }
    removeOnSignal(temp);
    struct stat made;
    int err = ::fstat(fd.get(), &made) == 0 ? 0 : errno;
    if (err == 0 && (made.st_uid != identity.owner || made.st_gid != identity.group) &&
        ::fchown(fd.get(), identity.owner, identity.group) != 0) {
        err = errno;
    }
    // After the owner: changing the owner clears the set-user and set-group bits.
    if (err == 0 && ::fchmod(fd.get(), identity.mode) != 0) {
        err = errno;
    }
    // The new file must be complete on disk before it takes the name.
    if (err == 0) {
        err = writeSyncAndClose(std::move(fd), bytes);
    }
    if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(temp.c_str());
    }
    forgetOnSignal();
    return err;
}

// Writes "Could not modify PATH" (with ": REASON" for a failure the system explains) on
// standard error; returns the exit status 1.
int couldNotModify(const char* exePath, int err) {
    reportError("%s\n", failureText("Could not modify", printableName(exePath), err).c_str());
    return 1;
}

} // namespace

int switchTrayOption(const char* suffix, const char* exePath) {
    FileDescriptor fd = FileDescriptor::open(exePath, O_RDONLY);
    if (!fd.valid()) {
        reportError("%s\n", failureText("Could not open", printableName(exePath), 0).c_str());
        return 1;
    }
    // The identity of the program file comes from this stat, so nothing goes on without it;
    // only a regular file is read whole.
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return couldNotModify(exePath, 0);
    }
    std::vector<char> bytes;
    const bool read = readWholeFile(fd, bytes);
    fd.close();
    long field = read ? findSuffixField(bytes) : -1;
    if (field < 0) {
        return couldNotModify(exePath, 0);
    }
    // Only a user who may change the program file itself may switch it: a writable
    // directory alone would let anyone replace someone else's program with their own copy.
    if (::faccessat(AT_FDCWD, exePath, W_OK, AT_EACCESS) != 0) {
        return couldNotModify(exePath, errno);
    }
    const FileIdentity identity{st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
    std::string backup = backupName(exePath);
    if (int err = replaceFile(backup, bytes, {::geteuid(), ::getegid(), identity.mode})) {
        return couldNotModify(exePath, err);
    }
    FILE* console = consoleStream();
    std::fprintf(console, "Original file saved to %s\n", printableName(backup.c_str()).c_str());
    std::fflush(console);
    // The suffix text padded with zero bytes to the 4-byte field.
    for (int i = 0, end = 0; i < 4; ++i) {
        end = end || suffix[i] == '\0' || i == 3;
        bytes[static_cast<size_t>(field + i)] = end ? '\0' : suffix[i];
    }
    // The rename must replace the program file itself, not a symbolic link that leads to it.
    char resolved[PATH_MAX];
    std::string real = ::realpath(exePath, resolved) ? resolved : exePath;
    if (int err = replaceFile(real, bytes, identity)) {
        return couldNotModify(exePath, err);
    }
    return 0;
}
