/*
 * Gives the fuzz targets their file handling, input splitting, string decoding and failure
 * reporting. The scratch directory is the only state kept between calls: the first request for a
 * path creates it and later ones reuse it. Setup and write errors go through fail, which does not
 * return, so callers need no error path for them. An unreadable file gives an empty text and an
 * unclosed string literal gives false, leaving the decision to the caller.
 */
#include "fuzz_common.h"

#include "support/unpacker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace {

std::string makeScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quillet-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so the buffer must be writable and
    // afterwards holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        fail("cannot create a scratch directory", pattern);
    }
    return pattern;
}

// Removal happens when static objects are destroyed at a normal exit. An abort skips that, so a
// failed run leaves its directory behind. The error_code overload reports removal errors without
// throwing from the destructor.
struct ScratchDir {
    std::string path = makeScratchDir();
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& scratchDir() {
    static ScratchDir dir;
    return dir.path;
}

std::string scratchPath(const std::string& name) {
    return scratchDir() + "/" + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors of buffered writes before returning; a failed open shows here
    // too, as the stream is already in a failed state.
    if (!out.flush()) {
        fail("cannot write", path);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void silenceConsole() {
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        fail("cannot silence standard output");
    }
}

bool looksPacked(const std::string& raw) {
    return compressionOf(reinterpret_cast<const unsigned char*>(raw.data()),
                         std::min(raw.size(), kCompressionMagicBytes)) != Compression::None;
}

std::string textMode(const std::string& raw) {
    std::string text;
    for (char c : raw) {
        if (c == 26) {
            break;
        }
        // A carriage return goes wherever it stands, not just before a line feed: "a\rb" becomes
        // "ab".
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

void splitWords(const uint8_t* data, size_t size, size_t maxWords, std::vector<std::string>& words,
                std::string& rest) {
    const char* p = reinterpret_cast<const char*>(data);
    const char* end = p + size;
    words.clear();
    while (p < end && words.size() < maxWords) {
        const char* lf =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf != nullptr ? lf : end;
        // "a\nb\n\nc" gives the words a and b and the rest "c". If maxWords is reached first, the
        // empty line stays in the rest: with a limit of 1, "a\n\nc" leaves "\nc".
        if (stop == p) {
            ++p; // the empty line ends the words
            break;
        }
        words.emplace_back(p, stop);
        p = lf != nullptr ? lf + 1 : end;
    }
    rest.assign(p, end);
}

bool decodePsString(const std::string& text, size_t& pos, std::string& bytes) {
    bytes.clear();
    // The caller must make sure that pos is at the '('; it is not checked here. On failure pos is
    // unchanged, but bytes may hold a partial result.
    size_t i = pos + 1;
    int depth = 1;
    while (i < text.size()) {
        char c = text[i++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Only the outermost ')' ends the literal; inner parentheses fall through to the
            // append below, so "(a(b)c)" yields "a(b)c".
            if (--depth == 0) {
                pos = i;
                return true;
            }
        } else if (c == '\\') {
            if (i == text.size()) {
                return false;
            }
            char e = text[i++];
            switch (e) {
            case 'n':
                bytes += '\n';
                continue;
            case 'r':
                bytes += '\r';
                continue;
            case 't':
                bytes += '\t';
                continue;
            case 'b':
                bytes += '\b';
                continue;
            case 'f':
                bytes += '\f';
                continue;
            case '\\':
            case '(':
            case ')':
                bytes += e;
                continue;
            case '\n':
                continue;
            case '\r':
                if (i < text.size() && text[i] == '\n') {
                    ++i;
                }
                continue;
            default:
                break;
            }
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                // Takes at most three octal digits in all: \101 is 65, 'A', and in \1012 the 2 is
                // an ordinary character. The mask below wraps larger values, so \400 (256) becomes
                // 0.
                for (int k = 0; k < 2 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++k) {
                    value = value * 8 + (text[i++] - '0');
                }
                bytes += static_cast<char>(value & 0xFF);
            } else {
                bytes += e; // before any other byte the backslash is ignored
            }
            continue;
        } else if (c == '\r') {
            // An unescaped CR or CR LF inside a string reads as one line feed.
            if (i < text.size() && text[i] == '\n') {
                ++i;
            }
            c = '\n';
        }
        bytes += c;
    }
    return false;
}

std::string describe(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += "[" + text.substr(0, 100) + "]\n";
    }
    return out;
}

void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "FUZZ PROPERTY FAILED: %s\n%s\n", what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzz
