#!/usr/bin/env python3
"""Writes src/postscript/glyph_catalogue_tables.cpp: the Unicode glyph catalogue, the glyphs
that documents with Unicode input draw beyond the active code page, in fonts of codes 128 to
255 (codes 32 to 127 of every such font are the code-page font's ASCII and substitute).

Every glyph has the character it stands for, the name of the Courier glyph an interpreter's
Courier may have for it (tried first when the document runs), and a recipe from glyphs that
the standard 35 fonts have (a Courier glyph, a letter with accents, a Symbol glyph scaled into
the cell), drawn where that Courier lacks the name. A glyph without a recipe draws the
substitute there.

Run:  python3 tools/gen_glyph_catalogue.py [OUTPUT]   (OUTPUT defaults to the file above)
It reads tools/glyph_names/ (the glyph names of a printer's Courier, of Ghostscript's and of
every PDF reader's) and tools/gen_code_pages.py (the recipes the code-page font already has).
The generated file is committed, so building Quillet does not need Python. Lists on
standard error what a printer with only the standard fonts draws of each block.
"""

import sys
import unicodedata
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))
import gen_code_pages as cp  # noqa: E402

OUTPUT = TOOLS.parent / "src" / "postscript" / "glyph_catalogue_tables.cpp"
PRINTER = set((TOOLS / "glyph_names" / "printer-Courier.txt").read_text().split())
GHOSTSCRIPT = set((TOOLS / "glyph_names" / "ghostscript-Courier.txt").read_text().split())
KNOWN = PRINTER | GHOSTSCRIPT
# The glyph names of a PDF reader's own Courier: the standard Latin character set, without
# the printer's later additions (most Latin Extended-A letters, a few mathematical signs), which
# readers such as pdf.js lack. A PDF names only these, and the recipe-less glyphs.
READER = set((TOOLS / "glyph_names" / "reader-Courier.txt").read_text().split())
assert READER <= PRINTER, READER - PRINTER

# Standard-encoding codes of Courier's accents.
ACCENTS = {"0300": 193, "0301": 194, "0302": 195, "0303": 196, "0304": 197, "0306": 198,
           "0307": 199, "0308": 200, "030A": 202, "0327": 203, "030B": 205, "0328": 206,
           "030C": 207}
ACCENT_NAMES = {"0300": "grave", "0301": "acute", "0302": "circumflex", "0303": "tilde",
                "0304": "macron", "0306": "breve", "0307": "dotaccent", "0308": "dieresis",
                "030A": "ring", "0327": "cedilla", "030B": "hungarumlaut", "0328": "ogonek",
                "030C": "caron"}
BELOW = {"0327", "0328"}
DOTLESS_I = 245


def recipe(kind, code=0, base=0, text=None):
    return (kind, code, base, text)


SUBSTITUTE = recipe("Substitute")


def glyph_name(ch):
    """The Courier glyph name of a character, or None."""
    special = NAMES.get(ch)
    if special is not None:
        return special if special in KNOWN else None
    decomposition = unicodedata.decomposition(ch).split()
    candidates = []
    if len(decomposition) == 2 and decomposition[1] in ACCENT_NAMES:
        letter = chr(int(decomposition[0], 16))
        accent = ACCENT_NAMES[decomposition[1]]
        candidates.append(letter + accent)
        # The Latvian letters with a cedilla (Ģ Ķ Ļ Ņ Ŗ) are drawn with a comma below, and the
        # glyph names give them as commaaccent; Ş ş and Ţ ţ (Turkish, old Romanian) keep the
        # cedilla: Scommaaccent and Tcommaaccent are the comma-below letters of Ș ș Ț ț.
        if accent == "cedilla" and letter not in "SsTt":
            candidates.insert(0, letter + "commaaccent")
        if accent == "dotaccent":
            candidates.append(letter + "dot")
    candidates.append("uni%04X" % ord(ch))
    for name in candidates:
        if name in KNOWN:
            return name
    return None


