#include "support/program_path.h"

#include "support/file_names.h"

#include <climits>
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
    std::string found = findOnPath(name.c_str());
    return found.empty() ? name : found;
}

} // namespace

const std::string& programPath(const char* argv0) {
    static const std::string found = [argv0] {
        std::string path = fromProc();
        return path.empty() ? fromArgument(argv0) : path;
    }();
    return found;
}
