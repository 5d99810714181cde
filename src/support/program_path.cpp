#include "support/program_path.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

// /proc/self/exe as a path that can be opened, or empty where there is none.
std::string fromProc() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        return "";
    }
    std::string path(buf, static_cast<size_t>(n));
    // The link names the file the program was started from; once a new file has been
    // renamed over that name, the kernel shows the old one as "NAME (deleted)".
    constexpr std::string_view deleted = " (deleted)";
    if (::access(path.c_str(), F_OK) != 0 && path.ends_with(deleted)) {
        path.resize(path.size() - deleted.size());
    }
    return path;
}

// Argument 0 looked up in the directories of PATH when it holds no slash.
std::string fromArgument(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    if (name.empty() || name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return name;
}

} // namespace

const std::string& programPath(const char* argv0) {
    static const std::string found = [argv0] {
        std::string path = fromProc();
        return path.empty() ? fromArgument(argv0) : path;
    }();
    return found;
}
