/*
 * Checks that OutStream keeps bytes in order across writes of different sizes, prints integers
 * exactly and remembers its first error until close(). The output is collected in strings, and a
 * sink with a byte limit plays the full disk.
 */
#include "support/out_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

namespace {

// A sink that accepts a fixed number of bytes and then fails as a full disk does.
class LimitedStream : public OutStream {
  public:
    explicit LimitedStream(size_t limit) : left_(limit) {}
    // The close must happen here: once the base destructor runs, virtual calls no longer reach
    // this class's sinkWrite.
    ~LimitedStream() override { close(); }
    std::string got;

  protected:
    int sinkWrite(const char* data, size_t n) override {
        // Takes what still fits before failing, as a partial write does: with 10 left, a longer
        // block adds 10 bytes and leaves 0.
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
    // LLONG_MIN has no positive counterpart, so negating it in its own type would overflow.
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

} // namespace
