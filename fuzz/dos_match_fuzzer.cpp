// The wildcard matcher against a reference: a plain recursive matcher of the DOS rules.
//
// Input: the pattern, a zero byte, the name (both cut at any further zero byte). Rules of
// the reference: name and extension split at the last '.' (none: the extension is empty);
// within a half, '*' matches the rest of the half, '?' one character or the end of the half,
// any other byte itself without regard to ASCII letter case; a pattern without '.' matches
// only names without '.'.

#include "fuzz_common.h"

#include "driver/file_list.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

char fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool matchHalf(const char* p, const char* pEnd, const char* s, const char* sEnd) {
    if (p == pEnd) {
        return s == sEnd;
    }
    if (*p == '*') {
        return true;
    }
    if (*p == '?') {
        return matchHalf(p + 1, pEnd, s == sEnd ? s : s + 1, sEnd);
    }
    return s != sEnd && fold(*p) == fold(*s) && matchHalf(p + 1, pEnd, s + 1, sEnd);
}

bool reference(const std::string& pattern, const std::string& name) {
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
                     nBase.data() + nBase.size()) &&
           matchHalf(pExt.data(), pExt.data() + pExt.size(), nExt.data(),
                     nExt.data() + nExt.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    const std::string all(text, size);
    const size_t zero = all.find('\0');
    const std::string pattern = all.substr(0, zero).c_str();
    const std::string name = zero == std::string::npos ? "" : all.substr(zero + 1).c_str();
    const bool got = dosMatch(pattern.c_str(), name.c_str());
    if (got != reference(pattern, name)) {
        fuzz::fail("dosMatch differs from the reference", "pattern [" + pattern + "] name [" +
                                                              name + "] dosMatch " +
                                                              (got ? "matches" : "does not match"));
    }
    if (!reference("*.*", name) || !dosMatch("*.*", name.c_str())) {
        fuzz::fail("*.* does not match every name", name);
    }
    return 0;
}
