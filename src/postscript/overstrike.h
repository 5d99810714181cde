#pragma once
// Backspace overstrike as a line printer prints it (the way nroff marks bold and underlined
// words in a manual page saved as text): a backspace moves back one character cell, so
// "X\bX" strikes X twice on the same place (bold) and "_\bX" underlines X. A line with
// backspaces becomes the columns that result, one character each, with a mark per column;
// wrapping, cutting and line lengths then count those columns, and a writer draws each
// column once (so its text copies out once), bold and underline as marks over it.

#include "support/dyn_string.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The marks of a column.
inline constexpr unsigned char kMarkBold = 1;
inline constexpr unsigned char kMarkUnderline = 2;

// True when the n bytes hold a backspace: the byte 8 in text read as it is, the pair
// kDecodedBackspace in decoded text (decoded). Never fails.
bool hasBackspace(const char* text, size_t n, bool decoded);

// Rewrites line (its backspaces found as hasBackspace finds them, tabs not yet expanded) as
// its resulting columns, tabs expanded to tabSize: one byte per column, and in decoded text
// with font switches (switches) the switch bytes a column's byte needs before it, which take
// no column; marks gets one entry per byte of the new line (0 for a switch). font is the font
// in effect at the line's start; the line ends in the font its original ended in. A
// backspace at the start of a line does nothing. Never fails.
void resolveOverstrike(DynString& line, std::vector<unsigned char>& marks, bool decoded,
                       bool switches, int tabSize, unsigned char font);
