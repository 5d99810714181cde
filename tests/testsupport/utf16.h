#pragma once
// Test helper: text in UTF-16 of either byte order, for fixtures of the Unicode reader.

#include <string>

namespace testsupport {

// The code units of text as bytes, low byte first when little is set.
inline std::string utf16(const std::u16string& text, bool little) {
    std::string out;
    for (char16_t u : text) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return out;
}

} // namespace testsupport
