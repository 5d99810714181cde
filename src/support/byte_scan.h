#pragma once
// Finding the next occurrence of one or two byte values in a short text, and moving a short
// text, inline. The printing path looks for line feeds, form feeds and tabs and moves the
// text of every line; for texts of a line's length a library call costs more than the work
// itself. Reads and writes stay inside the ranges given.

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
// Bit i set when byte i of the 16 at p equals a or b.
inline unsigned blockHits(const char* p, __m128i va, __m128i vb) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb))));
}
#endif

// Bit i set when byte i of the 64 at p equals a or b; all 64 bytes must be readable. Looking
// at a line's worth of bytes at once leaves one well-predicted branch for most lines instead
// of a loop whose length changes from line to line.
inline uint64_t hits64(const char* p, char a, char b) {
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    return uint64_t(blockHits(p, va, vb)) | uint64_t(blockHits(p + 16, va, vb)) << 16 |
           uint64_t(blockHits(p + 32, va, vb)) << 32 | uint64_t(blockHits(p + 48, va, vb)) << 48;
#else
    uint64_t m = 0;
    for (int i = 0; i < 64; ++i) {
        m |= uint64_t(p[i] == a || p[i] == b) << i;
    }
    return m;
#endif
}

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
            const uint32_t at = static_cast<uint32_t>(__builtin_ctzll(lo));
            lo &= lo - 1;
            return at;
        }
        const uint32_t at = 64 + static_cast<uint32_t>(__builtin_ctzll(hi));
        hi &= hi - 1;
        return at;
    }
};

// The first byte in [p, end) equal to a or b, or null when there is none.
inline const char* findEither(const char* p, const char* end, char a, char b) {
#if defined(__SSE2__)
    constexpr ptrdiff_t kBlock = 16;
    if (end - p >= kBlock) {
        const __m128i va = _mm_set1_epi8(a);
        const __m128i vb = _mm_set1_epi8(b);
        for (; end - p >= kBlock; p += kBlock) {
            if (unsigned m = blockHits(p, va, vb)) {
                return p + __builtin_ctz(m);
            }
        }
        if (p == end) {
            return nullptr;
        }
        // The last part block: the whole block ending at `end`; its bytes before p are
        // already known not to match.
        const char* last = end - kBlock;
        unsigned m = blockHits(last, va, vb);
        return m != 0 ? last + __builtin_ctz(m) : nullptr;
    }
#endif
    for (; p < end; ++p) {
        if (*p == a || *p == b) {
            return p;
        }
    }
    return nullptr;
}

// The first byte in [p, end) equal to c, or null when there is none.
inline const char* findByte(const char* p, const char* end, char c) {
    return findEither(p, end, c, c);
}

// Copies n bytes from `from` to `to`; the ranges may overlap (like memmove). Texts of up to
// 128 bytes (every line of ordinary text) are loaded whole before anything is stored; longer
// ones go to memmove.
__attribute__((always_inline)) inline void moveBytes(char* to, const char* from, size_t n) {
    if (n > 128) {
        std::memmove(to, from, n);
        return;
    }
    // Each size class loads a head and a tail piece that together cover the text (they may
    // overlap each other), then stores both.
    auto move2 = [&](auto piece) {
        using Piece = decltype(piece);
        Piece head;
        Piece tail;
        std::memcpy(&head, from, sizeof head);
        std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
        std::memcpy(to, &head, sizeof head);
        std::memcpy(to + n - sizeof tail, &tail, sizeof tail);
    };
    struct Block16 {
        unsigned char b[16];
    };
    struct Block32 {
        unsigned char b[32];
    };
    struct Block64 {
        unsigned char b[64];
    };
    if (n >= 64) {
        move2(Block64{});
    } else if (n >= 32) {
        move2(Block32{});
    } else if (n >= 16) {
        move2(Block16{});
    } else if (n >= 8) {
        move2(uint64_t{});
    } else if (n >= 4) {
        move2(uint32_t{});
    } else if (n >= 2) {
        move2(uint16_t{});
    } else if (n == 1) {
        *to = *from;
    }
}
