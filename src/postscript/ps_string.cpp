#include "postscript/ps_string.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes looked at together: plain text is copied a block at a time and only a block holding
// a delimiter is looked at byte by byte.
constexpr size_t kBlock = 16;
// Input handled per piece of output room: each byte needs at most two output bytes.
constexpr size_t kPiece = OutStream::kMaxRoom / 2;

typedef unsigned char Block __attribute__((vector_size(kBlock)));

inline bool isDelimiter(unsigned char c) {
    return c == '(' || c == ')' || c == '\\';
}

// Copies one byte, with a backslash before it when it is a delimiter (branch-free: the
// backslash is always stored and kept only for delimiters).
inline char* copyByte(char* to, unsigned char c) {
    *to = '\\';
    to += isDelimiter(c) ? 1 : 0;
    *to++ = static_cast<char>(c);
    return to;
}

inline bool hasDelimiter(const Block& b) {
    Block hits = (b == '(') | (b == ')') | (b == '\\');
    uint64_t half[2];
    std::memcpy(half, &hits, sizeof half);
    return (half[0] | half[1]) != 0;
}

char* escapePiece(char* to, const unsigned char* from, size_t n) {
    const unsigned char* end = from + n;
    while (static_cast<size_t>(end - from) >= kBlock) {
        Block b;
        std::memcpy(&b, from, kBlock);
        if (!hasDelimiter(b)) {
            std::memcpy(to, &b, kBlock);
            to += kBlock;
        } else {
            for (size_t i = 0; i < kBlock; ++i) {
                to = copyByte(to, from[i]);
            }
        }
        from += kBlock;
    }
    while (from < end) {
        to = copyByte(to, *from++);
    }
    return to;
}

} // namespace

void writeStringBody(OutStream& out, const char* text, size_t n) {
    const unsigned char* from = reinterpret_cast<const unsigned char*>(text);
    while (n > 0) {
        const size_t part = n < kPiece ? n : kPiece;
        char* to = out.room(2 * part);
        out.commit(escapePiece(to, from, part));
        from += part;
        n -= part;
    }
}