def composed(ch):
    """A letter with an accent from its canonical decomposition, or None."""
    decomposition = unicodedata.decomposition(ch).split()
    if len(decomposition) != 2 or decomposition[1] not in ACCENTS:
        return None
    letter = chr(int(decomposition[0], 16))
    mark = decomposition[1]
    if len(letter.encode()) != 1:
        return None
    accent = ACCENTS[mark]
    base = ord(letter)
    if mark in BELOW:
        if letter in "Aa":
            return recipe("AcC", accent, base, ".1 0")
        return recipe("AcL", accent, base)
    if letter == "i":
        return recipe("AcL", accent, DOTLESS_I)
    if letter == "j":
        return recipe("AcC", accent, base, "0 .05")
    if letter.isupper():
        return recipe("AcH", accent, base)
    if letter in "bdhkl":
        return recipe("AcC", accent, base, ".12 .1") if mark == "030C" else \
            recipe("AcH", accent, base)
    return recipe("AcL", accent, base)


# Names that do not follow from the letter and its accent.
NAMES = {
    "\u00a0": "uni00A0", "\u00ad": "uni00AD", "¡": "exclamdown", "¢": "cent", "£": "sterling",
    "¤": "currency", "¥": "yen", "¦": "brokenbar", "§": "section", "¨": "dieresis",
    "©": "copyright", "ª": "ordfeminine", "«": "guillemotleft", "¬": "logicalnot",
    "®": "registered", "¯": "macron", "°": "degree", "±": "plusminus", "²": "twosuperior",
    "³": "threesuperior", "´": "acute", "µ": "mu", "¶": "paragraph", "·": "periodcentered",
    "¸": "cedilla", "¹": "onesuperior", "º": "ordmasculine", "»": "guillemotright",
    "¼": "onequarter", "½": "onehalf", "¾": "threequarters", "¿": "questiondown", "Æ": "AE",
    "Ð": "Eth", "×": "multiply", "Ø": "Oslash", "Þ": "Thorn", "ß": "germandbls", "æ": "ae",
    "ð": "eth", "÷": "divide", "ø": "oslash", "þ": "thorn",
    "Đ": "Dcroat", "đ": "dcroat", "Ħ": "Hbar", "ħ": "hbar", "ı": "dotlessi", "Ĳ": "IJ",
    "ĳ": "ij", "ĸ": "kgreenlandic", "Ŀ": "Ldot", "ŀ": "ldot", "Ł": "Lslash", "ł": "lslash",
    "ŉ": "napostrophe", "Ŋ": "Eng", "ŋ": "eng", "Œ": "OE", "œ": "oe", "Ŧ": "Tbar",
    "ŧ": "tbar", "ſ": "longs", "ƒ": "florin", "Ș": "Scommaaccent", "ș": "scommaaccent",
    "Ț": "uni021A", "ț": "uni021B", "Ə": None, "ə": None,
    "ˆ": "circumflex", "ˇ": "caron", "˘": "breve", "˙": "dotaccent", "˚": "ring",
    "˛": "ogonek", "˜": "tilde", "˝": "hungarumlaut", "ˉ": "uni02C9",
    "‐": None, "‑": None, "‒": "figuredash", "–": "endash", "—": "emdash",
    "―": "horizontalbar", "‘": "quoteleft", "’": "quoteright", "‚": "quotesinglbase",
    "‛": "quotereversed", "“": "quotedblleft", "”": "quotedblright", "„": "quotedblbase",
    "‟": None, "†": "dagger", "‡": "daggerdbl", "•": "bullet", "…": "ellipsis",
    "‰": "perthousand", "′": "minute", "″": "second", "‹": "guilsinglleft",
    "›": "guilsinglright", "⁄": "fraction", "€": "Euro", "™": "trademark",
    "\u202f": None, "\u2007": None, "\u2009": None,
}

