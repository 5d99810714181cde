#include "support/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(ByteScan, FindsTheFirstOfTwoBytesAtEveryPositionAndLength) {
    // Lengths below, at and above the block size, the match before, inside and in the last
    // part block; the text sits inside a larger buffer whose other bytes would match.
    for (size_t len = 0; len <= 40; ++len) {
        std::string buffer(len + 32, '\n');
        char* text = buffer.data() + 16;
        std::fill(text, text + len, 'x');
        EXPECT_EQ(findEither(text, text + len, '\n', '\f'), nullptr) << len;
        for (size_t at = 0; at < len; ++at) {
            for (char hit : {'\n', '\f'}) {
                text[at] = hit;
                if (at + 1 < len) {
                    text[at + 1] = hit == '\n' ? '\f' : '\n'; // a later match is not taken
                }
                EXPECT_EQ(findEither(text, text + len, '\n', '\f'), text + at) << len << " " << at;
                EXPECT_EQ(findByte(text, text + len, hit), text + at) << len << " " << at;
                std::fill(text, text + len, 'x');
            }
        }
    }
}

} // namespace
