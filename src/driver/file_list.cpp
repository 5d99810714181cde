#include "driver/file_list.h"

#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/text_decoder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Matches one half (name or extension) of a DOS pattern; with utf8, '?' takes a whole UTF-8
// character.
bool matchHalf(const char* p, size_t pn, const char* s, size_t sn, bool utf8) {
    size_t j = 0;
    for (size_t i = 0; i < pn; ++i) {
        if (p[i] == '*') {
            return true;
        }
        if (p[i] == '?') {
            if (j < sn) {
                j += utf8 ? utf8CharLength(s + j, sn - j) : 1;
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

} // namespace

bool dosMatch(const char* pattern, const char* name, bool utf8Names) {
    size_t patternBase = 0, nameBase = 0;
    const char* patternExt = nullptr;
    const char* nameExt = nullptr;
    splitAtLastDot(pattern, patternBase, patternExt);
    splitAtLastDot(name, nameBase, nameExt);
    // A name ending in '.' has an empty extension but is not a name without '.'.
    if (std::strchr(pattern, '.') == nullptr && std::strchr(name, '.') != nullptr) {
        return false;
    }
    return matchHalf(pattern, patternBase, name, nameBase, utf8Names) &&
           matchHalf(patternExt, std::strlen(patternExt), nameExt, std::strlen(nameExt), utf8Names);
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
        // the rules of normal files are for wildcard matches. A directory named exactly is
        // kept too, for the run to refuse by name ("NAME is a directory").
        const bool exact = std::strpbrk(pattern, "*?") == nullptr;
        if (exact && (isEntryOfKind(text, EntryKind::AnyButDirectory) ||
                      isEntryOfKind(text, EntryKind::Directory))) {
            found.emplace_back(pattern);
        } else {
            found = listDirectory(dirPart, EntryKind::NormalFile, [pattern](const char* entry) {
                return dosMatch(pattern, entry);
            });
        }
        if (found.empty()) {
            reportError("No files matching %s\n", printableName(text).c_str());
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
