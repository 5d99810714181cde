// The wildcard matcher against a reference: a plain recursive matcher of the DOS rules.
//
// Input: the pattern, a zero byte, the name (both cut at any further zero byte). Rules of
// the reference: name and extension split at the last '.' (none: the extension is empty);
// within a half, '*' matches the rest of the half, '?' one character or the end of the half,
// any other byte itself without regard to ASCII letter case; a pattern without '.' matches
// only names without '.'. In the UTF-8 mode a character is a lead byte and its continuation
// bytes that decode to a value of its length's range, neither a surrogate nor above
// U+10FFFF; any other byte is one of its own.

#include "fuzz_common.h"

#include "driver/file_list.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The bytes of the character at s (s < sEnd).
size_t characterLength(const char* s, const char* sEnd, bool utf8) {
    if (!utf8) {
        return 1;
    }
    const unsigned char lead = static_cast<unsigned char>(*s);
    const size_t n = lead >= 0xF0 && lead < 0xF8   ? 4
                     : lead >= 0xE0 && lead < 0xF0 ? 3
                     : lead >= 0xC0 && lead < 0xE0 ? 2
                                                   : 1;
    if (n == 1 || static_cast<size_t>(sEnd - s) < n) {
        return 1;
    }
    uint32_t value = lead & (0x7Fu >> n);
    for (size_t i = 1; i < n; ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) {
            return 1;
        }
        value = value << 6 | (b & 0x3Fu);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = value >= least[n] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    return valid ? n : 1;
}

bool matchHalf(const char* p, const char* pEnd, const char* s, const char* sEnd, bool utf8) {
    if (p == pEnd) {
        return s == sEnd;
    }
    if (*p == '*') {
        return true;
    }
    if (*p == '?') {
        return matchHalf(p + 1, pEnd, s == sEnd ? s : s + characterLength(s, sEnd, utf8), sEnd,
                         utf8);
    }
    return s != sEnd && fold(*p) == fold(*s) && matchHalf(p + 1, pEnd, s + 1, sEnd, utf8);
}

bool reference(const std::string& pattern, const std::string& name, bool utf8) {
    const size_t pDot = pattern.rfind('.');
    const size_t nDot = name.rfind('.');
    if (pDot == std::string::npos && nDot != std::string::npos) {
        return false;
    }
    const std::string pBase = pattern.substr(0, pDot);
    const std::string pExt = pDot == std::string::npos ? "" : pattern.substr(pDot + 1);
    const std::string nBase = name.substr(0, nDot);
    const std::string nExt = nDot == std::string::npos ? "" : name.substr(nDot + 1);
    return matchHalf(pBase.data(), pBase.data() + pBase.size(), nBase.data(),
                     nBase.data() + nBase.size(), utf8) &&
           matchHalf(pExt.data(), pExt.data() + pExt.size(), nExt.data(), nExt.data() + nExt.size(),
                     utf8);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::string all(text, size);
    const size_t zero = all.find('\0');
    const std::string pattern = all.substr(0, zero).c_str();
    const std::string name = zero == std::string::npos ? "" : all.substr(zero + 1).c_str();
    for (bool utf8 : {false, true}) {
        const bool got = dosMatch(pattern.c_str(), name.c_str(), utf8);
        if (got != reference(pattern, name, utf8)) {
            fuzz::fail("dosMatch differs from the reference",
                       std::string(utf8 ? "UTF-8 " : "") + "pattern [" + pattern + "] name [" +
                           name + "] dosMatch " + (got ? "matches" : "does not match"));
        }
    }
    if (!reference("*.*", name, false) || !dosMatch("*.*", name.c_str(), false)) {
        fuzz::fail("*.* does not match every name", name);
    }
    return 0;
}