# Greek: the Symbol code of each letter, and the Courier names.
GREEK_SYMBOL = {
    "Α": "A", "Β": "B", "Γ": "G", "Δ": "D", "Ε": "E", "Ζ": "Z", "Η": "H", "Θ": "Q", "Ι": "I",
    "Κ": "K", "Λ": "L", "Μ": "M", "Ν": "N", "Ξ": "X", "Ο": "O", "Π": "P", "Ρ": "R", "Σ": "S",
    "Τ": "T", "Υ": "U", "Φ": "F", "Χ": "C", "Ψ": "Y", "Ω": "W",
    "α": "a", "β": "b", "γ": "g", "δ": "d", "ε": "e", "ζ": "z", "η": "h", "θ": "q", "ι": "i",
    "κ": "k", "λ": "l", "μ": "m", "ν": "n", "ξ": "x", "ο": "o", "π": "p", "ρ": "r", "ς": "V",
    "σ": "s", "τ": "t", "υ": "u", "φ": "f", "χ": "c", "ψ": "y", "ω": "w",
}
GREEK_NAMES = {
    "Α": "Alpha", "Β": "Beta", "Γ": "Gamma", "Δ": "uni0394", "Ε": "Epsilon", "Ζ": "Zeta",
    "Η": "Eta", "Θ": "Theta", "Ι": "Iota", "Κ": "Kappa", "Λ": "Lambda", "Μ": "Mu", "Ν": "Nu",
    "Ξ": "Xi", "Ο": "Omicron", "Π": "Pi", "Ρ": "Rho", "Σ": "Sigma", "Τ": "Tau",
    "Υ": "Upsilon", "Φ": "Phi", "Χ": "Chi", "Ψ": "Psi", "Ω": "uni03A9",
    "α": "alpha", "β": "beta", "γ": "gamma", "δ": "delta", "ε": "epsilon", "ζ": "zeta",
    "η": "eta", "θ": "theta", "ι": "iota", "κ": "kappa", "λ": "lambda", "μ": "uni03BC",
    "ν": "nu", "ξ": "xi", "ο": "omicron", "π": "pi", "ρ": "rho", "ς": "uni03C2",
    "σ": "sigma", "τ": "tau", "υ": "upsilon", "φ": "phi", "χ": "chi", "ψ": "psi",
    "ω": "omega",
    "Ά": "Alphatonos", "Έ": "Epsilontonos", "Ή": "Etatonos", "Ί": "Iotatonos",
    "Ό": "Omicrontonos", "Ύ": "Upsilontonos", "Ώ": "Omegatonos", "ά": "alphatonos",
    "έ": "epsilontonos", "ή": "etatonos", "ί": "iotatonos", "ό": "omicrontonos",
    "ύ": "upsilontonos", "ώ": "omegatonos", "Ϊ": "Iotadieresis", "Ϋ": "Upsilondieresis",
    "ϊ": "iotadieresis", "ϋ": "upsilondieresis", "ΐ": "iotadieresistonos",
    "ΰ": "upsilondieresistonos", "΄": "tonos", "΅": "dieresistonos", "\u0387": "uni0387",
}

# Cyrillic: the Adobe Glyph List's afii names, which Adobe's own Cyrillic fonts use and which
# Ghostscript's Courier has beside the descriptive names (Zhecyrillic); PDF readers that
# substitute Courier with an OpenType font (poppler) find a glyph by these names only.
# U+0400 and U+045D have none.
AFII_SINGLES = {0x401: 10023, 0x451: 10071, 0x40E: 10062, 0x40F: 10145, 0x45E: 10110,
                0x45F: 10193, 0x490: 10050, 0x491: 10098}


def cyrillic_name(ch):
    c = ord(ch)
    number = None
    if 0x410 <= c <= 0x415:
        number = 10017 + c - 0x410
    elif 0x416 <= c <= 0x42F:  # afii10023 is Io, between Ie and Zhe
        number = 10024 + c - 0x416
    elif 0x430 <= c <= 0x435:
        number = 10065 + c - 0x430
    elif 0x436 <= c <= 0x44F:
        number = 10072 + c - 0x436
    elif c in AFII_SINGLES:
        number = AFII_SINGLES[c]
    elif 0x402 <= c <= 0x40C:
        number = 10051 + c - 0x402
    elif 0x452 <= c <= 0x45C:
        number = 10099 + c - 0x452
    elif c in (0x400, 0x40D, 0x450, 0x45D):
        return "uni%04X" % c
    return None if number is None else "afii%d" % number


