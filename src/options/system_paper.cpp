#include "options/system_paper.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The paper letter for the first word of text ('l' for any other name).
char paperNamed(const char* text) {
    while (isBlank(*text)) {
        ++text;
    }
    size_t n = 0;
    while (text[n] != '\0' && !isBlank(text[n])) {
        ++n;
    }
    struct Name {
        const char* name;
        char paper;
    };
    for (const Name& known : {Name{"a4", 'a'}, Name{"letter", 'l'}, Name{"legal", 'g'}}) {
        if (n == std::strlen(known.name) && ::strncasecmp(text, known.name, n) == 0) {
            return known.paper;
        }
    }
    return 'l';
}

// The paper named by the first word of the file at path, outside comment lines; false when
// the file cannot be read or holds no word.
bool paperInFile(const char* path, char& paper) {
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        return false;
    }
    char line[256];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr) {
        const char* p = line;
        while (isBlank(*p)) {
            ++p;
        }
        if (*p != '\0' && *p != '#') {
            paper = paperNamed(p);
            found = true;
        }
    }
    std::fclose(f);
    return found;
}

} // namespace

char systemPaperSize(const char* systemFile) {
    const char* size = std::getenv("PAPERSIZE");
    if (size != nullptr && *size != '\0') {
        return paperNamed(size);
    }
    char paper = 'l';
    const char* conf = std::getenv("PAPERCONF");
    if (conf != nullptr && *conf != '\0' && paperInFile(conf, paper)) {
        return paper;
    }
    if (systemFile != nullptr && paperInFile(systemFile, paper)) {
        return paper;
    }
    return 'l';
}
