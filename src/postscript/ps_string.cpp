#include "postscript/ps_string.h"

#include "support/blocks.h"
#include "support/byte_scan.h"
#include "support/text_input.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes looked at together: plain text is copied a block at a time; in a block holding
// delimiters only the delimiters' positions are visited.
constexpr size_t kBlock = 16;
// Input handled per piece of output room: each byte needs at most two output bytes, and the
// last block store may reach one block past the end of what is kept.
constexpr size_t kPiece = (OutStream::kMaxRoom - kBlock) / 2;
// The longest tail the writers add in the same step as the string.
constexpr size_t kMaxTail = 32;

typedef unsigned char Block __attribute__((vector_size(kBlock)));

// Bit i set when byte i of the block is a delimiter.
inline uint32_t delimiterMask(const Block& b) {
    // "(" and ")" differ only in the lowest bit (0x28, 0x29): one compare finds both.
    Block hits = ((b | 1) == ')') | (b == '\\');
#if defined(__SSE2__)
    return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<__v16qi>(hits)));
#else
    uint32_t mask = 0;
    for (size_t i = 0; i < kBlock; ++i) {
        mask |= static_cast<uint32_t>(hits[i] & 1) << i;
    }
    return mask;
#endif
}

// Stores bytes `begin` to `count` - 1 of `local` (a block followed by a block of spare room)
// with a backslash before each delimiter marked in mask (bits below begin clear); returns
// the end of what it stored. Each
// stretch up to the next delimiter is stored as a whole block (the surplus is overwritten by
// what follows), then the backslash. Stores reach up to one block past the returned end.
inline char* storeEscaped(char* to, const unsigned char* local, uint32_t mask, uint32_t begin,
                          uint32_t count) {
    uint32_t done = begin;
    while (mask != 0) {
        const uint32_t at = static_cast<uint32_t>(__builtin_ctz(mask));
        std::memcpy(to, local + done, kBlock);
        to += at - done;
        *to++ = '\\';
        done = at;
        mask &= mask - 1;
    }
    std::memcpy(to, local + done, kBlock);
    return to + (count - done);
}

// Inline in both writers: a call per line costs more than a short line's escaping.
__attribute__((always_inline)) inline char* escapePiece(char* to, const unsigned char* from,
                                                        size_t n) {
    const unsigned char* end = from + n;
    unsigned char local[2 * kBlock] = {};
    Block b;
    while (static_cast<size_t>(end - from) >= kBlock) {
        std::memcpy(&b, from, kBlock);
        const uint32_t mask = delimiterMask(b);
        if (mask == 0) {
            std::memcpy(to, &b, kBlock);
            to += kBlock;
        } else {
            std::memcpy(local, &b, kBlock);
            to = storeEscaped(to, local, mask, 0, kBlock);
        }
        from += kBlock;
    }
    const uint32_t rest = static_cast<uint32_t>(end - from);
    if (rest == 0) {
        return to;
    }
    if (n >= kBlock) {
        // The last part block: the whole block ending at the end of the text, of which
        // only the bytes not yet copied are stored.
        std::memcpy(local, end - kBlock, kBlock);
        std::memcpy(&b, local, kBlock);
        const uint32_t begin = kBlock - rest;
        return storeEscaped(to, local, delimiterMask(b) >> begin << begin, begin, kBlock);
    }
    // A text shorter than a block, from a zero-padded copy so nothing past it is read.
    std::memcpy(local, from, rest);
    std::memcpy(&b, local, kBlock);
    return storeEscaped(to, local, delimiterMask(b) & ((1u << rest) - 1), 0, rest);
}

} // namespace

void writeStringBody(OutStream& out, const char* text, size_t n) {
    const unsigned char* from = reinterpret_cast<const unsigned char*>(text);
    while (n > 0) {
        const size_t part = n < kPiece ? n : kPiece;
        char* to = out.room(2 * part + kBlock);
        out.commit(escapePiece(to, from, part));
        from += part;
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
    if (n > kPiece - kMaxTail || tailLen > kMaxTail) {
        out.put('(');
        writeStringBody(out, text, n);
        out.put(')');
        out.write(tail, tailLen);
        return;
    }
    // One room for everything: the parentheses, the escaped text with its block of surplus
    // (overwritten by what follows) and the tail.
    char* to = out.room(2 * n + kBlock + 2 + kMaxTail);
    *to++ = '(';
    to = escapePiece(to, reinterpret_cast<const unsigned char*>(text), n);
    *to++ = ')';
    moveBytes(to, tail, tailLen);
    out.commit(to + tailLen);
}

namespace {

// The short-line kernels look at the 128 bytes the slack makes readable.
static_assert(TextInput::kSlack == 128);

// writePaddedStringThen for a text of at most TextInput::kSlack bytes and a tail of at most
// kMaxTail, with the given block width.
template <class Blocks>
__attribute__((always_inline)) inline void writeShort(OutStream& out, const char* text, size_t n,
                                                      const char* tail, size_t tailLen) {
    constexpr size_t kShort = TextInput::kSlack;
    // The whole text (and the slack after it) as delimiter masks, then each stretch up to the
    // next delimiter stored as one block of kShort bytes whose surplus the next store
    // overwrites: the work is the same for every line of up to kShort bytes.
    PositionSet delimiters{Blocks::equal64(text, '(', ')', '\\'),
                           Blocks::equal64(text + 64, '(', ')', '\\')};
    delimiters.keepBelow(static_cast<uint32_t>(n));
    char* to = out.room(2 * n + kShort + 2 + kMaxTail);
    *to++ = '(';
    uint32_t done = 0;
    while (!delimiters.empty()) {
        const uint32_t at = delimiters.take();
        Blocks::copy128(to, text + done);
        to += at - done;
        *to++ = '\\';
        done = at;
    }
    Blocks::copy128(to, text + done);
    to += n - done;
    *to++ = ')';
    moveBytes(to, tail, tailLen);
    out.commit(to + tailLen);
}

// Out of line, so the choice between the widths stays a plain jump.
__attribute__((noinline)) void writeShortNarrow(OutStream& out, const char* text, size_t n,
                                                const char* tail, size_t tailLen) {
    writeShort<NarrowBlocks>(out, text, n, tail, tailLen);
}

#if defined(QUILLET_WIDE_BLOCKS)
__attribute__((target("avx2"))) void writeShortWide(OutStream& out, const char* text, size_t n,
                                                    const char* tail, size_t tailLen) {
    writeShort<WideBlocks>(out, text, n, tail, tailLen);
}
#endif

} // namespace

void writePaddedStringThen(OutStream& out, const char* text, size_t n, const char* tail,
                           size_t tailLen) {
    if (n > TextInput::kSlack || tailLen > kMaxTail) {
        writeStringThen(out, text, n, tail, tailLen);
        return;
    }
#if defined(QUILLET_WIDE_BLOCKS)
    if (wideBlocks()) {
        writeShortWide(out, text, n, tail, tailLen);
        return;
    }
#endif
    writeShortNarrow(out, text, n, tail, tailLen);
}
