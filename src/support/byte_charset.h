#pragma once
// The 8-bit character sets the C library's iconv knows (iso-8859-1 ... iso-8859-16,
// windows-1250 ... windows-1258, koi8-r, ...): which Unicode character each byte stands for,
// asked of iconv once per set, so that text in such a set is decoded a byte at a time.

// What a byte the set leaves undefined stands for: beyond Unicode, so nothing prints it.
inline constexpr char32_t kUndefinedByte = 0x110000;

// The 256 characters of the 8-bit character set iconv knows by name (in any letter case):
// for each byte its character, kUndefinedByte where the set has none. Null when iconv does
// not know the name or the set is not one byte per character (UTF-8, UTF-16, Shift_JIS,
// ISO-2022-JP). Built once per name and kept for the run; never fails otherwise.
const char32_t* byteCharset(const char* name);
