#include "options/arg_file.h"

#include "driver/file_list.h"
#include "driver/messages.h"
#include "support/console.h"
#include "support/text_input.h"

#include <cstdlib>
#include <cstring>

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
