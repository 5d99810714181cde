#pragma once
// The command line: gathering the words of QUILLET.CFG, the arguments and response files
// in their order of effect, applying every switch to the option table and keeping the other
// words as file names; and the usage text.

#include "options/option.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

// Appends the configuration file's words, then every argument after argument 0, with each
// "@file" argument replaced by that response file's words. An argument "--" is not kept:
// namesFrom becomes the index of the first word after it (every later argument is kept as
// it is, "@" included), and stays -1 without one. Returns false when a response file was not
// found (each missing one is reported; all arguments are still gathered).
bool gatherArgs(int argc, char** argv, OwningPtrArray<DynString>& tokens, int32_t& namesFrom);

// Gathers the words, applies every word starting with '-' to its option (a switch that
// lacks its value takes the next word) and appends a copy of every other word, and of every
// word after a "--" argument, to names. Returns false, with nothing applied, when a response
// file is missing; returns false at the first word that fails (later words are left alone).
bool collectArgs(OptionSet& set, int argc, char** argv, OwningPtrArray<DynString>& names);

// Applies one switch word: "--name" or "--name=value" to the option of that long name (or
// --margins, --pages to several), any other to the first option with the word's second
// character as its letter. A value option whose word has no value ("-s", "--font-size")
// takes next as its value when next is not null, and sets *usedNext (when given); a
// separated output name ("-o notes.txt") is refused, after "Not replacing NAME: it is not a
// document (use -oNAME to replace it)", when it names a regular file with text that is not
// a document. False after "Error: Invalid option WORD" and a line pointing to --help when no
// option has that letter or name, or when the option refuses the value.
bool applyOption(OptionSet& set, const char* token, const char* next = nullptr,
                 bool* usedNext = nullptr);

// The usage text, written to the console stream exactly (it ends with a line feed).
extern const char* const kUsageText;
// The long switches, which --help writes after the usage text.
extern const char* const kLongOptionsText;

// Writes the usage text to the console stream, and with withLongOptions the long switches
// after it.
void printUsage(bool withLongOptions = false);
