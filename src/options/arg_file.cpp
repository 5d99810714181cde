#include "options/arg_file.h"

#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/text_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

// The UTF-8 byte-order mark some editors put at the start of a text file.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Appends every word of the text from p to end to tokens.
void splitWords(const char* p, const char* end, OwningPtrArray<DynString>& tokens) {
    while (p < end) {
        while (p < end && isSeparator(*p)) {
            ++p;
        }
        const char* start = p;
        while (p < end && !isSeparator(*p)) {
            ++p;
        }
        if (p > start) {
            tokens.append(new DynString(start, static_cast<uint32_t>(p - start)));
        }
    }
}

// Appends n bytes to line, growing its buffer at least twofold when it is full, so that a
// long line costs linear time (the string itself grows only to the exact size asked for).
void appendGrowing(DynString& line, const char* data, uint32_t n) {
    const uint64_t needed = uint64_t(line.length()) + n + 1;
    if (needed > line.capacity()) {
        const uint64_t doubled = 2 * uint64_t(line.capacity());
        const uint64_t grown = doubled > needed ? doubled : needed;
        line.reserve(grown > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(grown));
    }
    line.append(data, n);
}

// Reads one line of words into line: up to a line feed (taken, not stored) or the end of the
// text. A form feed is a word separator (stored as a blank): the text after it continues
// the same line, while a form feed at the start of a line belongs to that new line. False
// at the end of the text. (The text reader's line reader cannot tell these two form feeds
// apart, since both are left unread after the line.)
bool readWordLine(TextInput& in, DynString& line) {
    line.truncate(0);
    if (in.peek() == TextInput::kEnd) {
        return false;
    }
    char chunk[256];
    for (;;) {
        uint32_t n = in.readSpan(chunk, sizeof chunk);
        appendGrowing(line, chunk, n);
        int next = in.peek();
        if (next == TextInput::kEnd) {
            return true;
        }
        if (next == '\n') {
            in.get();
            return true;
        }
        if (next == '\f') {
            in.get();
            appendGrowing(line, " ", 1);
        }
    }
}

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// Which files a place may give.
enum class Accept {
    Named,     // the name as the user wrote it: any kind of file but a directory
    Regular,   // a file found by the search: only a regular file
    OwnConfig, // the configuration file of the current directory: a regular file of the user's
};

// One search for a file of words through the places, into `in`. A file ignored in one
// place is ignored, without a second line, wherever else the search meets it (HOME is often
// the current directory).
class Search {
  public:
    explicit Search(TextInput& in) : in_(in) {}

    // Tries the places in order; the first place where the file opens for reading wins, so
    // a file that exists but cannot be read does not hide the places after it.
    bool locate(const char* name, const char* programDir, const char* systemDir) {
        const bool config = std::strcmp(name, kConfigName) == 0;
        if (openIn(name, config ? Accept::OwnConfig : Accept::Named)) {
            return true;
        }
        const char* filePart = fileNamePart(name);
        const char* home = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        return openInDir(home, "", filePart) ||
               (isSet(xdg) ? openInDir(xdg, "quillet/", filePart)
                           : openInDir(home, ".config/quillet/", filePart)) ||
               openInDir(programDir, "", filePart) || openInDir(systemDir, "", filePart);
    }

  private:
    // True when the file with the facts `info` may be read as `accept` says; otherwise
    // writes the one line that says why `path` is ignored (nothing for a file ignored
    // before) and remembers the file.
    bool acceptable(const struct stat& info, const char* path, Accept accept) {
        for (const auto& [dev, ino] : ignored_) {
            if (dev == info.st_dev && ino == info.st_ino) {
                return false;
            }
        }
        const bool regular = S_ISREG(info.st_mode);
        // Someone else's configuration file could send the user's documents anywhere.
        const bool theirs =
            accept == Accept::OwnConfig && info.st_uid != ::getuid() && info.st_uid != 0;
        if (S_ISDIR(info.st_mode) || (!regular && accept != Accept::Named)) {
            reportNote("Ignoring %s: it is not a regular file\n", printableName(path).c_str());
        } else if (theirs) {
            reportNote("Ignoring %s in the current directory: it belongs to another user\n",
                       printableName(path).c_str());
        } else {
            return true;
        }
        ignored_.emplace_back(info.st_dev, info.st_ino);
        return false;
    }

    // Finds the file in one place (exact name, then any letter case) and opens it when it
    // is of a kind `accept` takes. The kind and owner are checked before the file is
    // opened, and again on what was opened (the name may have been replaced meanwhile); a
    // file found by the search is opened without blocking, so that a FIFO planted under
    // its name cannot stop the run. (Ignoring is a note, not a failure: the banner stays
    // held for the console stream the options will choose.)
    bool openIn(const char* path, Accept accept) {
        DynString found(static_cast<uint32_t>(0));
        struct stat before;
        if (!findFileIgnoringCase(path, found) || ::stat(found.c_str(), &before) != 0 ||
            !acceptable(before, found.c_str(), accept)) {
            return false;
        }
        if (!in_.open(found.c_str(), accept == Accept::Named ? 0 : O_NONBLOCK)) {
            return false;
        }
        struct stat opened;
        if (::fstat(in_.fd(), &opened) != 0 || opened.st_dev != before.st_dev ||
            opened.st_ino != before.st_ino || !acceptable(opened, found.c_str(), accept)) {
            in_.close();
            return false;
        }
        if (accept != Accept::Named) {
            const int flags = ::fcntl(in_.fd(), F_GETFL);
            if (flags >= 0) {
                ::fcntl(in_.fd(), F_SETFL, flags & ~O_NONBLOCK);
            }
        }
        return true;
    }

    // openIn for the file part in a directory (a '/' is added unless dir ends with one);
    // a directory that is null or empty is no place.
    bool openInDir(const char* dir, const char* sub, const char* filePart) {
        if (!isSet(dir)) {
            return false;
        }
        DynString path(dir);
        if (dir[std::strlen(dir) - 1] != '/') {
            path.append('/');
        }
        path.append(sub);
        path.append(filePart);
        return openIn(path.c_str(), Accept::Regular);
    }

    TextInput& in_;
    std::vector<std::pair<dev_t, ino_t>> ignored_;
};

} // namespace

bool readArgFile(const char* name, const char* programDir, OwningPtrArray<DynString>& tokens,
                 const char* systemDir) {
    TextInput in;
    in.keepPacked();
    if (!Search(in).locate(name, programDir, systemDir)) {
        if (std::strcmp(name, kConfigName) != 0) {
            reportError("Could not find file: %s\n", printableName(fileNamePart(name)).c_str());
        }
        return false;
    }
    DynString line(20);
    for (bool first = true; readWordLine(in, line); first = false) {
        const char* text = line.c_str();
        const char* end = text + line.length();
        // A byte-order mark is not part of the first word.
        if (first && line.length() >= 3 && std::memcmp(text, kByteOrderMark, 3) == 0) {
            text += 3;
        }
        if (text < end && *text == ';') {
            continue;
        }
        splitWords(text, end, tokens);
    }
    return true;
}
