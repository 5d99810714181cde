/*
 * Gathers the words of a run into one list and applies them from first to last. gatherArgs puts
 * the configuration file's words ahead of the arguments, so with -s12 in the file and -s9 as an
 * argument the size ends as 9. collectArgs then sends switches through applyOption to the option
 * set and keeps the remaining words as names.
 */
#include "options/command_line.h"

#include "options/arg_file.h"
#include "support/console.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/program_path.h"

#include <cstdio>
#include <string>

const char* const kUsageText =
    "\n"
    "Syntax:  Quillet [options] [files]\t(No files for screen interface)\n"
    " -?    Display help\n"
    " -h    Headers/footers\n"
    " -n    Line numbers\n"
    " -b    Both headers/footers and line numbers\n"
    " -r    Rotate to landscape mode\n"
    " -2    Shrink two pages to one sheet\n"
    " -W    Wrap lines longer than 80 characters (default=off)\n"
    " -Fxxx Use font xxx (default Quillet)\n"
    " -sxxx Font size xxx points (default 10)\n"
    " -Hxxx Line height xxx points (default 0.00 means calculate from font size)\n"
    " -Lxxx -Rxxx Left/right margins xxx inches (default 0.75 in, min 0.25 in)\n"
    " -Txxx -Bxxx Top/bottom margins xxx inches (default 0.45 in, min 0.25 in)\n"
    " -txxx Set tab size to xxx spaces (default 8)\n"
    " -oxxx Output to xxx (default PRN)\n"
    " -axxx -zyyy Print from page xxx to page yyy (default from 1 to 999)\n"
    " -px   Use paper size x: l = letter (default), g = legal, a = a4\n"
    " -ix   Paper Input from tray x: a = auto select, 1 = tray one, 2 = tray two\n"
    " -Px   Page breaks x: n=normal, i=ignore form feeds, f=only on form feeds\n"
    " -Gxx  Print using gray bar shading:  xx lines per bar (default=0 - none)\n"
    " -PTOFF, -PTON  Disable or Enable the paper tray selection options\n";

bool gatherArgs(int argc, char** argv, OwningPtrArray<DynString>& tokens) {
    bool result = true;
    const std::string exe = programPath(argc > 0 ? argv[0] : nullptr);
    // Keeps the part of the path before the file name, such as "/usr/bin/" for "/usr/bin/quillet".
    const std::string programDir(exe.c_str(),
                                 static_cast<size_t>(fileNamePart(exe.c_str()) - exe.c_str()));
    // The result is ignored because a missing configuration file is no error.
    readArgFile(kConfigName, programDir.c_str(), tokens);
    for (int i = 1; i < argc; ++i) {
        // Only arguments are tested for '@'; words read from a file are appended as they stand, so
        // response files cannot nest.
        if (argv[i][0] == '@') {
            if (!readArgFile(argv[i] + 1, programDir.c_str(), tokens)) {
                // The loop goes on so that every missing response file is reported in one run.
                result = false;
            }
        } else {
            tokens.append(new DynString(argv[i]));
        }
    }
    return result;
}

bool collectArgs(OptionSet& set, int argc, char** argv, OwningPtrArray<DynString>& names) {
    OwningPtrArray<DynString> tokens(argc > 1 ? argc - 1 : 1, 8);
    if (!gatherArgs(argc, argv, tokens)) {
        return false;
    }
    for (const DynString* item : tokens) {
        const DynString& token = *item;
        // "-" alone is a name: standard input.
        if (token.c_str()[0] == '-' && !token.equals(kStdinName)) {
            // Switches applied before a failing word keep their effect on the record.
            if (!applyOption(set, token.c_str())) {
                return false;
            }
        } else {
            // A copy, since tokens and its strings end with this function.
            names.append(new DynString(token));
        }
    }
    return true;
}

bool applyOption(OptionSet& set, const char* token) {
    // Letter case counts: -h and -H are different options. Testing both characters first keeps an
    // empty word or "-" from matching.
    Option* option = token[0] != '\0' && token[1] != '\0' ? set.find(token[1]) : nullptr;
    if (option == nullptr) {
        reportError("Error: Invalid option %s\nType quillet --help for the list of options\n",
                    token);
        return false;
    }
    return option->parseArg(token);
}

void printUsage() {
    std::fputs(kUsageText, consoleStream());
    std::fflush(consoleStream());
}
