#include "driver/tray_switch.h"

#include "support/console.h"
#include "support/out_stream.h"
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
#include <vector>

namespace {

// Reads the whole regular file open on fd, then closes it; false when it is not a regular
// file or a read failed.
bool readWholeFile(int fd, std::vector<char>& bytes, mode_t& mode) {
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    mode = st.st_mode & 07777;
    char buf[65536];
    while (ok) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        bytes.insert(bytes.end(), buf, buf + got);
    }
    ::close(fd);
    return ok;
}

// Writes all bytes to fd (then to the disk itself when sync is set) and closes it; false
// when anything failed.
bool writeAndClose(int fd, const std::vector<char>& bytes, bool sync) {
    FdOutStream out(fd, true);
    out.write(bytes.data(), bytes.size());
    bool ok = out.flush() && (!sync || ::fsync(fd) == 0);
    return out.close() && ok;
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

// Writes bytes to a new file at path (created or truncated) with the given mode.
bool writeFile(const std::string& path, const std::vector<char>& bytes, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return false;
    }
    return writeAndClose(fd, bytes, false);
}

// Writes bytes to a temporary file beside target with target's mode and renames it over
// target, so target is either the old file or the complete new one.
bool replaceFile(const char* target, const std::vector<char>& bytes, mode_t mode) {
    // The rename must replace the file itself, not a symbolic link that leads to it.
    char resolved[PATH_MAX];
    std::string real = ::realpath(target, resolved) ? resolved : target;
    size_t slash = real.rfind('/');
    std::string dir = slash == std::string::npos ? "." : real.substr(0, slash + 1);
    std::string temp = dir + (dir.back() == '/' ? "" : "/") + ".quillet-XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return false;
    }
    // The changed program must be complete on disk before it replaces the original.
    bool ok = ::fchmod(fd, mode) == 0;
    ok = writeAndClose(fd, bytes, true) && ok;
    ok = ok && ::rename(name.data(), real.c_str()) == 0;
    if (!ok) {
        ::unlink(name.data());
    }
    return ok;
}

} // namespace

int switchTrayOption(const char* suffix, const char* exePath) {
    std::vector<char> bytes;
    mode_t mode = 0;
    int fd = ::open(exePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "Could not open %s\n", exePath);
        return 1;
    }
    long field = readWholeFile(fd, bytes, mode) ? findSuffixField(bytes) : -1;
    if (field < 0) {
        std::fprintf(stderr, "Could not modify %s\n", exePath);
        return 1;
    }
    std::string backup = backupName(exePath);
    if (!writeFile(backup, bytes, mode)) {
        std::fprintf(stderr, "Could not modify %s\n", exePath);
        return 1;
    }
    FILE* console = consoleStream();
    std::fprintf(console, "Original file saved to %s\n", backup.c_str());
    std::fflush(console);
    // The suffix text padded with zero bytes to the 4-byte field.
    for (int i = 0, end = 0; i < 4; ++i) {
        end = end || suffix[i] == '\0' || i == 3;
        bytes[static_cast<size_t>(field + i)] = end ? '\0' : suffix[i];
    }
    if (!replaceFile(exePath, bytes, mode)) {
        std::fprintf(stderr, "Could not modify %s\n", exePath);
        return 1;
    }
    return 0;
}
