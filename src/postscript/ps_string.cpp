#include "postscript/ps_string.h"

#include "support/blocks.h"

#include <cstdint>
#include <cstring>

namespace {

// Input handled per piece of output room: each byte needs at most two output bytes, and the
// escaping may store a little past the end of what is kept.
constexpr size_t kPiece = (OutStream::kMaxRoom - kEscapeOverrun) / 2;

} // namespace

void writeStringBody(OutStream& out, const char* text, size_t n) {
    while (n > 0) {
        const size_t part = n < kPiece ? n : kPiece;
        out.commit(escapeDelimiters(out.room(2 * part + kEscapeOverrun), text, part));
        text += part;
        n -= part;
    }
}

void writeNameStringBody(OutStream& out, const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == 127) {
            const char escape[4] = {'\\', static_cast<char>('0' + (c >> 6)),
                                    static_cast<char>('0' + ((c >> 3) & 7)),
                                    static_cast<char>('0' + (c & 7))};
            out.write(escape, sizeof escape);
            continue;
        }
        if (c == '(' || c == ')' || c == '\\') {
            out.put('\\');
        }
        out.put(static_cast<char>(c));
    }
}

void writeStringThen(OutStream& out, const char* text, size_t n, const char* tail, size_t tailLen) {
    if (n > kPiece - kMaxStringTail || tailLen > kMaxStringTail) {
        out.put('(');
        writeStringBody(out, text, n);
        out.put(')');
        out.write(tail, tailLen);
        return;
    }
    // One room for everything: the parentheses, the escaped text with its block of surplus
    // (overwritten by what follows) and the tail.
    char* to = out.room(2 * n + kEscapeOverrun + 2 + kMaxStringTail);
    *to++ = '(';
    closeStringThen(out, escapeDelimiters(to, text, n), tail, tailLen);
}

void writeLongStringThen(OutStream& out, const char* prefix, size_t prefixLen, const char* text,
                         size_t n, const char* tail, size_t tailLen) {
    if (prefixLen == 0) {
        writeStringThen(out, text, n, tail, tailLen);
        return;
    }
    out.put('(');
    writeStringBody(out, prefix, prefixLen);
    writeStringBody(out, text, n);
    out.put(')');
    out.write(tail, tailLen);
}
