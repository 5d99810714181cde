#pragma once
// Input names: splitting a typed line into names, the file-name part of a path, DOS wildcard
// matching over the directory listing, and the expansion of the typed names into the paths
// of the files they match.

#include "support/dyn_string.h"
#include "support/ptr_array.h"

// Appends a copy of every word of text (separated by blanks and tabs) to names, in order.
// The separators in text are overwritten with zero bytes; a null text adds nothing.
void splitNames(OwningPtrArray<DynString>& names, char* text);

// The position just after the last '/' of path, or path itself when it has none.
const char* fileNamePart(const char* path);

// True when name matches the DOS pattern: name and extension are split at the last '.'; in
// each half '*' matches the rest of the half and '?' one character or the end of the half;
// letters compare without regard to ASCII case. A pattern without '.' matches only names
// without '.'.
bool dosMatch(const char* pattern, const char* name);

// The input name that stands for standard input.
inline constexpr char kStdinName[] = "-";

// Expands every name (DOS wildcards in its file part) into the regular, non-hidden files it
// matches, sorted by name, and appends each path (directory part as typed, file name as the
// directory spells it) to files. A name without wildcards that names an existing file other
// than a directory (hidden, a FIFO or a device too) gives that file alone; kStdinName stays
// itself, and only its first occurrence is kept. Returns false when some name matched
// nothing, after writing "No files matching NAME" (the name in capitals) to standard error
// for each such name.
bool expandNames(OwningPtrArray<DynString>& names, OwningPtrArray<DynString>& files);

// Finds a readable file (anything but a directory) by its exact path, else by a name in the
// same directory that differs only in ASCII letter case (the first such name in byte
// order). On success stores the path to open in found and returns true.
bool findFileIgnoringCase(const char* path, DynString& found);
