// The block kernels in 32-byte blocks (AVX2), for the processors that have it. Only the
// functions here are compiled for AVX2 (by their target attribute, not for the whole file),
// so no code that other files share can end up needing it.

#include "support/blocks_impl.h"

#if defined(QUILLET_X86_BLOCKS)

#include <immintrin.h>

namespace {

// The 16-byte primitives of SSE2, the rest in 32-byte blocks.
struct Avx2 : blocks_detail::Sse2Blocks {
    // The three wanted bytes arrive already spread over whole registers, so equal64 fills those
    // registers once for both of its halves. The load is unaligned, so p may point anywhere that
    // has 32 readable bytes.
    __attribute__((target("avx2"))) static inline uint32_t equal32(const char* p, __m256i va,
                                                                   __m256i vb, __m256i vc) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hits =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, va), _mm256_cmpeq_epi8(v, vb)),
                            _mm256_cmpeq_epi8(v, vc));
        // The mask comes back as an int and is negative when byte 31 matches. Made unsigned here,
        // it widens to 64 bits in equal64 without filling the upper half with ones.
        return static_cast<uint32_t>(_mm256_movemask_epi8(hits));
    }
    // Hides the inherited equal64, so KernelsOf<Avx2> picks this one at compile time, while
    // equal16 still comes from Sse2Blocks.
    __attribute__((target("avx2"))) static inline uint64_t equal64(const char* p, char a, char b,
                                                                   char c) {
        const __m256i va = _mm256_set1_epi8(a);
        const __m256i vb = _mm256_set1_epi8(b);
        const __m256i vc = _mm256_set1_epi8(c);
        // The second mask is widened before the shift: a match at byte 40 is bit 8 of that mask
        // and ends as bit 40.
        return uint64_t(equal32(p, va, vb, vc)) | uint64_t(equal32(p + 32, va, vb, vc)) << 32;
    }
    __attribute__((target("avx2"))) static inline uint32_t inRange32(const char* p, __m256i first,
                                                                     __m256i top) {
        // The subtraction wraps modulo 256, which turns bytes below first into large values. With
        // first 0x80 and last 0x9F, top is 0x1F: byte 0x85 becomes 5 and passes, byte 0x41 becomes
        // 0xC1 and fails.
        const __m256i v =
            _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), first);
        // AVX2 has no unsigned greater-than for bytes, so a byte counts as at most top when the
        // minimum of the two is the byte itself.
        return static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(v, top), v)));
    }
    // first must not be above last, or the difference wraps and top no longer describes the range.
    __attribute__((target("avx2"))) static inline uint64_t
    inRange64(const char* p, unsigned char first, unsigned char last) {
        const __m256i vf = _mm256_set1_epi8(static_cast<char>(first));
        const __m256i top = _mm256_set1_epi8(static_cast<char>(last - first));
        return uint64_t(inRange32(p, vf, top)) | uint64_t(inRange32(p + 32, vf, top)) << 32;
    }
    __attribute__((target("avx2"))) static inline uint32_t plainText32(const char* p) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        // These five control bytes must match those in plainText16 and isPlainText, because
        // copyPlainText moves from one test to the next as the text runs out.
        const __m256i kept = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(9)),
                            _mm256_cmpeq_epi8(x, _mm256_set1_epi8(10))),
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(x, _mm256_set1_epi8(12)),
                                            _mm256_cmpeq_epi8(x, _mm256_set1_epi8(13))),
                            _mm256_cmpeq_epi8(x, _mm256_set1_epi8(26))));
        // Signed compares: bytes from 0x80 are negative, so not above 0x1F.
        const __m256i printable = _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8(0x1F)),
                                                   _mm256_cmpgt_epi8(_mm256_set1_epi8(0x7F), x));
        return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(kept, printable)));
    }
    // Copies all 128 bytes however short the stretch is, so both sides need that much room past
    // the pointers they pass.
    __attribute__((target("avx2"))) static inline void copy128(char* to, const char* from) {
        for (int i = 0; i < 128; i += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
        }
    }
};

using Avx2Kernels = blocks_detail::KernelsOf<Avx2>;

namespace avx2 {

// Each kernel compiled for AVX2, with everything it calls inlined into it.
__attribute__((target("avx2"), flatten)) const char* findLineEnd(const char* p, const char* end) {
    return Avx2Kernels::findLineEnd(p, end);
}
__attribute__((target("avx2"), flatten)) const char* findTab(const char* p, const char* end) {
    return Avx2Kernels::findTab(p, end);
}
__attribute__((target("avx2"), flatten)) uint32_t expandShortTabs(char* out, const char* text,
                                                                  uint32_t n, uint32_t t) {
    // Gives 0, with nothing written to out, when the first n bytes hold no tab.
    return Avx2Kernels::expandShortTabs(out, text, n, t);
}
__attribute__((target("avx2"), flatten)) char* escapeDelimiters(char* to, const char* text,
                                                                size_t n) {
    return Avx2Kernels::escapeDelimiters(to, text, n);
}
__attribute__((target("avx2"), flatten)) char* escapeShortDelimiters(char* to, const char* text,
                                                                     uint32_t n) {
    // Loads 128 bytes of text whatever n is, and n may be at most 128.
    return Avx2Kernels::escapeShortDelimiters(to, text, n);
}
__attribute__((target("avx2"), flatten)) size_t copyPlainText(char* to, const char* from,
                                                              const char* end) {
    return Avx2Kernels::copyPlainText(to, from, end);
}

__attribute__((target("avx2"), flatten)) const char*
findByteRange(const char* p, const char* end, unsigned char first, unsigned char last) {
    // Gives end when nothing matches, whereas findLineEnd and findTab give null.
    return Avx2Kernels::findByteRange(p, end, first, last);
}

} // namespace avx2

} // namespace

// Filled by position, in the same order as KernelsOf::table(). findLineEnd and findTab have the
// same signature, so swapping them would still compile. Calling through an entry needs a processor
// with AVX2.
const blocks_detail::Kernels blocks_detail::avx2Kernels = {
    avx2::findLineEnd,           avx2::findTab,       avx2::expandShortTabs, avx2::escapeDelimiters,
    avx2::escapeShortDelimiters, avx2::copyPlainText, avx2::findByteRange};

#endif
