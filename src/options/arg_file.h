#pragma once
// Reading QUILLET.CFG and response files: files of command-line words.
//
// Format: text lines (carriage returns dropped; a UTF-8 byte-order mark at the start of the
// file is skipped); a line whose first character is ';' is a comment; every other line is
// split into words at blanks, tabs and form feeds. A word has the same meaning as a
// command-line argument; an '@' in these files is an ordinary character.

#include "support/build_info.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

// The configuration file's name; a missing configuration file is not an error.
inline constexpr char kConfigName[] = "QUILLET.CFG";

// The system's configuration directory, the last place of the search.
inline constexpr char kSystemConfigDir[] = QUILLET_SYSCONFDIR;

// Finds the file name (as written, then in $HOME, in $XDG_CONFIG_HOME/quillet (unset or
// empty: $HOME/.config/quillet), in programDir, in systemDir; in each place the exact name
// first, then one that differs only in letter case) and appends its words to tokens. A
// kConfigName in the current directory that belongs to neither the user nor root, and a
// file found by the search that is not a regular file (only the name as written may be a
// FIFO or a device, such as /dev/stdin), is ignored after a line on standard error, and the
// search goes on. Returns false when it is found nowhere, after writing
// "Could not find file: " and the name's file part to standard error (silent for
// kConfigName). An empty or null programDir or systemDir is no place.
bool readArgFile(const char* name, const char* programDir, OwningPtrArray<DynString>& tokens,
                 const char* systemDir = kSystemConfigDir);
