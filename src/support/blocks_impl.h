#pragma once
// The block kernels of support/blocks.h written once for every width: included only by the
// implementation file of each width, which supplies the width's primitives as a type W with
//   static uint32_t equal16(const char* p, char a, char b, char c);
//       bit i set when byte i of the 16 at p is a, b or c;
//   static uint64_t equal64(const char* p, char a, char b, char c);
//       the same for the 64 bytes at p;
//   static uint32_t inRange16(const char* p, unsigned char first, unsigned char last);
//   static uint64_t inRange64(const char* p, unsigned char first, unsigned char last);
//       bit i set when byte i of the 16 (64) at p is from first to last;
//   static uint32_t plainText16(const char* p);
//       bit i set when byte i of the 16 at p is one that text keeps as it is (see
//       copyPlainText);
//   static uint32_t plainText32(const char* p);
//       the same for the 32 bytes at p;
//   static void copy128(char* to, const char* from);
//       copies 128 bytes (the ranges do not overlap).
// Every kernel here is inlined into the width's own functions, compiled for the width's
// processor features. The 16-byte primitives of SSE2 are here too, for both x86-64 widths.

#include "support/blocks.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The processor intrinsics of x86-64 (SSE2 and AVX2) are built unless the plain code is asked
// for; elsewhere only the plain code is.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) &&                            \
    !defined(QUILLET_PLAIN_BLOCKS)
#define QUILLET_X86_BLOCKS 1
#endif

#if defined(QUILLET_X86_BLOCKS)
#include <emmintrin.h>
#endif

namespace blocks_detail {

// The tables of the widths this build has, each defined in its width's file.
#if defined(QUILLET_X86_BLOCKS)
extern const Kernels sse2Kernels;
extern const Kernels avx2Kernels;
#else
extern const Kernels plainKernels;
#endif

// A set of up to 128 positions of a text (bit i of lo, then of hi, for position i), taken
// lowest first: a line's delimiters or tabs are visited one by one, without a loop over the
// line's blocks.
struct PositionSet {
    uint64_t lo;
    uint64_t hi;

    bool empty() const { return (lo | hi) == 0; }
    // Keeps only the positions below n (at most 128).
    void keepBelow(uint32_t n) {
        // As arithmetic on all-ones and all-zeros words rather than as conditions, which a
        // compiler turns into a branch that line lengths make unpredictable.
        const uint64_t loAll = 0 - uint64_t(n >= 64);
        const uint64_t hiAll = 0 - uint64_t(n >= 128);
        const uint64_t hiAny = 0 - uint64_t(n > 64);
        lo &= ((uint64_t(1) << (n & 63)) - 1) | loAll;
        hi &= (((uint64_t(1) << ((n - 64) & 63)) - 1) | hiAll) & hiAny;
    }
    // Removes the lowest position and returns it; the set must not be empty.
    uint32_t take() {
        if (lo != 0) {
            const uint32_t at = static_cast<uint32_t>(std::countr_zero(lo));
            lo &= lo - 1;
            return at;
        }
        const uint32_t at = 64 + static_cast<uint32_t>(std::countr_zero(hi));
        hi &= hi - 1;
        return at;
    }
};

static_assert(kShortText == 128, "the short-text kernels look at two blocks of 64");

// A byte that text keeps as it is, one at a time (see copyPlainText).
inline bool isPlainText(char c) {
    return (c >= 32 && c < 127) || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 26;
}

#if defined(QUILLET_X86_BLOCKS)
// The primitives in 16-byte blocks (SSE2).
struct Sse2Blocks {
    __attribute__((always_inline)) static inline uint32_t equal16(const char* p, char a, char b,
                                                                  char c) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b))),
            _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
        return static_cast<uint32_t>(_mm_movemask_epi8(hits));
    }
    __attribute__((always_inline)) static inline uint64_t equal64(const char* p, char a, char b,
                                                                  char c) {
        return uint64_t(equal16(p, a, b, c)) | uint64_t(equal16(p + 16, a, b, c)) << 16 |
               uint64_t(equal16(p + 32, a, b, c)) << 32 | uint64_t(equal16(p + 48, a, b, c)) << 48;
    }
    __attribute__((always_inline)) static inline uint32_t
    inRange16(const char* p, unsigned char first, unsigned char last) {
        // Byte minus first, unsigned, at most last minus first: the minimum leaves it as it is.
        const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                       _mm_set1_epi8(static_cast<char>(first)));
        const __m128i top = _mm_set1_epi8(static_cast<char>(last - first));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v)));
    }
    __attribute__((always_inline)) static inline uint64_t
    inRange64(const char* p, unsigned char first, unsigned char last) {
        return uint64_t(inRange16(p, first, last)) |
               uint64_t(inRange16(p + 16, first, last)) << 16 |
               uint64_t(inRange16(p + 32, first, last)) << 32 |
               uint64_t(inRange16(p + 48, first, last)) << 48;
    }
    __attribute__((always_inline)) static inline uint32_t plainText16(const char* p) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i kept = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(9)), _mm_cmpeq_epi8(x, _mm_set1_epi8(10))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(12)),
                                      _mm_cmpeq_epi8(x, _mm_set1_epi8(13))),
                         _mm_cmpeq_epi8(x, _mm_set1_epi8(26))));
        // Signed compares: bytes from 0x80 are negative, so not above 0x1F.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x1F)),
                                                _mm_cmplt_epi8(x, _mm_set1_epi8(0x7F)));
        return static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(kept, printable)));
    }
    __attribute__((always_inline)) static inline uint32_t plainText32(const char* p) {
        return plainText16(p) | plainText16(p + 16) << 16;
    }
    __attribute__((always_inline)) static inline void copy128(char* to, const char* from) {
        std::memcpy(to, from, 128);
    }
};
#endif

