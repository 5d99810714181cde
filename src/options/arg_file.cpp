#include "options/arg_file.h"

#include "driver/file_list.h"
#include "driver/messages.h"
#include "support/text_input.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

// Appends every word of the text to tokens.
void splitWords(const DynString& line, OwningPtrArray<DynString>& tokens) {
    const char* p = line.c_str();
    const char* end = p + line.length();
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
        line.append(chunk, n);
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
            line.append(' ');
        }
    }
}

// Finds the file in one place (exact name, then any letter case) and opens it.
bool openIn(const char* path, TextInput& in) {
    DynString found(static_cast<uint32_t>(0));
    return findFileIgnoringCase(path, found) && in.open(found.c_str());
}

// Tries the places in order; the first place where the file opens for reading wins, so a
// file that exists but cannot be read does not hide the places after it.
bool locate(const char* name, const char* programDir, TextInput& in) {
    if (openIn(name, in)) {
        return true;
    }
    const char* filePart = fileNamePart(name);
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        DynString path(home);
        if (home[std::strlen(home) - 1] != '/') {
            path.append('/');
        }
        path.append(filePart);
        if (openIn(path.c_str(), in)) {
            return true;
        }
    }
    if (programDir != nullptr && *programDir != '\0') {
        DynString path(programDir);
        path.append(filePart);
        if (openIn(path.c_str(), in)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool readArgFile(const char* name, const char* programDir, OwningPtrArray<DynString>& tokens) {
    TextInput in;
    if (!locate(name, programDir, in)) {
        if (std::strcmp(name, kConfigName) != 0) {
            reportError("Could not find file: %s\n", fileNamePart(name));
        }
        return false;
    }
    DynString line(20);
    while (readWordLine(in, line)) {
        if (line.length() > 0 && line[0] == ';') {
            continue;
        }
        splitWords(line, tokens);
    }
    return true;
}
