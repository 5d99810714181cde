// The command-line and configuration-file reader on arbitrary words and files.
//
// Input, in three parts separated by zero bytes: the command-line words (one per line), the
// text of QUILLET.CFG in the current directory, and the text of the response file r.rsp.
// An "@" word whose name holds a '/' is turned into "@r.rsp", so that no file outside the
// scratch directory is read. Properties: the words read from the configuration file are
// those of a straightforward model of the format; gathering, applying and expanding never
// crash, and every expanded path is standard input ("-") or a file other than a directory.

#include "fuzz_common.h"

#include "driver/file_list.h"
#include "options/arg_file.h"
#include "options/build_options.h"
#include "options/command_line.h"
#include "options/print_options.h"
#include "support/dyn_string.h"
#include "support/file_names.h"
#include "support/ptr_array.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The words of a configuration file: text mode (byte 26 ends it, carriage returns dropped),
// a UTF-8 byte-order mark at the start skipped, lines at line feeds, a line starting with ';'
// is a comment, words at blanks, tabs and form feeds.
std::vector<std::string> modelWords(const std::string& raw) {
    std::string text = fuzz::textMode(raw);
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) {
            eol = text.size();
        }
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (!line.empty() && line[0] == ';') {
            continue;
        }
        std::string word;
        for (char c : line + ' ') {
            if (c == ' ' || c == '\t' || c == '\f') {
                if (!word.empty()) {
                    words.push_back(word);
                }
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return words;
}

std::vector<std::string> texts(const OwningPtrArray<DynString>& list) {
    std::vector<std::string> out;
    for (const DynString* text : list) {
        out.emplace_back(text->c_str(), text->length());
    }
    return out;
}

std::string part(const char*& p, const char* end) {
    const char* zero = static_cast<const char*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
    const char* stop = zero != nullptr ? zero : end;
    std::string text(p, stop);
    p = zero != nullptr ? zero + 1 : end;
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceConsole();
    const std::string home = fuzz::scratchPath("home");
    ::mkdir(home.c_str(), 0700);
    ::setenv("HOME", home.c_str(), 1);
    if (::chdir(fuzz::scratchDir().c_str()) != 0) {
        fuzz::fail("cannot enter the scratch directory");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    const std::string wordText = part(p, end);
    const std::string config = part(p, end);
    const std::string response(p, end);
    fuzz::writeFile(kConfigName, config);
    fuzz::writeFile("r.rsp", response);

    {
        OwningPtrArray<DynString> tokens(1, 8);
        if (!readArgFile(kConfigName, "", tokens)) {
            fuzz::fail("the configuration file was not found");
        }
        const std::vector<std::string> got = texts(tokens);
        const std::vector<std::string> expected = modelWords(config);
        if (got != expected) {
            fuzz::fail("configuration words differ from the model",
                       "read:\n" + fuzz::describe(got) + "expected:\n" + fuzz::describe(expected));
        }
    }

    std::vector<std::string> words{"quillet"};
    std::vector<std::string> split;
    std::string unused;
    fuzz::splitWords(reinterpret_cast<const uint8_t*>(wordText.data()), wordText.size(), 16, split,
                     unused);
    for (std::string& word : split) {
        if (word[0] == '@' && word.find('/') != std::string::npos) {
            word = "@r.rsp";
        }
        words.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    PrintOptions options;
    OptionTable table(options, true);
    OwningPtrArray<DynString> names(1, 8);
    if (!collectArgs(table.set, static_cast<int>(words.size()), argv.data(), names)) {
        return 0;
    }
    OwningPtrArray<DynString> local(1, 8);
    for (const DynString* name : names) {
        if (std::strchr(name->c_str(), '/') == nullptr) {
            local.append(new DynString(*name));
        }
    }
    OwningPtrArray<DynString> files(1, 8);
    expandNames(local, files);
    for (const DynString* file : files) {
        if (file->equals(kStdinName)) {
            continue;
        }
        // Wildcards give regular files only; a name typed exactly may be any other file,
        // a directory too (the run refuses it by name when it comes to print it).
        const bool exact = std::strpbrk(file->c_str(), "*?") == nullptr;
        struct stat st;
        if (::stat(file->c_str(), &st) != 0 || (!exact && !S_ISREG(st.st_mode))) {
            fuzz::fail("an expanded name is not a file that may be printed", file->c_str());
        }
    }
    return 0;
}
