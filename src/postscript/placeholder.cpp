// The PostScript document: print job, prolog, pagination and glyph font.
