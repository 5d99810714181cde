// The Unicode decoder on arbitrary bytes cut into arbitrary reads.
//
// Input: byte 0 picks the encoding (UTF-8, UTF-16LE, UTF-16BE, code page, an 8-bit set),
// byte 1 the read size (1 to 256), the rest is the text. Properties: decoding in place never
// writes past what it was given, and the text decoded in reads of that size is the text
// decoded in one piece, with the same count of characters that cannot be printed. The
// detection reads valid UTF-8 that is not all ASCII as UTF-8.

#include "fuzz_common.h"

#include "support/byte_charset.h"
#include "support/text_decoder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string decodeInReads(TextEncoding encoding, const std::vector<uint16_t>& table,
                          const std::string& text, size_t step, uint64_t& unmappable) {
    TextDecoder decoder(encoding, table.data(), 127, byteCharset("koi8-r"));
    std::string out;
    size_t at = 0;
    do {
        const size_t n = std::min(step, text.size() - at);
        std::string buf(TextDecoder::kCarry, '\0');
        buf += text.substr(at, n);
        at += n;
        std::string decoded(TextDecoder::outRoom(n), '\0');
        const size_t got =
            decoder.decode(buf.data() + TextDecoder::kCarry, n, at == text.size(), decoded.data());
        if (got > decoded.size()) {
            fuzz::fail("the decoder wrote past its room");
        }
        out += decoded.substr(0, got);
    } while (at < text.size());
    unmappable = decoder.unmappable();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    static const TextEncoding kEncodings[] = {TextEncoding::Utf8, TextEncoding::Utf16Le,
                                              TextEncoding::Utf16Be, TextEncoding::CodePage,
                                              TextEncoding::ByteCharset};
    const TextEncoding encoding = kEncodings[data[0] % 5];
    const size_t step = size_t(data[1]) + 1;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<uint16_t> table(0x10000);
    for (size_t c = 0; c < table.size(); ++c) {
        table[c] = fontByte(static_cast<int>(c % 3), static_cast<unsigned char>(c * 7 % 256));
    }
    uint64_t whole = 0, pieces = 0;
    const std::string once = decodeInReads(encoding, table, text, text.size() + 1, whole);
    const std::string cut = decodeInReads(encoding, table, text, step, pieces);
    if (once != cut || whole != pieces) {
        fuzz::fail("decoding in reads differs from decoding at once",
                   "reads of " + std::to_string(step));
    }
    const bool ends = (data[1] & 1) != 0;
    if (isValidUtf8(text.data(), text.size(), ends) &&
        findNonAscii(text.data(), text.data() + text.size()) != text.data() + text.size() &&
        !looksLikeUtf8(text.data(), text.size(), ends)) {
        fuzz::fail("valid UTF-8 is not read as UTF-8");
    }
    return 0;
}
