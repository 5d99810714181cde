#include "options/arg_file.h"

#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/text_input.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// Finds the file in one place (exact name, then any letter case) and opens it.
bool openIn(const char* path, TextInput& in) {
    DynString found(static_cast<uint32_t>(0));
    return findFileIgnoringCase(path, found) && in.open(found.c_str());
}

// openIn for the file part in a directory (a '/' is added unless dir ends with one); a
// directory that is null or empty is no place.
bool openInDir(const char* dir, const char* sub, const char* filePart, TextInput& in) {
    if (!isSet(dir)) {
        return false;
    }
    DynString path(dir);
    if (dir[std::strlen(dir) - 1] != '/') {
        path.append('/');
    }
    path.append(sub);
    path.append(filePart);
    return openIn(path.c_str(), in);
}

// The configuration file as found in the current directory, unless it belongs to someone
// other than the user and root: such a file could send the user's documents anywhere, so it
// is closed and ignored with a note on standard error. (A note, not a failure: the banner
// stays held for the console stream the options will choose.)
bool openOwnConfig(const char* name, TextInput& in) {
    DynString found(static_cast<uint32_t>(0));
    if (!findFileIgnoringCase(name, found) || !in.open(found.c_str())) {
        return false;
    }
    struct stat info;
    if (::fstat(in.fd(), &info) == 0 && info.st_uid != ::getuid() && info.st_uid != 0) {
        in.close();
        reportNote("Ignoring %s in the current directory: it belongs to another user\n",
                   found.c_str());
        return false;
    }
    return true;
}

// Tries the places in order; the first place where the file opens for reading wins, so a
// file that exists but cannot be read does not hide the places after it.
bool locate(const char* name, const char* programDir, const char* systemDir, TextInput& in) {
    if (std::strcmp(name, kConfigName) == 0 ? openOwnConfig(name, in) : openIn(name, in)) {
        return true;
    }
    const char* filePart = fileNamePart(name);
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    return openInDir(home, "", filePart, in) ||
           (isSet(xdg) ? openInDir(xdg, "quillet/", filePart, in)
                       : openInDir(home, ".config/quillet/", filePart, in)) ||
           openInDir(programDir, "", filePart, in) || openInDir(systemDir, "", filePart, in);
}

} // namespace

bool readArgFile(const char* name, const char* programDir, OwningPtrArray<DynString>& tokens,
                 const char* systemDir) {
    TextInput in;
    if (!locate(name, programDir, systemDir, in)) {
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
