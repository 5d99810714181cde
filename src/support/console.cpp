/*
 * Picks the stream for console output from two file-wide variables and replaces characters that
 * could control a terminal. The setters only change those variables, and consoleStream reads them
 * afresh on each call, so a stream fetched before a switch stays the old one.
 */
#include "support/console.h"

#include "support/text_decoder.h"

#include <unistd.h>

namespace {
bool toStderr = false;
// Null until discardConsole opens it; from then on it outranks toStderr, so useStderrForConsole no
// longer changes the stream.
FILE* discarded = nullptr;
} // namespace

FILE* consoleStream() {
    if (discarded != nullptr) {
        return discarded;
    }
    return toStderr ? stderr : stdout;
}

bool consoleIsTerminal() {
    return ::isatty(::fileno(consoleStream())) != 0;
}

void useStderrForConsole(bool on) {
    toStderr = on;
}

namespace {

// True for a UTF-8 sequence of n bytes at p that is a C1 control or a bidirectional
// override or isolate.
bool controlSequence(const unsigned char* p, size_t n) {
    if (n == 2) {
        return p[0] == 0xC2 && p[1] <= 0x9F; // U+0080 to U+009F
    }
    return n == 3 && p[0] == 0xE2 &&
           ((p[1] == 0x80 && p[2] >= 0xAA && p[2] <= 0xAE) || // U+202A to U+202E
            (p[1] == 0x81 && p[2] >= 0xA6 && p[2] <= 0xA9));  // U+2066 to U+2069
}

} // namespace

std::string terminalSafe(std::string_view text, bool utf8, bool keepLines) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A length of 1 leads to the single-byte tests below: with utf8 false, E2 80 AE keeps E2
        // and AE and turns 80 into '?'.
        const size_t n =
            utf8 && byte >= 0x80 ? utf8CharLength(text.data() + i, text.size() - i) : 1;
        if (n > 1) {
            if (controlSequence(reinterpret_cast<const unsigned char*>(text.data() + i), n)) {
                // One mark replaces the whole sequence, so the result never outgrows the reserved
                // size.
                shown += '?';
            } else {
                shown.append(text.substr(i, n));
            }
        } else if (keepLines && (byte == '\n' || byte == '\t')) {
            shown += text[i];
        } else {
            shown += byte < 32 || (byte >= 127 && byte <= 0x9F) ? '?' : text[i];
        }
        i += n;
    }
    return shown;
}

std::string printableName(const char* name) {
    return terminalSafe(name, utf8Locale(), false);
}

void discardConsole() {
    if (discarded == nullptr) {
        discarded = std::fopen("/dev/null", "w");
    }
    // Matters only when the open failed, as consoleStream tests discarded first.
    toStderr = true;
}
