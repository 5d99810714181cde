#include "support/blocks.h"
#include "support/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ByteScan, FindsTheFirstOfTwoBytesAtEveryPositionAndLength) {
    // Lengths below, at and above the block sizes (16 and 64), the match before, inside and in the
    // last part block; the text sits inside a larger buffer whose other bytes would match.
    // Line ends in both block widths (the wide one where the processor has it).
    [[maybe_unused]] const bool wide = setWideBlocks(true);
    for (size_t len = 0; len <= 140; ++len) {
        std::string buffer(len + 32, '\n');
        char* text = buffer.data() + 16;
        std::fill(text, text + len, 'x');
        EXPECT_EQ(findEither(text, text + len, '\n', '\f'), nullptr) << len;
        EXPECT_EQ(findLineEnd<NarrowBlocks>(text, text + len), nullptr) << len;
#if defined(QUILLET_WIDE_BLOCKS)
        if (wide) {
            EXPECT_EQ(findLineEnd<WideBlocks>(text, text + len), nullptr) << len;
        }
#endif
        for (size_t at = 0; at < len; ++at) {
            for (char hit : {'\n', '\f'}) {
                text[at] = hit;
                if (at + 1 < len) {
                    text[at + 1] = hit == '\n' ? '\f' : '\n'; // a later match is not taken
                }
                EXPECT_EQ(findEither(text, text + len, '\n', '\f'), text + at) << len << " " << at;
                EXPECT_EQ(findLineEnd<NarrowBlocks>(text, text + len), text + at)
                    << len << " " << at;
#if defined(QUILLET_WIDE_BLOCKS)
                if (wide) {
                    EXPECT_EQ(findLineEnd<WideBlocks>(text, text + len), text + at)
                        << len << " " << at;
                }
#endif
                EXPECT_EQ(findByte(text, text + len, hit), text + at) << len << " " << at;
                std::fill(text, text + len, 'x');
            }
        }
    }
}

} // namespace

namespace {

TEST(ByteScan, MovesOverlappingTextsOfEverySizeInBothDirections) {
    for (size_t n = 0; n <= 140; ++n) {
        for (int shift : {-60, -17, -8, -3, -1, 1, 2, 7, 16, 40, 64}) {
            std::string buffer(300, '.');
            for (size_t i = 0; i < buffer.size(); ++i) {
                buffer[i] = static_cast<char>('A' + i % 50);
            }
            std::string want = buffer;
            const size_t from = 60;
            const size_t to = static_cast<size_t>(static_cast<long>(from) + shift);
            want.replace(to, n, buffer.substr(from, n));
            moveBytes(buffer.data() + to, buffer.data() + from, n);
            ASSERT_EQ(buffer, want) << n << " " << shift;
        }
    }
}

} // namespace