template <class W> struct KernelsOf {
    // The first byte in [p, end) equal to a or b: 64 bytes at a time while the range has
    // them (a line usually ends within its first 64 bytes), then 16.
    __attribute__((always_inline)) static inline const char* find(const char* p, const char* end,
                                                                  char a, char b) {
        const char* start = p;
        for (; end - p >= 64; p += 64) {
            if (const uint64_t m = W::equal64(p, a, b, b)) {
                return p + std::countr_zero(m);
            }
        }
        for (; end - p >= 16; p += 16) {
            if (const uint32_t m = W::equal16(p, a, b, b)) {
                return p + std::countr_zero(m);
            }
        }
        if (p == end) {
            return nullptr;
        }
        if (end - start >= 16) {
            // The last part block: the whole block ending at `end`; its bytes before p are
            // already known not to match.
            const char* last = end - 16;
            const uint32_t m = W::equal16(last, a, b, b);
            return m != 0 ? last + std::countr_zero(m) : nullptr;
        }
        for (; p < end; ++p) {
            if (*p == a || *p == b) {
                return p;
            }
        }
        return nullptr;
    }

    // find for the bytes from first to last; end when there is none.
    __attribute__((always_inline)) static inline const char*
    findByteRange(const char* p, const char* end, unsigned char first, unsigned char last) {
        const char* start = p;
        for (; end - p >= 64; p += 64) {
            if (const uint64_t m = W::inRange64(p, first, last)) {
                return p + std::countr_zero(m);
            }
        }
        for (; end - p >= 16; p += 16) {
            if (const uint32_t m = W::inRange16(p, first, last)) {
                return p + std::countr_zero(m);
            }
        }
        if (p == end) {
            return end;
        }
        if (end - start >= 16) {
            const char* tail = end - 16;
            const uint32_t m = W::inRange16(tail, first, last) >> (p - tail) << (p - tail);
            return m != 0 ? tail + std::countr_zero(m) : end;
        }
        for (; p < end; ++p) {
            if (static_cast<unsigned char>(static_cast<unsigned char>(*p) - first) <=
                static_cast<unsigned char>(last - first)) {
                return p;
            }
        }
        return end;
    }

    __attribute__((always_inline)) static inline const char* findLineEnd(const char* p,
                                                                         const char* end) {
        return find(p, end, '\n', '\f');
    }

    __attribute__((always_inline)) static inline const char* findTab(const char* p,
                                                                     const char* end) {
        return find(p, end, '\t', '\t');
    }

    __attribute__((always_inline)) static inline uint32_t
    expandShortTabs(char* out, const char* text, uint32_t n, uint32_t t) {
        // Tabs of the text as bits (the bytes after it are readable).
        PositionSet tabs{W::equal64(text, '\t', '\t', '\t'),
                         W::equal64(text + 64, '\t', '\t', '\t')};
        tabs.keepBelow(n);
        if (tabs.empty()) {
            return 0;
        }
        // Front to back, tab by tab: each stretch and each run of blanks is stored as a whole
        // block whose surplus the next store overwrites.
        static const char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        char* to = out;
        uint32_t prev = 0;
        while (!tabs.empty()) {
            const uint32_t at = tabs.take();
            W::copy128(to, text + prev);
            to += at - prev;
            const uint32_t blanks = blanksToTabStop(static_cast<uint64_t>(to - out), t);
            std::memcpy(to, kBlanks, sizeof kBlanks);
            to += blanks;
            prev = at + 1;
        }
        W::copy128(to, text + prev);
        return static_cast<uint32_t>(to - out) + (n - prev);
    }

    // Stores bytes `begin` to `count` - 1 of `local` (a block followed by a block of spare
    // room) with a backslash before each delimiter marked in mask (bits below begin clear);
    // returns the end of what it stored. Each stretch up to the next delimiter is stored as a
    // whole block (the surplus is overwritten by what follows), then the backslash. Stores
    // reach up to one block past the returned end.
    __attribute__((always_inline)) static inline char*
    storeEscaped(char* to, const char* local, uint32_t mask, uint32_t begin, uint32_t count) {
        uint32_t done = begin;
        while (mask != 0) {
            const uint32_t at = static_cast<uint32_t>(std::countr_zero(mask));
            std::memcpy(to, local + done, 16);
            to += at - done;
            *to++ = '\\';
            done = at;
            mask &= mask - 1;
        }
        std::memcpy(to, local + done, 16);
        return to + (count - done);
    }

    __attribute__((always_inline)) static inline uint32_t delimiters16(const char* p) {
        return W::equal16(p, '(', ')', '\\');
    }

    // Plain text is copied a block at a time; in a block holding delimiters only the
    // delimiters' positions are visited.
    __attribute__((always_inline)) static inline char* escapeDelimiters(char* to, const char* from,
                                                                        size_t n) {
        static_assert(kEscapeOverrun == 16, "the stores are of 16-byte blocks");
        const char* end = from + n;
        char local[32] = {};
        while (end - from >= 16) {
            const uint32_t mask = delimiters16(from);
            if (mask == 0) {
                std::memcpy(to, from, 16);
                to += 16;
            } else {
                std::memcpy(local, from, 16);
                to = storeEscaped(to, local, mask, 0, 16);
            }
            from += 16;
        }
        const uint32_t rest = static_cast<uint32_t>(end - from);
        if (rest == 0) {
            return to;
        }
        if (n >= 16) {
            // The last part block: the whole block ending at the end of the text, of which
            // only the bytes not yet copied are stored.
            std::memcpy(local, end - 16, 16);
            const uint32_t begin = 16 - rest;
            return storeEscaped(to, local, delimiters16(local) >> begin << begin, begin, 16);
        }
        // A text shorter than a block, from a zero-padded copy so nothing past it is read.
        std::memcpy(local, from, rest);
        return storeEscaped(to, local, delimiters16(local) & ((1u << rest) - 1), 0, rest);
    }

    __attribute__((always_inline)) static inline char*
    escapeShortDelimiters(char* to, const char* text, uint32_t n) {
        // The whole text (and the bytes after it) as delimiter masks, then each stretch up to
        // the next delimiter stored as one block of 128 bytes whose surplus the next store
        // overwrites: the work is the same for every text of up to 128 bytes.
        PositionSet delimiters{W::equal64(text, '(', ')', '\\'),
                               W::equal64(text + 64, '(', ')', '\\')};
        delimiters.keepBelow(n);
        uint32_t done = 0;
        while (!delimiters.empty()) {
            const uint32_t at = delimiters.take();
            W::copy128(to, text + done);
            to += at - done;
            *to++ = '\\';
            done = at;
        }
        W::copy128(to, text + done);
        return to + (n - done);
    }

    __attribute__((always_inline)) static inline size_t copyPlainText(char* to, const char* from,
                                                                      const char* end) {
        const char* start = from;
        // Two blocks at a time while the text has them, then one.
        while (end - from >= 32) {
            char block[32];
            std::memcpy(block, from, 32);
            const uint32_t other = ~W::plainText32(block);
            if (other == 0) {
                std::memcpy(to, block, 32);
                from += 32;
                to += 32;
                continue;
            }
            // As for a single block below.
            const uint32_t n = static_cast<uint32_t>(std::countr_zero(other));
            if (from - to >= 32) {
                std::memcpy(to, block, 32);
            } else {
                std::memmove(to, from, n);
            }
            return static_cast<size_t>(from - start) + n;
        }
        while (end - from >= 16) {
            char block[16];
            std::memcpy(block, from, 16);
            const uint32_t other = ~W::plainText16(block) & 0xFFFFu;
            if (other == 0) {
                std::memcpy(to, block, 16);
                from += 16;
                to += 16;
                continue;
            }
            // The block's tail must not land on bytes still to be read: stored whole only
            // once writing is a block behind.
            const uint32_t n = static_cast<uint32_t>(std::countr_zero(other));
            if (from - to >= 16) {
                std::memcpy(to, block, 16);
            } else {
                std::memmove(to, from, n);
            }
            return static_cast<size_t>(from - start) + n;
        }
        for (; from < end && isPlainText(*from); ++from, ++to) {
            *to = *from;
        }
        return static_cast<size_t>(from - start);
    }

    // The table of the kernels as they are, for a width that needs no processor features of
    // its own; a width that does wraps each in a function compiled for them.
    static constexpr Kernels table() {
        return {findLineEnd,           findTab,       expandShortTabs, escapeDelimiters,
                escapeShortDelimiters, copyPlainText, findByteRange};
    }
};

} // namespace blocks_detail