# Signs Symbol has (its code; x scale, or "x y dx dy" for a moved glyph) and the Courier name.
SYMBOL_SIGNS = (
    ("←", 172, ".6 .83 0 0", "arrowleft"), ("↑", 173, ".83", "arrowup"),
    ("→", 174, ".6 .83 0 0", "arrowright"), ("↓", 175, ".83", "arrowdown"),
    ("↔", 171, ".6 .83 0 0", "arrowboth"), ("↵", 191, ".6 .83 0 0", "carriagereturn"),
    ("⇐", 220, ".6 .83 0 0", "arrowdblleft"), ("⇑", 221, ".83", "arrowdblup"),
    ("⇒", 222, ".6 .83 0 0", "arrowdblright"), ("⇓", 223, ".83", "arrowdbldown"),
    ("⇔", 219, ".6 .83 0 0", "arrowdblboth"),
    ("∀", 34, ".83", "universal"), ("∂", 182, ".83", "partialdiff"),
    ("∃", 36, ".83", "existential"), ("∅", 198, ".7 .83 .05 0", "emptyset"),
    ("∆", 68, ".83", "Delta"), ("∇", 209, ".7 .83 .05 0", "gradient"),
    ("∈", 206, ".83", "element"), ("∉", 207, ".83", "notelement"),
    ("∋", 39, ".83", "suchthat"), ("∏", 213, ".7 .83 .05 0", "product"),
    ("∑", 229, ".7 .83 .05 0", "summation"), ("−", 45, ".83", "minus"),
    ("∗", 42, ".83", "asteriskmath"), ("√", 214, ".83 .75 .07 0", "radical"),
    ("∝", 181, ".83", "proportional"), ("∞", 165, ".75", "infinity"),
    ("∠", 208, ".7 .83 .05 0", "angle"), ("∧", 217, ".83", "logicaland"),
    ("∨", 218, ".83", "logicalor"), ("∩", 199, ".7 .83 .05 0", "intersection"),
    ("∪", 200, ".7 .83 .05 0", "union"), ("∫", 242, ".83 .83 .1 0", "integral"),
    ("∴", 92, ".83", "therefore"), ("∼", 126, ".83", "similar"),
    ("≅", 64, ".83", "congruent"), ("≈", 187, ".83", "approxequal"),
    ("≠", 185, ".83", "notequal"), ("≡", 186, ".83", "equivalence"),
    ("≤", 163, ".83", "lessequal"), ("≥", 179, ".83", "greaterequal"),
    ("⊂", 204, ".7 .83 .05 0", "propersubset"), ("⊃", 201, ".7 .83 .05 0", "propersuperset"),
    ("⊄", 203, ".7 .83 .05 0", "notsubset"), ("⊆", 205, ".7 .83 .05 0", "reflexsubset"),
    ("⊇", 202, ".7 .83 .05 0", "reflexsuperset"), ("⊕", 197, ".7 .83 .05 0", "circleplus"),
    ("⊗", 196, ".7 .83 .05 0", "circlemultiply"), ("⊥", 94, ".83", "perpendicular"),
    ("⋅", 215, ".83", "dotmath"), ("⌈", 233, ".83", None), ("⌉", 249, ".83", None),
    ("⌊", 235, ".83", None), ("⌋", 251, ".83", None), ("⟨", 225, ".83", "angleleft"),
    ("⟩", 241, ".83", "angleright"), ("〈", 225, ".83", "angleleft"),
    ("〉", 241, ".83", "angleright"), ("◊", 224, ".83", "lozenge"),
    ("♠", 170, ".7 .83 .05 0", "spade"), ("♣", 167, ".7 .83 .05 0", "club"),
    ("♥", 169, ".7 .83 .05 0", "heart"), ("♦", 168, ".7 .83 .05 0", "diamond"),
    ("ℵ", 192, ".7 .83 .05 0", "aleph"), ("ℑ", 193, ".7 .83 .05 0", "Ifraktur"),
    ("ℜ", 194, ".7 .83 .05 0", "Rfraktur"), ("℘", 195, ".7 .83 .05 0", "weierstrass"),
    ("\u2126", 87, ".7 .83 .05 0", "uni2126"), ("ϑ", 74, ".83", "theta1"),
    ("ϕ", 106, ".83", "phi1"), ("ϖ", 118, ".7 .83 .05 0", "omega1"),
    ("ϒ", 161, ".83", None),
)
# Other signs: a Courier glyph of the standard encoding, or a bitmap.
OTHER_SIGNS = (
    ("‐", cp.std(45), None), ("‑", cp.std(45), None), ("‒", cp.std(177), "figuredash"),
    ("―", cp.std(208), "horizontalbar"), ("‛", cp.std(96), "quotereversed"),
    ("‟", cp.std(170), None), ("′", cp.std(39), "minute"), ("″", cp.std(34), "second"),
    ("⁄", cp.std(164), "fraction"), ("‘", cp.std(96), "quoteleft"),
    ("’", cp.std(39), "quoteright"), ("“", cp.std(170), "quotedblleft"),
    ("”", cp.std(186), "quotedblright"), ("‚", cp.std(184), "quotesinglbase"),
    ("„", cp.std(185), "quotedblbase"), ("–", cp.std(177), "endash"),
    ("—", cp.std(208), "emdash"), ("…", cp.std(188), "ellipsis"), ("•", cp.std(183), "bullet"),
    ("†", cp.std(178), "dagger"), ("‡", cp.std(179), "daggerdbl"),
    ("‰", cp.std(189), "perthousand"), ("‹", cp.std(172), "guilsinglleft"),
    ("›", cp.std(173), "guilsinglright"), ("€", cp.bitmap("1e30fc60f860301e0000"), "Euro"),
    ("™", cp.sym_move(212, ".6 .83 .04 0"), "trademark"),
    ("✓", cp.bitmap("000103068cd870200000"), None), ("✔", cp.bitmap("000103068cd870200000"), None),
    ("\u202f", recipe("Empty"), None), ("\u2007", recipe("Empty"), None),
    ("\u2009", recipe("Empty"), None),
    ("ˆ", cp.std(195), "circumflex"), ("ˇ", cp.std(207), "caron"), ("˘", cp.std(198), "breve"),
    ("˙", cp.std(199), "dotaccent"), ("˚", cp.std(202), "ring"), ("˛", cp.std(206), "ogonek"),
    ("˜", cp.std(196), "tilde"), ("˝", cp.std(205), "hungarumlaut"),
    ("ˉ", cp.std(197), "uni02C9"),
)

