#pragma once
// Code page 437 as the PC screen shows it: the Unicode character of each of the 256 codes,
// the control range included (1 is U+263A, 7 is U+2022, 127 is U+2302).

#include <cstdint>
#include <string>

extern const char32_t kCp437Glyphs[256];

// The UTF-8 bytes of the glyph shown for `code`.
std::string cp437ToUtf8(uint8_t code);
