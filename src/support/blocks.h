#pragma once
// Looking at a line's worth of bytes in two block widths: 16-byte blocks (SSE2, which every
// x86-64 processor has; plain code elsewhere) and, where the processor has AVX2, 32-byte
// blocks, which take half the instructions. The width is chosen once per run; the hot
// functions of the printing path are compiled once for each width and call the one chosen.

#include "support/byte_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLET_WIDE_BLOCKS 1
#include <immintrin.h>
#endif

// Bit i set when byte i of the 64 at p equals a or b; all 64 bytes must be readable.
struct NarrowBlocks {
    static uint64_t equal64(const char* p, char a, char b) { return hits64(p, a, b); }
    // The same for three values.
    static uint64_t equal64(const char* p, char a, char b, char c) {
        return hits64(p, a, b) | hits64(p, c, c);
    }
    // Copies 128 bytes; the ranges must not overlap.
    static void copy128(char* to, const char* from) { std::memcpy(to, from, 128); }
};

#if defined(QUILLET_WIDE_BLOCKS)
// The same with 32-byte blocks; to be called only from functions compiled for AVX2.
struct WideBlocks {
    __attribute__((target("avx2"))) static inline uint64_t equal64(const char* p, char a, char b) {
        return equal64(p, a, b, b);
    }
    __attribute__((target("avx2"))) static inline uint64_t equal64(const char* p, char a, char b,
                                                                   char c) {
        const __m256i va = _mm256_set1_epi8(a);
        const __m256i vb = _mm256_set1_epi8(b);
        const __m256i vc = _mm256_set1_epi8(c);
        uint64_t bits = 0;
        for (int half = 0; half < 2; ++half) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * half));
            const __m256i hit =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, va), _mm256_cmpeq_epi8(v, vb)),
                                _mm256_cmpeq_epi8(v, vc));
            bits |= uint64_t(uint32_t(_mm256_movemask_epi8(hit))) << (32 * half);
        }
        return bits;
    }
    __attribute__((target("avx2"))) static inline void copy128(char* to, const char* from) {
        for (int i = 0; i < 128; i += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
        }
    }
};
#endif

// The first line feed or form feed in [p, end), or null when there is none: 64 bytes at a
// time while the range has them (a line usually ends within its first 64 bytes).
template <class Blocks> inline const char* findLineEnd(const char* p, const char* end) {
    for (; end - p >= 64; p += 64) {
        if (uint64_t m = Blocks::equal64(p, '\n', '\f')) {
            return p + __builtin_ctzll(m);
        }
    }
    return findEither(p, end, '\n', '\f');
}

namespace blocks_detail {
extern bool useWide;
}

// True when the wide blocks are in use (the processor has AVX2 and no test turned them off).
inline bool wideBlocks() {
    return blocks_detail::useWide;
}

// For tests: uses the wide blocks when `wide` is true and the processor has them, else the
// narrow ones; returns whether the wide ones are now in use.
bool setWideBlocks(bool wide);