# Latin letters that no accent makes: drawn strokes, two letters side by side, a turned e.
LATIN_SPECIAL = {
    "Ħ": recipe("Stroke", 72, 0, ".08 .52 .55"), "ħ": recipe("Stroke", 104, 0, ".05 .35 .5"),
    "Ŧ": recipe("Stroke", 84, 0, ".18 .42 .3"), "ŧ": recipe("Stroke", 116, 0, ".15 .45 .3"),
    "Ĳ": recipe("Pair", 73, 74), "ĳ": recipe("Pair", 105, 106),
    "Ŀ": recipe("AcC", 180, 76, ".1 .15"), "ŀ": recipe("AcC", 180, 108, ".18 .1"),
    "ŉ": recipe("Pair", 39, 110), "ĸ": recipe("SmallCap", 75),
    "Ə": recipe("Turned", 101, 0, ".6 .62 1.1 1.45"), "ə": recipe("Turned", 101, 0, ".6 .44 1 1"),
    "ſ": cp.std(102), "Ŋ": SUBSTITUTE, "ŋ": SUBSTITUTE,
    "Ș": recipe("CommaBelow", 83), "ș": recipe("CommaBelow", 115),
    "Ț": recipe("CommaBelow", 84), "ț": recipe("CommaBelow", 116),
    "Ţ": recipe("AcL", 203, 84), "ţ": recipe("AcL", 203, 116),
    "Ģ": recipe("CommaBelow", 71), "Ķ": recipe("CommaBelow", 75),
    "ķ": recipe("CommaBelow", 107), "Ļ": recipe("CommaBelow", 76),
    "ļ": recipe("CommaBelow", 108), "Ņ": recipe("CommaBelow", 78),
    "ņ": recipe("CommaBelow", 110), "Ŗ": recipe("CommaBelow", 82),
    "ŗ": recipe("CommaBelow", 114), "ģ": recipe("AcC", 193, 103, ".02 .08"),
    "ß": cp.std(251), "Ð": recipe("AcC", 45, 68, "-.15 -.05"),
}

TONOS = 194
DIERESIS = 200


def greek_recipe(ch):
    code = GREEK_SYMBOL.get(ch)
    if code is not None:
        return recipe("Sym", ord(code), 0, ".83")
    decomposition = unicodedata.decomposition(ch).split()
    if ch in "ΐΰ":
        return recipe("SymTonos", ord(GREEK_SYMBOL["ι" if ch == "ΐ" else "υ"]), DIERESIS)
    if ch == "΄":
        return cp.std(TONOS)
    if ch == "΅":
        return recipe("AcC", TONOS, DIERESIS, "0 .08")
    if ch == "\u0387":
        return cp.std(180)
    if len(decomposition) == 2:
        base = chr(int(decomposition[0], 16))
        mark = decomposition[1]
        accent = TONOS if mark == "0301" else DIERESIS
        if base.isupper():
            offset = "-.13 .12" if mark == "0301" else "0 .12"
        else:
            offset = "0 0"
        return recipe("AcS", ord(GREEK_SYMBOL[base]), accent, offset)
    return SUBSTITUTE


