#pragma once
// Quillet as a text filter of the CUPS print server: the job's options string mapped onto
// the settings, and the filter's run (texttoquillet job user title copies options [file]).
// The filter never opens the options screen, never reads a configuration file and needs no
// terminal; its messages carry the prefixes CUPS sorts them by ("ERROR: ").

#include "options/print_options.h"
#include "support/text_decoder.h"

#include <string>
#include <vector>

// One job option as CUPS passes it to a filter: a bare name is "true", a bare "noNAME" is
// NAME with "false"; quotes and backslashes are taken off the value.
struct CupsOption {
    std::string name;
    std::string value;
};

// Splits an options string the way CUPS writes it: name=value words and bare names separated
// by blanks, values quoted with ' or " or escaped with \, collections in {} kept whole.
// Never fails: an unclosed quote runs to the end of the string.
std::vector<CupsOption> parseCupsOptions(const char* text);

// What a job's options set beyond PrintOptions: the code page of the glyph font (0 keeps
// the one QUILLET_CODEPAGE names).
struct FilterSettings {
    int codePage = 0;
    std::string documentFormat; // the document-format option, empty when not given
    std::string media;          // the last media or PageSize option, empty when not given
};

// How a job's document format (e.g. "text/plain;charset=utf-8") says its text is read, from
// its charset parameter: utf-8 as UTF-8; a PC code page Quillet has (ibm437, cp850, 852, ...)
// as code-page bytes of that page, in codePage; another 8-bit set iconv knows (iso-8859-1,
// windows-1252, koi8-r, ...) as that set's characters; none, us-ascii or any other charset
// as without one (Auto). Never fails.
EncodingSetting charsetEncoding(const char* documentFormat, int& codePage);

// Applies the job's options onto the settings, later options winning over earlier ones and
// names compared without regard to case. Options the filter does not know are ignored;
// a standard option it knows but cannot honour with its value (number-up=4, mirror) gives
// a note and is ignored; false after one message ("Bad value for option ...") at the first
// known option whose value does not fit.
bool applyCupsOptions(const char* text, PrintOptions& options, FilterSettings& extra);

// Runs the filter with the program's arguments: prints the file (or standard input) to
// standard output with the job title as the headers' file name, a named file once per copy,
// on the job's paper (jobPaper, with the PPD the environment names) and wrapping long lines
// unless the job says wrap=false;
// the charset of the document-format option (else of CONTENT_TYPE) decides how the text is
// read (see charsetEncoding), a code page it names winning over quillet-code-page. Returns
// the exit status, 1 after an "ERROR: " line. From its start every message reaches standard
// error as "ERROR: " lines, every note as "WARNING: " lines.
int runCupsFilter(int argc, char** argv);
