#pragma once
// The system's paper size, found the way the machine's other printing tools find it: the
// default paper of a run when no -p is given.

// The paper letter ('l' letter, 'g' legal, 'a' A4) named by PAPERSIZE when it is set and not
// empty; else by the first word of the file named by PAPERCONF, else of systemFile (lines
// starting with '#' are comments). Names are a4, letter and legal in any letter case; any
// other name, or no readable source, gives 'l'. Never fails.
char systemPaperSize(const char* systemFile = "/etc/papersize");
