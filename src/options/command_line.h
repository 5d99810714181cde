#pragma once
// The command line: gathering the words of QUILLET.CFG, the arguments and response files
// in their order of effect, applying every switch to the option table and keeping the other
// words as file names; and the usage text.

#include "options/option.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

// Appends the configuration file's words, then every argument after argument 0, with each
// "@file" argument replaced by that response file's words. Returns false when a response
// file was not found (each missing one is reported; all arguments are still gathered).
bool gatherArgs(int argc, char** argv, OwningPtrArray<DynString>& tokens);

// Gathers the words, applies every word starting with '-' to its option and appends a copy
// of every other word to names. Returns false, with nothing applied, when a response file
// is missing; returns false at the first word that fails (later words are left alone).
bool collectArgs(OptionSet& set, int argc, char** argv, OwningPtrArray<DynString>& names);

// Applies one switch word to the first option with the word's second character as its
// letter; false after "Error: Invalid option WORD" and a line pointing to --help when no
// option has that letter, or when the option refuses the value.
bool applyOption(OptionSet& set, const char* token);

// The usage text, written to the console stream exactly (it ends with a line feed).
extern const char* const kUsageText;

// Writes the usage text to the console stream.
void printUsage();
