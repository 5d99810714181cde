#include "driver/cups_filter.h"

#include "driver/print_run.h"
#include "driver/queue_paper.h"
#include "driver/run.h"
#include "options/option.h"
#include "support/console.h"
#include "support/messages.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <strings.h>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The value that starts at p, up to the first blank outside quotes and braces: quotes are
// taken off, a backslash keeps the next character as it is, and a collection ({...}) is kept
// as written, braces and all. Leaves p after the value.
std::string readValue(const char*& p) {
    std::string value;
    char quote = 0;
    int depth = 0;
    while (*p != '\0' && (quote != 0 || depth > 0 || !isBlank(*p))) {
        const char c = *p++;
        if (depth > 0) {
            value.push_back(c);
            depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        } else if (c == '\\' && *p != '\0') {
            value.push_back(*p++);
        } else if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                value.push_back(c);
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else {
            value.push_back(c);
            depth = c == '{' ? 1 : 0;
        }
    }
    return value;
}

bool sameName(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

// A whole-value 16-bit integer: decimal digits only, clamped to 32767.
bool parseCount(const std::string& value, int16_t& result) {
    if (value.empty() || value.size() > 64) {
        return false;
    }
    long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
        if (n > INT16_MAX) {
            n = INT16_MAX;
        }
    }
    result = static_cast<int16_t>(n);
    return true;
}

