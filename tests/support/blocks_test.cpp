// The block kernels that look for bytes and copy plain text, in every block width this build
// has; the other kernels are tested through their callers (DynString's tab expansion, the
// string writers).

#include "support/blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// findByteRange for the font switches of decoded text (bytes 1 to 7), null for none.
const char* findSwitchByte(const char* p, const char* end) {
    const char* at = findByteRange(p, end, 1, 7);
    return at == end ? nullptr : at;
}

TEST(Blocks, FindTheFirstLineEndTabOrByteOfARangeAtEveryPositionAndLength) {
    // Lengths below, at and above the block sizes (16, 32 and 64), the match before, inside
    // and in the last part block. The text is all of its heap block, so a read past either
    // end shows under the address sanitizer; the bytes before and after it would match. The
    // other bytes of the text are `miss` (for a range, the bytes just outside it).
    struct Kernel {
        const char* name;
        const char* (*find)(const char*, const char*);
        std::string hits;
        char miss;
    } const kernels[] = {{"line end", findLineEnd, "\n\f", 'x'},
                         {"tab", findTab, "\t", 'x'},
                         {"range below", findSwitchByte, std::string("\1\4\7"), '\0'},
                         {"range above", findSwitchByte, std::string("\7\1"), '\x08'}};
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        for (const Kernel& k : kernels) {
            for (size_t len = 0; len <= 140; ++len) {
                std::unique_ptr<char[]> buffer(new char[len + 2]);
                std::fill(buffer.get(), buffer.get() + len + 2, k.hits[0]);
                char* text = buffer.get() + 1;
                std::fill(text, text + len, k.miss);
                EXPECT_EQ(k.find(text, text + len), nullptr)
                    << k.name << " " << len << " wide " << width.wide();
                for (size_t at = 0; at < len; ++at) {
                    for (char hit : k.hits) {
                        text[at] = hit;
                        if (at + 1 < len) {
                            text[at + 1] = k.hits.back(); // a later match is not taken
                        }
                        EXPECT_EQ(k.find(text, text + len), text + at)
                            << k.name << " " << len << " " << at << " wide " << width.wide();
                        std::fill(text, text + len, k.miss);
                    }
                }
            }
        }
    }
}

TEST(Blocks, CopyPlainTextUpToTheFirstOtherByteInPlaceAndBehind) {
    // Runs below, at and past one and two blocks of 16, ended by each kind of byte that is not
    // kept (a control, DEL, a byte from 0x80) or by the end; copied onto themselves and to
    // places 1 and 17 bytes before (as decoding in place writes behind what it reads). The
    // input is the end of its heap block, so reading past it shows under the address
    // sanitizer, and what is not copied must stay as it was.
    for (bool wide : {false, true}) {
        const BlockWidthScope width(wide);
        for (size_t len = 0; len <= 40; ++len) {
            for (size_t at = 0; at <= len; ++at) {
                for (char stop : {'\x01', '\x7f', '\x80'}) {
                    for (size_t behind : {0, 1, 17}) {
                        std::string text;
                        for (size_t i = 0; i < len; ++i) {
                            text += "a \t\n\f\r\x1a~"[i % 8];
                        }
                        if (at < len) {
                            text[at] = stop;
                        }
                        std::unique_ptr<char[]> buffer(new char[behind + len]);
                        std::fill(buffer.get(), buffer.get() + behind, '.');
                        std::copy(text.begin(), text.end(), buffer.get() + behind);
                        char* from = buffer.get() + behind;
                        const size_t n = copyPlainText(buffer.get(), from, from + len);
                        ASSERT_EQ(n, at) << len << " " << at << " wide " << width.wide();
                        EXPECT_EQ(std::string(buffer.get(), n), text.substr(0, n))
                            << len << " " << at << " " << behind << " wide " << width.wide();
                        EXPECT_EQ(std::string(from + n, len - n), text.substr(n))
                            << len << " " << at << " " << behind << " wide " << width.wide();
                    }
                }
            }
        }
    }
}

TEST(Blocks, MoveOverlappingTextsOfEverySizeInBothDirections) {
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

TEST(Blocks, AWidthScopeRestoresTheWidthBefore) {
    const bool before = wideBlocks();
    {
        const BlockWidthScope narrow(false);
        EXPECT_FALSE(wideBlocks());
        {
            const BlockWidthScope wide(true);
            EXPECT_EQ(wideBlocks(), wide.wide());
        }
        EXPECT_FALSE(wideBlocks());
    }
    EXPECT_EQ(wideBlocks(), before);
}

} // namespace
