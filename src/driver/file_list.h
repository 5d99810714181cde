#pragma once
// Input names: DOS wildcard matching over the directory listing, and the expansion of the
// typed names into the paths of the files they match (the names themselves are split and
// looked up by support/file_names.h).

#include "support/dyn_string.h"
#include "support/ptr_array.h"
#include "support/text_decoder.h"

// True when name matches the DOS pattern: name and extension are split at the last '.'; in
// each half '*' matches the rest of the half and '?' one character or the end of the half;
// letters compare without regard to ASCII case. A pattern without '.' matches only names
// without '.'. A character is one byte, or with utf8Names (a UTF-8 locale) a whole valid
// UTF-8 sequence.
bool dosMatch(const char* pattern, const char* name, bool utf8Names = utf8Locale());

// Expands every name (DOS wildcards in its file part) into the regular, non-hidden files it
// matches, sorted by name, and appends each path (directory part as typed, file name as the
// directory spells it) to files. A name without wildcards that names an existing file other
// than a directory (hidden, a FIFO or a device too) gives that file alone, and one that names
// a directory gives it as typed (the run refuses it by name); kStdinName stays itself, and
// only its first occurrence is kept. Returns false when some name matched nothing, after
// writing "No files matching NAME" (the name as typed) to standard error for each such name.
bool expandNames(OwningPtrArray<DynString>& names, OwningPtrArray<DynString>& files);