// A whole-value finite decimal number of at least zero ("12", "0.5", "1e1").
bool parseLength(const std::string& value, double& result) {
    if (value.empty() || !(std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '.')) {
        return false;
    }
    for (char c : value) {
        if (std::strchr("0123456789.eE+-", c) == nullptr) {
            return false; // no hexadecimal, inf or nan
        }
    }
    char* end = nullptr;
    errno = 0;
    result = std::strtod(value.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(result);
}

bool parseBool(const std::string& value, uint8_t& result) {
    for (const char* yes : {"true", "yes", "on"}) {
        if (sameName(value, yes)) {
            result = 1;
            return true;
        }
    }
    for (const char* no : {"false", "no", "off"}) {
        if (sameName(value, no)) {
            result = 0;
            return true;
        }
    }
    return false;
}

// One item of page-ranges: "N-M", "N-" (to the end) or "N", pages from 1.
bool parsePageRun(const std::string& item, PageRun& run) {
    const size_t dash = item.find('-');
    int16_t first = 0;
    int16_t last = INT16_MAX;
    if (!parseCount(item.substr(0, dash), first) || first < 1) {
        return false;
    }
    if (dash == std::string::npos) {
        last = first;
    } else if (dash + 1 < item.size() && !parseCount(item.substr(dash + 1), last)) {
        return false;
    }
    if (last < first) {
        return false;
    }
    run.first = first;
    run.last = dash != std::string::npos && dash + 1 == item.size() ? PageRun::kOpenEnd : last;
    return true;
}

// page-ranges: items separated by commas in any order ("7,1-3", "5-"); the pages printed
// are all those any item names, in the order of the document, up to the last page there is.
bool parsePageRanges(const std::string& value, PrintOptions& o) {
    std::vector<PageRun> runs;
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        PageRun run;
        if (!parsePageRun(value.substr(start, comma - start), run)) {
            return false;
        }
        runs.push_back(run);
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    o.pageList.runs = std::move(runs);
    // The list alone chooses the pages, past the 999 of the default range too.
    o.firstPage = 1;
    o.lastPage = INT16_MAX;
    return true;
}

// A standard option Quillet cannot honour with this value: one note naming it, and the job
// prints as without it.
bool ignoreUnless(bool honoured, const char* name, const std::string& value) {
    if (!honoured) {
        reportNote("Option %s=%s is not supported and is ignored\n", name,
                   printableName(value.c_str()).c_str());
    }
    return true;
}

struct Target {
    PrintOptions& o;
    FilterSettings& extra;
};

// One known option: applies a value, or answers false; `expected` names the values that fit.
struct KnownOption {
    const char* name;
    const char* expected;
    bool (*apply)(const std::string& value, Target& t);
};

// page-left, page-right, page-top, page-bottom: a margin in points, kept in inches.
template <float PrintOptions::*margin> bool applyMargin(const std::string& value, Target& t) {
    double pt = 0;
    return parseLength(value, pt) && (t.o.*margin = static_cast<float>(pt / 72), true);
}

const KnownOption kKnownOptions[] = {
    {"page-ranges", "page ranges N-M, N- or N separated by commas",
     [](const std::string& v, Target& t) { return parsePageRanges(v, t.o); }},
    {"page-set", "odd, even or all",
     [](const std::string& v, Target& t) {
         const char parity = sameName(v, "odd") ? 'o' : sameName(v, "even") ? 'e' : '\0';
         if (parity == '\0' && !sameName(v, "all")) {
             return false;
         }
         t.o.pageList.parity = parity;
         return true;
     }},
    {"landscape", "true or false",
     [](const std::string& v, Target& t) { return parseBool(v, t.o.landscape); }},
    {"orientation-requested", "3 (portrait) or 4 (landscape)",
     [](const std::string& v, Target& t) {
         if (v != "3" && v != "4") {
             return false;
         }
         t.o.landscape = v == "4" ? 1 : 0;
         return true;
     }},
    {"number-up", "a number of pages per sheet",
     [](const std::string& v, Target& t) {
         int16_t n = 0;
         if (!parseCount(v, n) || n < 1) {
             return false;
         }
         // Two-up is Quillet's own; the document is finished, so no one else lays out more.
         t.o.twoUp = n == 2 ? 1 : 0;
         return ignoreUnless(n <= 2, "number-up", v);
     }},
    {"number-up-layout", "a layout such as lrtb",
     [](const std::string& v, Target&) {
         return ignoreUnless(sameName(v, "lrtb"), "number-up-layout", v);
     }},
    {"columns", "a number of columns",
     [](const std::string& v, Target&) {
         int16_t n = 0;
         return parseCount(v, n) && n >= 1 && ignoreUnless(n == 1, "columns", v);
     }},
    {"mirror", "true or false",
     [](const std::string& v, Target&) {
         uint8_t on = 0;
         return parseBool(v, on) && ignoreUnless(on == 0, "mirror", v);
     }},
    {"page-border", "none, single, single-thick, double or double-thick",
     [](const std::string& v, Target&) {
         return ignoreUnless(sameName(v, "none"), "page-border", v);
     }},
    {"outputorder", "normal or reverse",
     [](const std::string& v, Target&) {
         return ignoreUnless(sameName(v, "normal"), "outputorder", v);
     }},
    {"sides", "one-sided, two-sided-long-edge or two-sided-short-edge",
     [](const std::string& v, Target&) {
         return ignoreUnless(sameName(v, "one-sided"), "sides", v);
     }},
    // The paper is chosen once every option is read: the queue's PPD names the sizes.
    {"media", "a page size",
     [](const std::string& v, Target& t) { return !v.empty() && (t.extra.media = v, true); }},
    {"PageSize", "a page size",
     [](const std::string& v, Target& t) { return !v.empty() && (t.extra.media = v, true); }},
    {"prettyprint", "true or false",
     [](const std::string& v, Target& t) { return parseBool(v, t.o.headers); }},
    {"wrap", "true or false",
     [](const std::string& v, Target& t) { return parseBool(v, t.o.wordWrap); }},
    {"cpi", "characters per inch above 0",
     [](const std::string& v, Target& t) {
         // Courier advances 0.6 of its size: cpi characters per inch at 120 / cpi points.
         double cpi = 0;
         if (!parseLength(v, cpi) || cpi <= 0) {
             return false;
         }
         double size = std::round(120.0 / cpi);
         t.o.fontSize = static_cast<int16_t>(size < 1 ? 1 : size > INT16_MAX ? INT16_MAX : size);
         return true;
     }},
    {"lpi", "lines per inch above 0",
     [](const std::string& v, Target& t) {
         double lpi = 0;
         if (!parseLength(v, lpi) || lpi <= 0 || 72.0 / lpi > 3.0e38) {
             return false;
         }
         t.o.lineHeight = static_cast<float>(72.0 / lpi);
         return true;
     }},
    {"page-left", "a margin in points", applyMargin<&PrintOptions::leftMargin>},
    {"page-right", "a margin in points", applyMargin<&PrintOptions::rightMargin>},
    {"page-top", "a margin in points", applyMargin<&PrintOptions::topMargin>},
    {"page-bottom", "a margin in points", applyMargin<&PrintOptions::bottomMargin>},
    {"quillet-line-numbers", "true or false",
     [](const std::string& v, Target& t) { return parseBool(v, t.o.lineNumbers); }},
    {"quillet-gray-bar", "a number of lines",
     [](const std::string& v, Target& t) { return parseCount(v, t.o.grayBarLines); }},
    {"quillet-tab", "a tab width of at least 1",
     [](const std::string& v, Target& t) {
         int16_t n = 0;
         return parseCount(v, n) && n >= 1 && (t.o.tabSize = n, true);
     }},
    {"quillet-code-page", "437, 850, 852, 860, 863 or 865",
     [](const std::string& v, Target& t) {
         const int page = codePageNamed(v);
         return page != 0 && (t.extra.codePage = page, true);
     }},
    {"quillet-page-breaks", "n, i or f",
     [](const std::string& v, Target& t) {
         if (v.size() != 1 || std::strchr("nif", v[0]) == nullptr) {
             return false;
         }
         t.o.pageBreaks = v[0];
         return true;
     }},
    {"document-format", "a MIME type",
     [](const std::string& v, Target& t) { return t.extra.documentFormat.assign(v), true; }},
    {"quillet-font", "a font name of at most 127 bytes without % or control characters",
     [](const std::string& v, Target& t) {
         return isPostScriptFontName(v.c_str()) && (t.o.fontName.assign(v.c_str()), true);
     }},
};

// Standard error as CUPS reads it: every line is a message sorted by its prefix, and a line
// without one is only logged. The filter's failures are "ERROR: " lines; notes (text left out
// of the page) are no failure of the job and become "WARNING: " lines.
class SchedulerMessages : public MessageSink {
  public:
    void take(MessageKind kind, std::string_view lines) override {
        const char* prefix = kind == MessageKind::Error ? "ERROR: " : "WARNING: ";
        std::string text;
        while (!lines.empty()) {
            const size_t end = lines.find('\n');
            const size_t n = end == std::string_view::npos ? lines.size() : end + 1;
            text += prefix;
            text.append(lines.substr(0, n));
            lines.remove_prefix(n);
        }
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
};

} // namespace

EncodingSetting charsetEncoding(const char* documentFormat, int& codePage) {
    codePage = 0;
    // The charset parameter: after a ';', name and value without regard to case or blanks.
    const char* p = documentFormat;
    std::string charset;
    while ((p = std::strchr(p, ';')) != nullptr) {
        ++p;
        while (isBlank(*p)) {
            ++p;
        }
        if (::strncasecmp(p, "charset=", 8) == 0) {
            p += 8;
            while (*p != '\0' && *p != ';' && !isBlank(*p)) {
                if (*p != '"') {
                    charset.push_back(
                        static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
                }
                ++p;
            }
            break;
        }
    }
    if (charset == "utf-8" || charset == "utf8") {
        return EncodingSetting::Utf8;
    }
    // IBM437, cp437, 437 and the like (the IANA names and their aliases).
    for (const char* prefix : {"ibm", "cp", "ibm-", "cp-", ""}) {
        const size_t n = std::strlen(prefix);
        if (charset.compare(0, n, prefix) != 0) {
            continue;
        }
        if (const int page = codePageNamed(std::string_view(charset).substr(n))) {
            codePage = page;
            return EncodingSetting::CodePage;
        }
    }
    // iso-8859-1, windows-1250, koi8-r and the other 8-bit sets iconv knows: Unicode text.
    return charset.empty() ? EncodingSetting::Auto
                           : charsetNamed(charset.c_str()).value_or(EncodingSetting::Auto);
}

std::vector<CupsOption> parseCupsOptions(const char* text) {
    std::vector<CupsOption> result;
    const char* p = text;
    for (;;) {
        while (isBlank(*p)) {
            ++p;
        }
        if (*p == '\0') {
            return result;
        }
        CupsOption option;
        while (*p != '\0' && *p != '=' && !isBlank(*p)) {
            option.name.push_back(*p++);
        }
        if (*p != '=') {
            const bool negated = ::strncasecmp(option.name.c_str(), "no", 2) == 0;
            if (negated) {
                option.name.erase(0, 2);
            }
            option.value = negated ? "false" : "true";
            result.push_back(std::move(option));
            continue;
        }
        ++p;
        option.value = readValue(p);
        result.push_back(std::move(option));
    }
}

bool applyCupsOptions(const char* text, PrintOptions& options, FilterSettings& extra) {
    Target target{options, extra};
    for (const CupsOption& option : parseCupsOptions(text)) {
        for (const KnownOption& known : kKnownOptions) {
            if (!sameName(option.name, known.name)) {
                continue;
            }
            if (!known.apply(option.value, target)) {
                reportError("Bad value for option %s: \"%s\" (expected %s)\n", known.name,
                            printableName(option.value.c_str()).c_str(), known.expected);
                return false;
            }
            break;
        }
    }
    return true;
}

int runCupsFilter(int argc, char** argv) {
    installOutOfMemoryHandler(true);
    static SchedulerMessages messages;
    setMessageSink(&messages);
    if (argc < 6 || argc > 7) {
        reportError("Usage: texttoquillet job user title copies options [file]\n");
        return 1;
    }
    PrintOptions options;
    // Standard text options take lp's defaults where Quillet's differ only by its design:
    // lp wraps long lines unless told not to.
    options.wordWrap = 1;
    FilterSettings extra;
    if (!applyCupsOptions(argv[5], options, extra)) {
        return 1;
    }
    // The job's paper, else the queue's (the scheduler names its PPD), else the system's.
    options.paperSize = jobPaper(extra.media, readQueuePaper(std::getenv("PPD")));
    const char* contentType = std::getenv("CONTENT_TYPE");
    int charsetPage = 0;
    const EncodingSetting charset =
        charsetEncoding(!extra.documentFormat.empty() ? extra.documentFormat.c_str()
                        : contentType != nullptr      ? contentType
                                                      : "",
                        charsetPage);
    std::optional<EncodingSetting> encoding;
    if (charset != EncodingSetting::Auto) {
        encoding = charset;
    }
    // The charset says what the bytes are; the option only which glyphs to print them with.
    if (charsetPage != 0) {
        extra.codePage = charsetPage;
    }
    options.outputName.assign("-");
    discardConsole();
    // The document goes to the printer as it is (see cups/quillet.convs), so the copies are
    // made here: a named file is printed once per copy, each copy starting on a new sheet.
    // Standard input can be read only once and gives one copy.
    int copies = 1;
    if (argc == 7) {
        int16_t asked = 1;
        copies = parseCount(argv[4], asked) && asked > 1 ? asked : 1;
    }
    OwningPtrArray<DynString> files(1, 8);
    for (int i = 0; i < copies; ++i) {
        files.append(new DynString(argc == 7 ? argv[6] : "/dev/stdin"));
    }
    return printDocument(options, files, argv[3], extra.codePage, encoding);
}
