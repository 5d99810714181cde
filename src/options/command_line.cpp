#include "options/command_line.h"

#include "options/arg_file.h"
#include "support/console.h"
#include "support/file_descriptor.h"
#include "support/file_names.h"
#include "support/messages.h"
#include "support/program_path.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

const char* const kLongOptionsText =
    "\n"
    "Long options (in QUILLET.CFG too; a value may also follow as the next word):\n"
    " --header                 -h     --line-numbers       -n\n"
    " --header-and-numbers     -b     --landscape          -r\n"
    " --two-up                 -2     --wrap               -W\n"
    " --font=NAME              -F     --font-size=N        -s\n"
    " --line-height=X          -H     --tab-size=N         -t\n"
    " --left-margin=X          -L     --right-margin=X     -R\n"
    " --top-margin=X           -T     --bottom-margin=X    -B\n"
    " --margins=X              all four margins; --margins=L,R,T,B each one\n"
    " --output=FILE            -o     --gray-bars=N        -G\n"
    " --pages=A-Z              -a and -z (--pages=A- to the end, --pages=N one page)\n"
    " --paper=letter|legal|a4  -p     --tray=auto|1|2      -i\n"
    " --page-breaks=normal|ignore|form-feeds               -P\n"
    " --quiet                  -q     No banner and no page counter\n"
    " --pdf                    Write a PDF (as an output named *.pdf does; PRN stays PostScript)\n"
    " --encoding=auto|utf-8|codepage  How the files are read (as QUILLET_ENCODING)\n"
    " --code-page=N            The code page of the font (as QUILLET_CODEPAGE)\n"
    " --help                   This text      --version  The version\n"
    " --                       The words after it are file names\n";

namespace {

// The word that ends the switches on the command line.
constexpr char kEndOfSwitches[] = "--";

// Whether the value of a separated "-o NAME" may be replaced: a slip such as
// "quillet -o notes.txt" (the text meant as the input) must not destroy the text, so an
// existing regular file is replaced only when it is a document (it begins with "%!" or
// "%PDF-") or empty. The printer, standard output, devices and new names are always fine.
// False after a message.
bool mayReplaceSeparated(const char* name) {
    if (std::strcmp(name, "-") == 0 || strcasecmp(name, "PRN") == 0) {
        return true;
    }
    struct stat st;
    if (::stat(name, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        return true;
    }
    char start[5] = {};
    ssize_t got = 0;
    const FileDescriptor file = FileDescriptor::open(name, O_RDONLY);
    if (file.valid()) {
        got = ::read(file.get(), start, sizeof start);
    }
    if ((got >= 2 && std::memcmp(start, "%!", 2) == 0) ||
        (got == 5 && std::memcmp(start, "%PDF-", 5) == 0)) {
        return true;
    }
    const std::string shown = printableName(name);
    reportError("Not replacing %s: it is not a document (use -o%s to replace it)\n", shown.c_str(),
                shown.c_str());
    return false;
}

// The invalid-option message; returns false.
bool reportInvalid(const char* token) {
    reportError("Error: Invalid option %s\nType quillet --help for the list of options\n",
                printableName(token).c_str());
    return false;
}

// --margins=X (all four) or --margins=L,R,T,B, through the four margin options.
bool applyMargins(OptionSet& set, const char* spelled, const char* value) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = value;; ++p) {
        if (*p == ',' || *p == '\0') {
            parts.push_back(part);
            part.clear();
            if (*p == '\0') {
                break;
            }
        } else {
            part += *p;
        }
    }
    if (parts.size() != 1 && parts.size() != 4) {
        reportError("Option %s must be followed by one number or four separated by commas\n",
                    spelled);
        return false;
    }
    const char letters[] = "LRTB";
    for (size_t i = 0; i < 4; ++i) {
        Option* margin = set.find(letters[i]);
        if (margin == nullptr ||
            !margin->parseValue(parts[parts.size() == 1 ? 0 : i].c_str(), spelled)) {
            return false;
        }
    }
    return true;
}

// --pages=A-Z, A- (to the last page of the default range), -Z (from 1) or N (page N alone),
// through -a and -z.
bool applyPages(OptionSet& set, const char* spelled, const char* value) {
    Option* first = set.find('a');
    Option* last = set.find('z');
    const char* dash = std::strchr(value, '-');
    const std::string from = dash != nullptr ? std::string(value, dash) : std::string(value);
    const std::string to = dash != nullptr ? std::string(dash + 1) : from;
    const auto isNumber = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (first == nullptr || last == nullptr || (from.empty() && to.empty()) ||
        (!from.empty() && !isNumber(from)) || (!to.empty() && !isNumber(to))) {
        reportError("Option %s must be followed by a page range (A-Z, A-, -Z or N)\n", spelled);
        return false;
    }
    return (from.empty() || first->parseValue(from.c_str(), spelled)) &&
           (to.empty() || last->parseValue(to.c_str(), spelled));
}

