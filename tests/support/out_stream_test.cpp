#include "support/out_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

// A sink that accepts a fixed number of bytes and then fails as a full disk does.
class LimitedStream : public OutStream {
  public:
    explicit LimitedStream(size_t limit) : left_(limit) {}
    ~LimitedStream() override { close(); }
    std::string got;

  protected:
    int sinkWrite(const char* data, size_t n) override {
        if (n > left_) {
            got.append(data, left_);
            left_ = 0;
            return ENOSPC;
        }
        got.append(data, n);
        left_ -= n;
        return 0;
    }

  private:
    size_t left_;
};

TEST(OutStream, KeepsOrderAcrossLargeAndSmallWrites) {
    StringOutStream s;
    std::string big(300000, 'b');
    s.puts("head ");
    s.putInt(-42);
    s.write(big.data(), big.size());
    s.put('!');
    EXPECT_EQ(s.str(), "head -42" + big + "!");
    EXPECT_TRUE(s.close());
}

TEST(OutStream, WritesIntegersOfEveryRangeInPlainDecimal) {
    StringOutStream s;
    for (long long v : {0LL, 7LL, 10LL, -1LL, 32767LL, LLONG_MAX, LLONG_MIN}) {
        s.putInt(v);
        s.put(' ');
    }
    EXPECT_EQ(s.str(), "0 7 10 -1 32767 9223372036854775807 -9223372036854775808 ");
}

TEST(OutStream, TheFirstFailureSticks) {
    LimitedStream s(10);
    std::string data(200000, 'x');
    s.write(data.data(), data.size());
    s.puts("more");
    EXPECT_FALSE(s.close());
    EXPECT_EQ(s.error(), ENOSPC);
    EXPECT_EQ(s.got.size(), 10u);
}

// Several MB, so that full blocks go to the sink while the next one fills: pieces through
// every way in (room, put, write, and one write larger than the buffer right after a block
// was handed over) arrive whole and in order.
std::string manyBlocks(OutStream& s) {
    std::string want;
    for (int i = 0; i < 40000; ++i) {
        const std::string line =
            "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 97), '.');
        char* p = s.room(line.size());
        std::memcpy(p, line.data(), line.size());
        s.commit(p + line.size());
        s.put('\n');
        s.puts("x");
        want += line + "\nx";
        if (i == 30000) {
            const std::string huge(OutStream::kMaxRoom + 3, 'h');
            s.write(huge.data(), huge.size());
            want += huge;
        }
    }
    return want;
}

TEST(OutStream, BlocksWrittenWhileTheNextFillsKeepTheirOrder) {
    StringOutStream s;
    const std::string want = manyBlocks(s);
    ASSERT_GT(want.size(), 3 * OutStream::kMaxRoom);
    EXPECT_TRUE(s.str() == want);
    EXPECT_TRUE(s.close());
}

TEST(OutStream, AFailureInABlockWrittenAlongsideIsKept) {
    const size_t limit = OutStream::kMaxRoom + OutStream::kMaxRoom / 2;
    LimitedStream s(limit);
    const std::string want = manyBlocks(s);
    EXPECT_FALSE(s.close());
    EXPECT_EQ(s.error(), ENOSPC);
    EXPECT_TRUE(s.got == want.substr(0, limit)); // nothing after the failure reached the sink
}

} // namespace
