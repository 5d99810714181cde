#pragma once
// File names and where files are found: the file-name part of a path, splitting a typed line
// into names, directory listings, the lookup of a file without regard to letter case (the
// DOS way of naming files) and the search of PATH for a program.

#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The ASCII capital of c; any other byte as it is (names compare the DOS way).
inline char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The input name that stands for standard input.
inline constexpr char kStdinName[] = "-";

// The name an input goes by in headers, messages and the spooler's job title: "stdin" for
// standard input, any other path as it is.
inline const char* shownInputName(const char* path) {
    return std::string_view(path) == kStdinName ? "stdin" : path;
}

// The position just after the last '/' of path, or path itself when it has none.
const char* fileNamePart(const char* path);

// Appends a copy of every word of text (separated by blanks and tabs) to names, in order.
// The separators in text are overwritten with zero bytes; a null text adds nothing.
void splitNames(OwningPtrArray<DynString>& names, char* text);

// What a listing keeps: regular files (a symbolic link that leads to one counts) whose name
// does not start with '.', any entry but a directory, or directories.
enum class EntryKind { NormalFile, AnyButDirectory, Directory };

// True when path names an entry of that kind. False when it names none (or cannot be read).
bool isEntryOfKind(const char* path, EntryKind kind);

// The names of the entries of the directory dirPart (as typed, ending in '/'; empty means
// the current directory) that are of the kind and that accept takes, sorted in byte order.
// Empty when the directory cannot be read.
std::vector<std::string> listDirectory(const std::string& dirPart, EntryKind kind,
                                       const std::function<bool(const char*)>& accept);

// Finds a readable file (anything but a directory) by its exact path, else by a name in the
// same directory that differs only in ASCII letter case (the first such name in byte
// order). On success stores the path to open in found and returns true.
bool findFileIgnoringCase(const char* path, DynString& found);

// The first regular file named program that may be executed, in the directories of PATH in
// order (an empty entry is the current directory); empty when PATH is unset or holds none.
std::string findOnPath(const char* program);
