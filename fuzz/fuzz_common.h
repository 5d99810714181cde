#pragma once
// Helpers shared by the fuzz targets: a private scratch directory, whole-file writing and
// reading, splitting an input into newline-separated words, and a decoder of PostScript
// string literals that the targets use to read back what the document says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A directory of this process, created on first use and removed when the process ends.
const std::string& scratchDir();
// scratchDir() + "/" + name.
std::string scratchPath(const std::string& name);
// Writes bytes to a file, replacing it; aborts when that fails (the target cannot go on).
void writeFile(const std::string& path, const std::string& bytes);
// The whole file, or an empty text when it cannot be read.
std::string readFile(const std::string& path);
// Sends standard output (the program's console progress) to /dev/null.
void silenceConsole();

// The text as the program reads a file: byte 26 ends it, carriage returns are dropped.
std::string textMode(const std::string& raw);
// True when a file of these bytes is unpacked as compressed data, not read as they stand:
// the print models are of stored text (the unpacking has tests of its own).
bool looksPacked(const std::string& raw);

// Splits data at line feeds: lines before the first empty line (at most maxWords) are the
// words; everything after that empty line is the rest.
void splitWords(const uint8_t* data, size_t size, size_t maxWords, std::vector<std::string>& words,
                std::string& rest);

// Decodes the PostScript string literal that starts with '(' at text[pos]: nested balanced
// parentheses, the escapes \n \r \t \b \f \\ \( \) and \ddd, a backslash before a line break
// (continues the line) and a backslash before any other byte (the backslash is dropped). On success
// stores the bytes, sets pos just after the closing ')' and returns true; false when the literal is
// not closed.
bool decodePsString(const std::string& text, size_t& pos, std::string& bytes);

// The texts one per line in brackets, each cut to 100 bytes (for failure messages).
std::string describe(const std::vector<std::string>& texts);

// Fails the run with a message (libFuzzer records the input as a crash).
[[noreturn]] void fail(const char* what, const std::string& detail = "");

} // namespace fuzz