def latin_recipe(ch, code_page_recipes):
    if ch in LATIN_SPECIAL:
        return LATIN_SPECIAL[ch]
    made = code_page_recipes.get(ch)
    if made is not None and made[0] not in ("Empty", "Raw"):
        return made
    made = composed(ch)
    if made is not None:
        return made
    name = NAMES.get(ch)
    if ch == "\u00a0":
        return recipe("Empty")
    return SUBSTITUTE if name is None else SUBSTITUTE


def build_fonts():
    code_page_recipes = cp.build_catalogue()
    code_page_recipes.pop("\u00a0", None)
    code_page_recipes["ð"] = recipe("AcC", 45, 100, ".15 .17")
    glyphs = {}  # character -> (name, recipe)

    for c in range(0xA0, 0x180):
        ch = chr(c)
        glyphs[ch] = (NAMES[ch] if ch in NAMES else glyph_name(ch),
                      latin_recipe(ch, code_page_recipes))
    for ch in "ƒȘșȚțǍǎǏǐǑǒǓǔƏə":
        name = NAMES[ch] if ch in NAMES else glyph_name(ch)
        if ch == "ƒ":
            glyphs[ch] = (name, cp.std(166))
        else:
            glyphs[ch] = (name, latin_recipe(ch, code_page_recipes))
    for ch, made, name in OTHER_SIGNS:
        glyphs[ch] = (name, made)
    greek = [chr(c) for c in range(0x384, 0x3CF)
             if unicodedata.category(chr(c)).startswith(("L", "S")) and
             (chr(c) in GREEK_SYMBOL or chr(c) in GREEK_NAMES)]
    greek.append("\u0387")
    for ch in greek:
        glyphs[ch] = (GREEK_NAMES.get(ch), greek_recipe(ch))
    cyrillic = [chr(c) for c in range(0x400, 0x460)] + ["Ґ", "ґ"]
    for ch in cyrillic:
        glyphs[ch] = (cyrillic_name(ch), SUBSTITUTE)
    for ch, code, params, name in SYMBOL_SIGNS:
        made = cp.sym(code, params) if " " not in params else cp.sym_move(code, params)
        glyphs[ch] = (name, made)

    for ch, (name, _) in list(glyphs.items()):
        if name is not None and name not in KNOWN:
            glyphs[ch] = (None, glyphs[ch][1])

    # The Latin Extended-A font also holds the Latin-1 letters that the languages of
    # Latin Extended-A write with (Polish ó, Czech á é í ý, Hungarian ö ü, Romanian â î, ...),
    # so that their text stays in one font; the letters of Esperanto, Welsh and a few rarer
    # ones go beside Greek to make room.
    rare_latin = "ĸŉſĿŀĈĉĜĝĤĥĴĵŜŝŬŭŴŵŶŷĨĩŨũĬĭŎŏĔĕ"
    latin1 = [chr(c) for c in range(0xA0, 0x100)] + list("ƒ‐‑‒–—―‘’‚‛“”„‟†‡•…‰′″‹›⁄€™") + \
        ["\u202f", "\u2007", "\u2009"]
    latin_a = [chr(c) for c in range(0x100, 0x180) if chr(c) not in rare_latin] + \
        list("ȘșȚț") + list("óÓáÁéÉíÍúÚýÝäÄöÖüÜôÔâÂîÎçÇß")
    greek_font = greek + list(rare_latin) + list("ǍǎǏǐǑǒǓǔƏə") + list("ˆˇ˘˙˚˛˜˝ˉ")
    signs = [ch for ch, _, _, _ in SYMBOL_SIGNS] + ["✓", "✔"]
    # The Cyrillic font and the signs' font also hold the commonest Latin-1 letters, so that
    # Western European words among Cyrillic text, or after it, need no switch.
    common_latin = list("éèêëàâäçôöüûùîïóáíúñßÉÈÀÄÖÜãõåøæ")
    fonts = [latin1, latin_a, greek_font, cyrillic + common_latin[:30], signs + common_latin]
    placed = set()
    for font in fonts:
        assert len(font) <= 128, len(font)
        assert len(set(font)) == len(font)
        placed.update(font)
    assert placed == set(glyphs), set(glyphs) ^ placed
    return fonts, glyphs


