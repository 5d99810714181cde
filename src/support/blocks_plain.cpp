// The block kernels in plain code, a byte at a time: for processors without the
// instructions of the other widths, and for a build with QUILLET_PLAIN_BLOCKS.

#include "support/blocks_impl.h"

#if !defined(QUILLET_X86_BLOCKS)

namespace {

// Supplies the block primitives with ordinary loops, so the algorithms of KernelsOf run without
// vector instructions. Two counted loops build the match masks, the fixed-width forms pass them
// on, and the kernels turn the lowest set bit into a position. No state is kept between calls.
struct Plain {
    __attribute__((always_inline)) static inline uint64_t equal(const char* p, int count, char a,
                                                                char b, char c) {
        uint64_t m = 0;
        for (int i = 0; i < count; ++i) {
            // Widened before the shift, since i reaches 63 for equal64 and an int could not hold
            // that bit.
            m |= uint64_t(p[i] == a || p[i] == b || p[i] == c) << i;
        }
        return m;
    }
    __attribute__((always_inline)) static inline uint32_t equal16(const char* p, char a, char b,
                                                                  char c) {
        // With a count of 16 no bit above 15 is set, so the narrowing loses nothing.
        return static_cast<uint32_t>(equal(p, 16, a, b, c));
    }
    __attribute__((always_inline)) static inline uint64_t equal64(const char* p, char a, char b,
                                                                  char c) {
        return equal(p, 64, a, b, c);
    }
    __attribute__((always_inline)) static inline uint64_t
    inRange(const char* p, int count, unsigned char first, unsigned char last) {
        uint64_t m = 0;
        for (int i = 0; i < count; ++i) {
            // Where char is signed, byte 0xE9 would compare as -23 and miss a range such as 0x80
            // to 0xFF.
            const auto b = static_cast<unsigned char>(p[i]);
            m |= uint64_t(b >= first && b <= last) << i;
        }
        return m;
    }
    __attribute__((always_inline)) static inline uint32_t
    inRange16(const char* p, unsigned char first, unsigned char last) {
        return static_cast<uint32_t>(inRange(p, 16, first, last));
    }
    __attribute__((always_inline)) static inline uint64_t
    inRange64(const char* p, unsigned char first, unsigned char last) {
        return inRange(p, 64, first, last);
    }
    __attribute__((always_inline)) static inline uint32_t plainText16(const char* p) {
        uint32_t m = 0;
        for (int i = 0; i < 16; ++i) {
            // The same test as the byte loop that ends copyPlainText, so blocks and leftovers
            // agree.
            m |= uint32_t(blocks_detail::isPlainText(p[i])) << i;
        }
        return m;
    }
    __attribute__((always_inline)) static inline uint32_t plainText32(const char* p) {
        return plainText16(p) | plainText16(p + 16) << 16;
    }
    __attribute__((always_inline)) static inline void copy128(char* to, const char* from) {
        std::memcpy(to, from, 128);
    }
};

} // namespace

// The kernels go in unwrapped, as this width needs no target attribute.
const blocks_detail::Kernels blocks_detail::plainKernels = KernelsOf<Plain>::table();

#endif
