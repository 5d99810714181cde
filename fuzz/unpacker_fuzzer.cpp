// Compressed input on arbitrary bytes, read through TextInput as a run reads a file.
//
// Input: the first byte picks a format whose magic number goes in front of the rest (or none,
// or the rest packed whole by zlib as gzip data); the rest are the bytes. Properties: reading
// ends, whatever the bytes, with memory flat (fixed buffers); data packed whole reads back as
// the text of the bytes it packs; a format's magic in front of bytes that are no such data ends
// in "damaged FORMAT data" or in a clean end, never a crash.

#include "fuzz_common.h"

#include "support/text_input.h"
#include "support/unpacker.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <zlib.h>

namespace {

// The bytes packed as one gzip member (zlib's deflate with a gzip wrapper).
std::string gzipped(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        fuzz::fail("deflateInit2 failed");
    }
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        fuzz::fail("deflate did not finish");
    }
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Everything a TextInput reads from these bytes in memory, and why it ended early ("" when
// it did not).
std::string readAll(const std::string& bytes, std::string& failure) {
    TextInput in;
    in.openMemory(bytes.data(), bytes.size());
    std::string text;
    char chunk[700];
    for (;;) {
        const uint32_t n = in.readSpan(chunk, sizeof chunk);
        text.append(chunk, n);
        const int next = in.get(); // the line feed or form feed that stopped the span
        if (next == TextInput::kEnd) {
            break;
        }
        text.push_back(static_cast<char>(next));
    }
    failure = in.readFailure();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const std::string magics[] = {std::string("\x1F\x8B\x08", 3), "BZh91AY&SY",
                                         std::string("\xFD"
                                                     "7zXZ\0",
                                                     6),
                                         std::string("\x28\xB5\x2F\xFD", 4)};
    const unsigned pick = data[0] % 6;
    std::string failure;
    if (pick == 4) {
        // Packed whole: the text comes back as the plain bytes read.
        std::string plainFailure;
        const std::string plain = readAll(rest, plainFailure);
        if (fuzz::looksPacked(rest)) {
            return 0; // the bytes are themselves read as packed data
        }
        const std::string unpacked = readAll(gzipped(rest), failure);
        if (!failure.empty() || unpacked != plain) {
            fuzz::fail("gzip data did not read back as its text", failure);
        }
        return 0;
    }
    const std::string bytes = pick < 4 ? magics[pick] + rest : rest;
    readAll(bytes, failure);
    if (!failure.empty() && failure.rfind("damaged ", 0) != 0) {
        fuzz::fail("a read from memory failed otherwise than as damaged data", failure);
    }
    return 0;
}
