// The key decoder on arbitrary terminal input.
//
// Input: byte 0 sets the decoder up (bit 0: bytes 128..255 are code page characters, not
// UTF-8; bit 1: the code page 437 table is set, so typed UTF-8 characters are accepted);
// the rest is the input. A byte 0xFF and the next byte x are a unit of the terminal library
// when x < 0x10 (key number 256 + x; the even ones are mapped to keys), a flush when x is
// 0x10, else the two bytes themselves. Properties: the decoder never gives more inputs than
// it took units; after a flush nothing is pending, and the next byte typed ('x') comes out
// alone as itself, so no part of an earlier sequence survives a flush.

#include "fuzz_common.h"

#include "winlib/cp437.h"
#include "winlib/key_decoder.h"

#include <cstdint>
#include <string>

namespace {

struct Counts {
    size_t in = 0;  // units fed
    size_t out = 0; // inputs taken
};

void feedUnit(KeyDecoder& d, Counts& n, int unit) {
    d.feed(unit);
    ++n.in;
    if (n.out + d.ready() > n.in) {
        fuzz::fail("more inputs than units",
                   std::to_string(n.out + d.ready()) + " from " + std::to_string(n.in) + " units");
    }
}

void drain(KeyDecoder& d, Counts& n) {
    DecodedInput in;
    while (d.take(in)) {
        ++n.out;
    }
}

void flushAndCheck(KeyDecoder& d, Counts& n) {
    d.flush();
    if (d.pending()) {
        fuzz::fail("a flush left a sequence pending");
    }
    if (n.out + d.ready() > n.in) {
        fuzz::fail("the flush gave more inputs than units");
    }
    drain(d, n);
    feedUnit(d, n, 'x');
    DecodedInput in;
    if (!d.take(in) || in.isMouse || in.key != 'x' || d.ready() != 0 || d.pending()) {
        fuzz::fail("a byte after a flush did not come out alone as itself");
    }
    ++n.out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    KeyDecoder d;
    d.setUtf8((data[0] & 1) == 0);
    if ((data[0] & 2) != 0) {
        d.setCodePage(kCp437Glyphs);
    }
    for (int k = 0; k < 16; k += 2) {
        d.mapTerminalKey(256 + k, static_cast<uint16_t>(k == 0 ? 0 : 0x4700 + k));
    }
    Counts n;
    for (size_t pos = 1; pos < size; ++pos) {
        const uint8_t b = data[pos];
        if (b == 0xFF && pos + 1 < size) {
            const uint8_t x = data[++pos];
            if (x < 0x10) {
                feedUnit(d, n, 256 + x);
            } else if (x == 0x10) {
                flushAndCheck(d, n);
            } else {
                feedUnit(d, n, b);
                feedUnit(d, n, x);
            }
        } else {
            feedUnit(d, n, b);
        }
        if ((pos & 7) == 0) {
            drain(d, n); // take inputs as a reading loop would, now and then
        }
    }
    flushAndCheck(d, n);
    return 0;
}
