#pragma once
// The options entry point: builds the option table for one run, applies the configuration
// file and the command line (or runs the options screen when no file is named) and expands
// the names into the driver's file list. The screen and the expansion belong to the layers
// above; the driver hands them in.

#include "options/option.h"
#include "options/print_options.h"
#include "support/dyn_string.h"
#include "support/ptr_array.h"

#include <string>

// The option table of one run with everything it points to: the option set, the screen's
// static texts and the choice lists. Options write into the record, which must outlive it.
class OptionTable {
  public:
    // Builds the table; withTrayOptions adds the paper-size (p) and tray (i) options.
    OptionTable(PrintOptions& options, bool withTrayOptions);
    OptionTable(const OptionTable&) = delete;
    OptionTable& operator=(const OptionTable&) = delete;

    ChoiceList pageBreakChoices;
    ChoiceList* paperChoices = nullptr; // null when the tray options are hidden
    ChoiceList* trayChoices = nullptr;
    LabelList labels;
    OptionSet set;

    ~OptionTable();
};

// Shows the options screen over the set; on OK stores the values into the options, appends
// the typed names to names and returns true; false when the user cancels or the screen cannot
// be opened (after a message).
using ScreenRunner = bool (*)(OptionSet& set, OwningPtrArray<DynString>& names);
// Expands the names into the paths of the files they match, appended to files; false after
// a message for each name that matches nothing.
using NameExpander = bool (*)(OwningPtrArray<DynString>& names, OwningPtrArray<DynString>& files);

// Why the options cannot print (one line without its line feed), or empty when they can;
// the options screen asks it on OK and stays open while it answers.
using Refusal = std::string (*)(const PrintOptions& options);

// Collects the words (configuration file, arguments, response files), applies them, runs
// the options screen when no file name was given, and expands the names into files.
// Returns false when nothing is to be printed: the help flag is set, or a message has been
// written (invalid option or value, missing response file, a name without matches), or the
// screen was cancelled. True with an empty file list is possible (no names typed).
bool runOptions(OptionSet& set, int argc, char** argv, OwningPtrArray<DynString>& files,
                ScreenRunner runScreen, NameExpander expandNames);

// Starts the paper size from the system's (systemPaperSize), builds the option table (tray
// options as the marker says), runs it and returns the result of runOptions.
// refuse (when not null) checks the screen's values on OK.
bool buildOptions(PrintOptions& options, int argc, char** argv, OwningPtrArray<DynString>& files,
                  ScreenRunner runScreen, NameExpander expandNames, Refusal refuse = nullptr);
