#pragma once
// The system's paper size, found the way the machine's other printing tools find it: the
// default paper of a run when no -p is given.

#include <cstddef>
#include <string>
#include <string_view>

// How much of a paper file is read: its name is in the first lines, and a device or a FIFO
// named instead must not be read for ever.
inline constexpr size_t kPaperFileLimit = 4096;

// The paper letter ('l' letter, 'g' legal, 'a' A4) named by PAPERSIZE when it is set and not
// empty; else by the first word of the file named by PAPERCONF, else of systemFile (lines
// starting with '#' are comments, only the first kPaperFileLimit bytes are read). Names are
// a4, letter and legal in any letter case; any other name, or no readable source, gives 'l',
// and then warning (when not null) gets the line "Unknown paper size NAME in SOURCE:
// printing on Letter" (without its line feed); it is left alone otherwise. Never fails.
inline constexpr char kSystemPaperFile[] = "/etc/papersize";
char systemPaperSize(const char* systemFile = kSystemPaperFile, std::string* warning = nullptr);

// The paper letter of the first word outside comment lines in text, the start of a paper
// file (whole: the whole file; else a line the text ends inside is left out, since it may go
// on). False, with paper unchanged, when there is no such word; an unknown name is stored in
// unknown when it is not null. Never fails.
bool paperInText(std::string_view text, bool whole, char& paper, std::string* unknown = nullptr);
