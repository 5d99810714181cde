#pragma once
// The body of a PostScript string: every byte unchanged (zero bytes, control bytes and bytes
// 128 to 255 included) except "(", ")" and "\", which get a backslash before them. No octal
// escapes and no line breaks are added, so the printed text is exactly the input's bytes.
// This is the innermost step of printing: every input byte passes through it.

#include "support/out_stream.h"

#include <cstddef>

// Writes the n bytes of text to out with the three string delimiters escaped (the
// surrounding parentheses are the caller's). Fails only as the stream does (sticky error).
void writeStringBody(OutStream& out, const char* text, size_t n);

// Writes a whole string and what follows it: "(", the escaped text, ")" and then the tail
// (at most 32 bytes, written as is), a short text in one step. Fails only as the stream does.
void writeStringThen(OutStream& out, const char* text, size_t n, const char* tail, size_t tailLen);

// writeStringThen for a text followed by TextInput::kSlack readable bytes (the text of a
// DynString, or a part of it, is): a line of up to that length is written in a fixed number
// of steps. Fails only as the stream does.
void writePaddedStringThen(OutStream& out, const char* text, size_t n, const char* tail,
                           size_t tailLen);
