/*
 * Creates the temporary file in the target's own directory, because rename cannot cross file
 * systems.
 */
#include "support/temp_beside.h"

#include <cstdlib>
#include <fcntl.h>
#include <vector>

FileDescriptor createBeside(const std::string& target, std::string& path) {
    size_t slash = target.rfind('/');
    std::string pattern =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
        ".quillet-XXXXXX";
    // mkostemp replaces the six X in place, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.valid()) {
        path.assign(name.data());
    }
    return fd;
}
