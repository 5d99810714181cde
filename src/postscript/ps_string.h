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

// Writes the n bytes of a string that is not a text line: "(", ")" and "\" with a backslash
// before them, bytes below 32 and byte 127 as three-digit octal escapes ("\012"), every other
// byte unchanged. Fails only as the stream does.
void writeNameStringBody(OutStream& out, const char* text, size_t n);
