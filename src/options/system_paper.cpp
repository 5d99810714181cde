#include "options/system_paper.h"

#include "support/console.h"

#include "support/file_descriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <strings.h>
#include <unistd.h>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The paper letter for the word that starts text, up to a blank or a zero byte ('l' for any
// other name, and then that word in unknown when it is not null).
char paperNamed(std::string_view text, std::string* unknown) {
    size_t n = 0;
    while (n < text.size() && text[n] != '\0' && !isBlank(text[n])) {
        ++n;
    }
    struct Name {
        const char* name;
        char paper;
    };
    for (const Name& known : {Name{"a4", 'a'}, Name{"letter", 'l'}, Name{"legal", 'g'}}) {
        if (n == std::strlen(known.name) && ::strncasecmp(text.data(), known.name, n) == 0) {
            return known.paper;
        }
    }
    if (unknown != nullptr && n > 0) {
        unknown->assign(text.data(), n);
    }
    return 'l';
}

// The paper named by the first word of the file at path, outside comment lines; false when
// the file cannot be read or holds no word in its first kPaperFileLimit bytes. Opened
// without blocking and read only that far, so that a FIFO or a device (/dev/zero) named by
// PAPERCONF cannot stop the run.
bool paperInFile(const char* path, char& paper, std::string* unknown) {
    FileDescriptor file = FileDescriptor::open(path, O_RDONLY | O_NONBLOCK);
    if (!file.valid()) {
        return false;
    }
    char text[kPaperFileLimit];
    size_t n = 0;
    bool whole = false;
    while (n < sizeof text) {
        const ssize_t got = ::read(file.get(), text + n, sizeof text - n);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            whole = got == 0;
            break;
        }
        n += static_cast<size_t>(got);
    }
    return paperInText(std::string_view(text, n), whole, paper, unknown);
}

} // namespace

bool paperInText(std::string_view text, bool whole, char& paper, std::string* unknown) {
    // Without the end of the text, its last line may go on beyond it: only whole lines count.
    if (!whole) {
        const size_t lastEnd = text.rfind('\n');
        text = text.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    }
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        size_t start = 0;
        while (start < line.size() && isBlank(line[start])) {
            ++start;
        }
        if (start < line.size() && line[start] != '#' && line[start] != '\0') {
            paper = paperNamed(line.substr(start), unknown);
            return true;
        }
    }
    return false;
}

char systemPaperSize(const char* systemFile, std::string* warning) {
    std::string unknown;
    std::string source;
    char paper = 'l';
    const char* size = std::getenv("PAPERSIZE");
    const char* conf = std::getenv("PAPERCONF");
    if (size != nullptr && *size != '\0') {
        std::string_view named(size);
        while (!named.empty() && isBlank(named.front())) {
            named.remove_prefix(1);
        }
        paper = paperNamed(named, &unknown);
        source = "PAPERSIZE";
    } else if (conf != nullptr && *conf != '\0' && paperInFile(conf, paper, &unknown)) {
        source = conf;
    } else if (systemFile != nullptr && paperInFile(systemFile, paper, &unknown)) {
        source = systemFile;
    }
    if (warning != nullptr && !unknown.empty()) {
        *warning = "Unknown paper size " + printableName(unknown.c_str()) + " in " +
                   printableName(source.c_str()) + ": printing on Letter";
    }
    return paper;
}
