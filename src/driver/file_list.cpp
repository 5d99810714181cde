#include "driver/file_list.h"

#include "support/console.h"
#include "support/messages.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalIgnoringCase(const char* a, const char* b) {
    while (*a != '\0' && upperAscii(*a) == upperAscii(*b)) {
        ++a;
        ++b;
    }
    return *a == '\0' && *b == '\0';
}

// Matches one half (name or extension) of a DOS pattern.
bool matchHalf(const char* p, size_t pn, const char* s, size_t sn) {
    size_t j = 0;
    for (size_t i = 0; i < pn; ++i) {
        if (p[i] == '*') {
            return true;
        }
        if (p[i] == '?') {
            if (j < sn) {
                ++j;
            }
            continue;
        }
        if (j >= sn || upperAscii(p[i]) != upperAscii(s[j])) {
            return false;
        }
        ++j;
    }
    return j == sn;
}

// Length of the part before the last '.', and the position of the extension after it.
void splitAtLastDot(const char* s, size_t& baseLen, const char*& ext) {
    const char* dot = std::strrchr(s, '.');
    if (dot == nullptr) {
        baseLen = std::strlen(s);
        ext = s + baseLen;
    } else {
        baseLen = static_cast<size_t>(dot - s);
        ext = dot + 1;
    }
}

enum class Kind { NormalFile, AnyButDirectory };

bool hasKind(const std::string& path, Kind kind) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return false;
    }
    return kind == Kind::NormalFile ? S_ISREG(st.st_mode) : !S_ISDIR(st.st_mode);
}

// Names of the entries of the directory dirPart (as typed; empty means the current one)
// that satisfy accept and are of the wanted kind, sorted in byte order.
template <typename Accept>
std::vector<std::string> listMatches(const std::string& dirPart, Kind kind, Accept accept) {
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
        if (kind == Kind::NormalFile && name[0] == '.') {
            continue; // hidden
        }
        if (accept(name) && hasKind(dirPart + name, kind)) {
            found.emplace_back(name);
        }
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void splitNames(OwningPtrArray<DynString>& names, char* text) {
    if (text == nullptr) {
        return;
    }
    char* p = text;
    while (*p != '\0') {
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

const char* fileNamePart(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

bool dosMatch(const char* pattern, const char* name) {
    size_t patternBase = 0, nameBase = 0;
    const char* patternExt = nullptr;
    const char* nameExt = nullptr;
    splitAtLastDot(pattern, patternBase, patternExt);
    splitAtLastDot(name, nameBase, nameExt);
    // A name ending in '.' has an empty extension but is not a name without '.'.
    if (std::strchr(pattern, '.') == nullptr && std::strchr(name, '.') != nullptr) {
        return false;
    }
    return matchHalf(pattern, patternBase, name, nameBase) &&
           matchHalf(patternExt, std::strlen(patternExt), nameExt, std::strlen(nameExt));
}

bool expandNames(OwningPtrArray<DynString>& names, OwningPtrArray<DynString>& files) {
    bool result = true;
    bool stdinNamed = false;
    for (const DynString* name : names) {
        const char* text = name->c_str();
        if (name->equals(kStdinName)) {
            if (!stdinNamed) {
                files.append(new DynString(kStdinName));
            }
            stdinNamed = true;
            continue;
        }
        const char* pattern = fileNamePart(text);
        const std::string dirPart(text, static_cast<size_t>(pattern - text));
        std::vector<std::string> found;
        // Named exactly, any readable file is printed (a hidden file, a FIFO, /dev/stdin);
        // the rules of normal files are for wildcard matches.
        if (*pattern != '\0' && std::strpbrk(pattern, "*?") == nullptr &&
            hasKind(text, Kind::AnyButDirectory)) {
            found.emplace_back(pattern);
        } else {
            found = listMatches(dirPart, Kind::NormalFile,
                                [pattern](const char* entry) { return dosMatch(pattern, entry); });
        }
        if (found.empty()) {
            DynString shown(text);
            shown.toUpper();
            reportError("No files matching %s\n", printableName(shown.c_str()).c_str());
            result = false;
            continue;
        }
        for (const std::string& entry : found) {
            DynString* path = new DynString(dirPart.c_str());
            path->append(entry.c_str());
            files.append(path);
        }
    }
    return result;
}

bool findFileIgnoringCase(const char* path, DynString& found) {
    if (hasKind(path, Kind::AnyButDirectory)) {
        found.assign(path);
        return true;
    }
    const char* wanted = fileNamePart(path);
    if (*wanted == '\0') {
        return false;
    }
    const std::string dirPart(path, static_cast<size_t>(wanted - path));
    std::vector<std::string> matches =
        listMatches(dirPart, Kind::AnyButDirectory,
                    [wanted](const char* entry) { return equalIgnoringCase(wanted, entry); });
    if (matches.empty()) {
        return false;
    }
    found.assign(dirPart.c_str());
    found.append(matches.front().c_str());
    return true;
}