def printer_draws(name, made):
    return (name is not None and name in PRINTER) or made[0] != "Substitute"


def main():
    fonts, glyphs = build_fonts()
    lines = [
        "// Generated by tools/gen_glyph_catalogue.py from the glyph names of Courier and the",
        "// recipes of the code-page font; edit the generator, not this file.",
        "",
        '#include "postscript/glyph_catalogue.h"',
        "",
        "namespace {",
        "",
        "// clang-format off",
    ]
    index = []
    for number, font in enumerate(fonts, start=1):
        lines.append(f"constexpr CatalogueGlyph kFont{number}[] = {{")
        for i, ch in enumerate(font):
            name, made = glyphs[ch]
            name_text = "nullptr" if name is None else cp.cpp_string(name)
            lines.append(f"    {{0x{ord(ch):04X}, {name_text}, {cp.entry_text(made)}}}, "
                         f"// {128 + i} {unicodedata.name(ch, '?')}")
            index.append((ord(ch), number, 128 + i))
        lines.append("};")
        lines.append("")
    lines.append("constexpr Span<CatalogueGlyph> kFonts[] = {")
    for number in range(1, len(fonts) + 1):
        lines.append(f"    {{kFont{number}, sizeof kFont{number} / sizeof kFont{number}[0]}},")
    lines.append("};")
    lines.append("")
    lines.append("// Every glyph of the catalogue with its font and code, by character and then font")
    lines.append("// (the first font of a character is its own; a later one holds it as well).")
    lines.append("constexpr CatalogueEntry kIndex[] = {")
    index.sort()
    for row in range(0, len(index), 4):
        lines.append("    " + " ".join("{0x%04X, %d, %d}," % entry for entry in index[row:row + 4]))
    lines.append("};")
    lines.append("")
    lines.append("// The glyph names of every PDF reader's Courier, in strcmp's order.")
    lines.append("constexpr const char* kReaderCourier[] = {")
    standard = sorted(READER)
    for row in range(0, len(standard), 6):
        lines.append("    " + " ".join(cp.cpp_string(name) + "," for name in standard[row:row + 6]))
    lines.append("};")
    lines.append("")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("int catalogueFontCount() {")
    lines.append("    return static_cast<int>(sizeof kFonts / sizeof kFonts[0]);")
    lines.append("}")
    lines.append("")
    lines.append("Span<CatalogueGlyph> catalogueFont(int font) {")
    lines.append("    if (font < 1 || font > catalogueFontCount()) {")
    lines.append("        return {nullptr, 0};")
    lines.append("    }")
    lines.append("    return kFonts[font - 1];")
    lines.append("}")
    lines.append("")
    lines.append("Span<CatalogueEntry> catalogueIndex() {")
    lines.append("    return {kIndex, sizeof kIndex / sizeof kIndex[0]};")
    lines.append("}")
    lines.append("")
    lines.append("Span<const char*> readerCourierGlyphNames() {")
    lines.append("    return {kReaderCourier, sizeof kReaderCourier / sizeof kReaderCourier[0]};")
    lines.append("}")
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else OUTPUT
    output.write_text("\n".join(lines) + "\n", encoding="utf-8")

    blocks = (("Latin-1", 0xA0, 0x100), ("Latin Extended-A", 0x100, 0x180),
              ("Latin Extended-B", 0x180, 0x250), ("Greek", 0x370, 0x400),
              ("Cyrillic", 0x400, 0x530), ("Punctuation", 0x2000, 0x2070),
              ("Arrows", 0x2190, 0x2200), ("Mathematical operators", 0x2200, 0x2300))
    for title, low, high in blocks:
        chars = [ch for ch in glyphs if low <= ord(ch) < high]
        printer = [ch for ch in chars if printer_draws(*glyphs[ch])]
        gs = [ch for ch in chars if glyphs[ch][0] in GHOSTSCRIPT or glyphs[ch][1][0] != "Substitute"]
        print(f"{title}: {len(chars)} in the catalogue, {len(printer)} with the standard fonts, "
              f"{len(gs)} with Ghostscript's", file=sys.stderr)
        missing = [ch for ch in chars if ch not in printer]
        if missing:
            print("  substitute with the standard fonts: " + "".join(missing), file=sys.stderr)


if __name__ == "__main__":
    main()
