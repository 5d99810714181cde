#include "support/byte_charset.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The characters of the set iconv opened as cd, or null when some byte does not stand for
// one character of its own (a lead byte of a longer sequence, a shift of a stateful set).
std::unique_ptr<char32_t[]> charactersOf(iconv_t cd) {
    std::unique_ptr<char32_t[]> table(new char32_t[256]);
    for (unsigned b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char* from = &in;
        size_t inLeft = 1;
        unsigned char out[32];
        char* to = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // each byte from the initial state
        if (iconv(cd, &from, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) {
            if (errno != EILSEQ) {
                return nullptr; // EINVAL: the byte starts a longer sequence
            }
            table[b] = kUndefinedByte;
            continue;
        }
        iconv(cd, nullptr, nullptr, &to, &outLeft); // what a stateful set still holds
        if (sizeof out - outLeft != 4) {
            return nullptr;
        }
        table[b] = static_cast<char32_t>(uint32_t{out[0]} | uint32_t{out[1]} << 8 |
                                         uint32_t{out[2]} << 16 | uint32_t{out[3]} << 24);
    }
    return table;
}

} // namespace

const char32_t* byteCharset(const char* name) {
    if (*name == '\0') {
        return nullptr; // to iconv the locale's own set
    }
    // Asked once per name, the sets iconv does not have included; a run names one or two.
    static std::vector<std::pair<std::string, std::unique_ptr<char32_t[]>>> known;
    std::string key(name);
    for (char& c : key) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const auto& [seen, table] : known) {
        if (seen == key) {
            return table.get();
        }
    }
    std::unique_ptr<char32_t[]> table;
    const iconv_t cd = iconv_open("UTF-32LE", name);
    // iconv_open fails with (iconv_t)-1, compared as a number.
    if (reinterpret_cast<std::uintptr_t>(cd) != UINTPTR_MAX) {
        table = charactersOf(cd);
        iconv_close(cd);
    }
    known.emplace_back(std::move(key), std::move(table));
    return known.back().second.get();
}
