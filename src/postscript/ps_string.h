#pragma once
// The body of a PostScript string: every byte unchanged (zero bytes, control bytes and bytes
// 128 to 255 included) except "(", ")" and "\", which get a backslash before them. No octal
// escapes and no line breaks are added, so the printed text is exactly the input's bytes.
// This is the innermost step of printing: every input byte passes through it.
//
// Every other string built from outside input (a file name in a header, a font name) goes
// through writeNameStringBody, which also writes the control bytes as octal escapes: a line
// feed there would start a line of the document, and a line starting with "%%" is read as a
// structuring comment by print spoolers.

#include "support/blocks.h"
#include "support/out_stream.h"

#include <cstddef>

// The longest tail (and prefix) the string writers add in the same step as the text.
constexpr size_t kMaxStringTail = 32;

// Writes the n bytes of text to out with the three string delimiters escaped (the
// surrounding parentheses are the caller's). Fails only as the stream does (sticky error).
void writeStringBody(OutStream& out, const char* text, size_t n);

// Writes a whole string and what follows it: "(", the escaped text, ")" and then the tail
// (at most kMaxStringTail bytes, written as is), a short text in one step. Fails only as the
// stream does.
void writeStringThen(OutStream& out, const char* text, size_t n, const char* tail, size_t tailLen);

// Ends a string whose escaped text the caller stored up to `to` in out's room: ")" and the
// tail (at most kMaxStringTail bytes), then commits all of it.
inline void closeStringThen(OutStream& out, char* to, const char* tail, size_t tailLen) {
    *to++ = ')';
    moveBytes(to, tail, tailLen);
    out.commit(to + tailLen);
}

// Writes the string of a prefix and a text, then the tail, in the general way: the part of
// writePaddedStringThen for long texts, prefixes and tails. Fails only as the stream does.
void writeLongStringThen(OutStream& out, const char* prefix, size_t prefixLen, const char* text,
                         size_t n, const char* tail, size_t tailLen);

// writeStringThen for the string of a prefix (such as a line number, read only up to
// prefixLen) and then a text followed by kShortText readable bytes (as the slack after the
// text of a DynString, or of a part of it, is): with a short prefix, a line of up to kShortText
// bytes is written in a fixed number of steps. Inline: a call per line costs more than such a
// line's escaping. Fails only as the stream does.
inline void writePaddedStringThen(OutStream& out, const char* prefix, size_t prefixLen,
                                  const char* text, size_t n, const char* tail, size_t tailLen) {
    if (n > kShortText || prefixLen > kMaxStringTail || tailLen > kMaxStringTail) {
        writeLongStringThen(out, prefix, prefixLen, text, n, tail, tailLen);
        return;
    }
    // The parentheses, the escaped prefix and text with the surplus of their block stores
    // (each overwritten by what follows) and the tail, in one room.
    char* to = out.room(2 * (prefixLen + n) + kShortText + 2 + kMaxStringTail);
    *to++ = '(';
    if (prefixLen != 0) {
        to = escapeDelimiters(to, prefix, prefixLen);
    }
    closeStringThen(out, escapeShortDelimiters(to, text, static_cast<uint32_t>(n)), tail, tailLen);
}
// The same without a prefix.
inline void writePaddedStringThen(OutStream& out, const char* text, size_t n, const char* tail,
                                  size_t tailLen) {
    writePaddedStringThen(out, "", 0, text, n, tail, tailLen);
}

// Writes the n bytes of a string that is not a text line: "(", ")" and "\" with a backslash
// before them, bytes below 32 and byte 127 as three-digit octal escapes ("\012"), every other
// byte unchanged. Fails only as the stream does.
void writeNameStringBody(OutStream& out, const char* text, size_t n);
