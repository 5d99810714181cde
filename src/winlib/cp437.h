#pragma once
// Code page 437 as the PC screen shows it: the Unicode character of each of the 256 codes,
// the control range included (1 is U+263A, 7 is U+2022, 127 is U+2302).

#include <cstdint>
#include <string>

extern const char32_t kCp437Glyphs[256];

// The UTF-8 bytes of the glyph shown for `code`.
std::string cp437ToUtf8(uint8_t code);

// Text in screen codes from UTF-8: ASCII as it is, other characters as the code 128..255
// the screen shows them with. False (out unspecified) when the text is not valid UTF-8 or
// holds a character the codes 128..255 do not show.
bool utf8ToCp437(const char* text, std::string& out);

// The UTF-8 text of screen codes: ASCII as it is, codes 128..255 as the characters shown.
std::string cp437TextToUtf8(const char* text);
