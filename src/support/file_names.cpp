/*
 * Cuts paths and typed lines into names and finds files through stat, directory listings and PATH.
 * isEntryOfKind is the test that the listing and both searches rest on, so symbolic links are
 * followed throughout. The search without regard to case tries the exact path first, then lists
 * the directory through a filter and takes the first sorted match. Nothing is kept between calls;
 * a failure comes back as false or an empty result.
 */
#include "support/file_names.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool equalIgnoringCase(const char* a, const char* b) {
    // A shorter b ends the loop too, since its zero byte differs from a's byte; the last test then
    // refuses a mere prefix, such as "AB" against "abc".
    while (*a != '\0' && upperAscii(*a) == upperAscii(*b)) {
        ++a;
        ++b;
    }
    return *a == '\0' && *b == '\0';
}

} // namespace

const char* fileNamePart(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

void splitNames(OwningPtrArray<DynString>& names, char* text) {
    if (text == nullptr) {
        return;
    }
    char* p = text;
    while (*p != '\0') {
        // Separators at the ends or in a row give no empty names: " a  b" adds just "a" and "b".
        while (*p == ' ' || *p == '\t') {
            *p++ = '\0';
        }
        if (*p == '\0') {
            break;
        }
        char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t') {
            ++p;
        }
        names.append(new DynString(start, static_cast<uint32_t>(p - start)));
    }
}

bool isEntryOfKind(const char* path, EntryKind kind) {
    struct stat st;
    if (::stat(path, &st) != 0) {
        return false;
    }
    switch (kind) {
    case EntryKind::NormalFile:
        return S_ISREG(st.st_mode);
    case EntryKind::Directory:
        return S_ISDIR(st.st_mode);
    case EntryKind::AnyButDirectory:
        break;
    }
    return !S_ISDIR(st.st_mode);
}

std::vector<std::string> listDirectory(const std::string& dirPart, EntryKind kind,
                                       const std::function<bool(const char*)>& accept) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(dirPart.empty() ? "." : dirPart.c_str());
    if (dir == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
            continue;
        }
        if (kind == EntryKind::NormalFile && name[0] == '.') {
            continue; // hidden
        }
        // The name is joined straight to dirPart, hence its closing '/'. Asking accept first
        // spares the refused names a stat.
        if (accept(name) && isEntryOfKind((dirPart + name).c_str(), kind)) {
            found.emplace_back(name);
        }
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the match that findFileIgnoringCase picks
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

bool findFileIgnoringCase(const char* path, DynString& found) {
    if (isEntryOfKind(path, EntryKind::AnyButDirectory)) {
        found.assign(path);
        return true;
    }
    const char* wanted = fileNamePart(path);
    if (*wanted == '\0') {
        return false;
    }
    // For "docs/Read.Me" this is "docs/": only the last part may differ in case.
    const std::string dirPart(path, static_cast<size_t>(wanted - path));
    std::vector<std::string> matches =
        listDirectory(dirPart, EntryKind::AnyButDirectory,
                      [wanted](const char* entry) { return equalIgnoringCase(wanted, entry); });
    if (matches.empty()) {
        return false;
    }
    found.assign(dirPart.c_str());
    found.append(matches.front().c_str());
    return true;
}

std::string findOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return "";
    }
    const char* start = path;
    for (;;) {
        const char* end = std::strchr(start, ':');
        // In "/bin::/opt" the middle entry has length 0 and is searched as "."; a colon at the end
        // gives such an entry too.
        std::string dir(start, end ? static_cast<size_t>(end - start) : std::strlen(start));
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (isEntryOfKind(candidate.c_str(), EntryKind::NormalFile) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == nullptr) {
            return "";
        }
        start = end + 1;
    }
}
