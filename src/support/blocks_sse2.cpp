// The block kernels in 16-byte blocks (SSE2, which every x86-64 processor has).

#include "support/blocks_impl.h"

#if defined(QUILLET_X86_BLOCKS)

#include <emmintrin.h>

namespace {

struct Sse2 {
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
    __attribute__((always_inline)) static inline void copy128(char* to, const char* from) {
        std::memcpy(to, from, 128);
    }
};

} // namespace

const blocks_detail::Kernels blocks_detail::sse2Kernels = KernelsOf<Sse2>::table();

#endif