// A "--name[=value]" word; the value may be the next word instead (usedNext is then set).
bool applyLong(OptionSet& set, const char* token, const char* next, bool& usedNext) {
    const char* equals = std::strchr(token, '=');
    const std::string name =
        equals != nullptr ? std::string(token + 2, equals) : std::string(token + 2);
    const std::string spelled = "--" + name;
    using Composite = bool (*)(OptionSet&, const char*, const char*);
    Composite composite = name == "margins" ? applyMargins : name == "pages" ? applyPages : nullptr;
    Option* option = composite != nullptr ? nullptr : set.findLong(name);
    if (option == nullptr && composite == nullptr) {
        return reportInvalid(token);
    }
    if (option != nullptr && !option->takesValue()) {
        if (equals != nullptr) {
            reportError("Option %s takes no value\n", spelled.c_str());
            return false;
        }
        return option->parseValue("", spelled.c_str());
    }
    const char* value = equals != nullptr ? equals + 1 : next != nullptr ? next : "";
    usedNext = equals == nullptr && next != nullptr;
    if (usedNext && option != nullptr && option->letter == 'o' && !mayReplaceSeparated(value)) {
        return false;
    }
    return composite != nullptr ? composite(set, spelled.c_str(), value)
                                : option->parseValue(value, spelled.c_str());
}

} // namespace

bool gatherArgs(int argc, char** argv, OwningPtrArray<DynString>& tokens, int32_t& namesFrom) {
    bool result = true;
    namesFrom = -1;
    const std::string exe = programPath(argc > 0 ? argv[0] : nullptr);
    const std::string programDir(exe.c_str(),
                                 static_cast<size_t>(fileNamePart(exe.c_str()) - exe.c_str()));
    readArgFile(kConfigName, programDir.c_str(), tokens);
    for (int i = 1; i < argc; ++i) {
        if (namesFrom < 0 && std::strcmp(argv[i], kEndOfSwitches) == 0) {
            namesFrom = tokens.count();
        } else if (namesFrom < 0 && argv[i][0] == '@') {
            if (!readArgFile(argv[i] + 1, programDir.c_str(), tokens)) {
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
    int32_t namesFrom = -1;
    if (!gatherArgs(argc, argv, tokens, namesFrom)) {
        return false;
    }
    for (int32_t i = 0; i < tokens.count(); ++i) {
        const DynString& token = *tokens[i];
        // "-" alone is a name: standard input; after "--" every word is a name.
        const bool isSwitch = (namesFrom < 0 || i < namesFrom) && token.c_str()[0] == '-' &&
                              !token.equals(kStdinName);
        if (!isSwitch) {
            names.append(new DynString(token));
            continue;
        }
        // A switch may take the next word as its value, but not across the "--".
        const bool nextAvailable = i + 1 < tokens.count() && (namesFrom < 0 || i + 1 < namesFrom);
        bool usedNext = false;
        if (!applyOption(set, token.c_str(), nextAvailable ? tokens[i + 1]->c_str() : nullptr,
                         &usedNext)) {
            return false;
        }
        if (usedNext) {
            ++i;
        }
    }
    return true;
}

bool applyOption(OptionSet& set, const char* token, const char* next, bool* usedNext) {
    bool used = false;
    bool ok = false;
    if (token[0] == '-' && token[1] == '-' && token[2] != '\0') {
        ok = applyLong(set, token, next, used);
    } else {
        Option* option = token[0] != '\0' && token[1] != '\0' ? set.find(token[1]) : nullptr;
        if (option == nullptr) {
            return reportInvalid(token);
        }
        if (token[2] == '\0' && option->takesValue() && next != nullptr) {
            // "-s 12": the value is the next word.
            used = true;
            ok = (option->letter != 'o' || mayReplaceSeparated(next)) &&
                 option->parseValue(next, nullptr);
        } else {
            ok = option->parseArg(token);
        }
    }
    if (usedNext != nullptr) {
        *usedNext = used;
    }
    return ok;
}

void printUsage(bool withLongOptions) {
    std::fputs(kUsageText, consoleStream());
    if (withLongOptions) {
        std::fputs(kLongOptionsText, consoleStream());
    }
    std::fflush(consoleStream());
}
