#!/usr/bin/env python3
"""Writes src/postscript/code_page_tables.cpp: the glyph recipes of codes 128 to 255 for
the DOS code pages 437, 850, 852, 860, 863 and 865, the character each of those codes stands
for (so documents can say what they print, and Unicode text can be turned into the code page),
and the substitute that Unicode text gets in a control-code slot.

Each code is mapped to the character its code page gives it (Python's cp codecs carry the
IBM definitions), then the character to the recipe that draws it. A few codes use another
glyph than their character's (EXCEPTIONS); characters no recipe covers draw nothing and are
listed on standard error.

Run:  python3 tools/gen_code_pages.py [OUTPUT]   (OUTPUT defaults to the file above)
The generated file is committed, so building Quillet does not need Python.
"""

import sys
import unicodedata
from pathlib import Path

CODE_PAGES = (437, 850, 852, 860, 863, 865)
OUTPUT = Path(__file__).resolve().parent.parent / "src" / "postscript" / "code_page_tables.cpp"

# QuilletAccent, the re-encoded Courier: these glyph names sit at codes 50, 51, ... 104.
ACCENT_NAMES = (
    "Aacute Acircumflex Adieresis Agrave Aring Atilde aacute acircumflex adieresis agrave "
    "aring atilde Ccedilla ccedilla Eacute Ecircumflex Edieresis Egrave eacute ecircumflex "
    "edieresis egrave Iacute Icircumflex Idieresis Igrave iacute icircumflex idieresis igrave "
    "Ntilde ntilde Oacute Ocircumflex Odieresis Ograve Otilde oacute ocircumflex odieresis "
    "ograve otilde Scaron scaron Uacute Ucircumflex Udieresis Ugrave uacute ucircumflex "
    "udieresis ugrave ydieresis Zcaron zcaron"
).split()
ACCENT_LETTERS = "ÁÂÄÀÅÃáâäàåãÇçÉÊËÈéêëèÍÎÏÌíîïìÑñÓÔÖÒÕóôöòõŠšÚÛÜÙúûüùÿŽž"
FIRST_ACCENT_CODE = 50

# Standard-encoding codes of the accents the composed letters use.
ACUTE, CARON, BREVE, RING, HUNGARUMLAUT, DOTACCENT, CEDILLA, OGONEK, HYPHEN = (
    194, 207, 198, 202, 205, 199, 203, 206, 45)

# A recipe is a tuple (kind, code, base, text); the C++ side writes its procedure body.
def empty():
    return ("Empty", 0, 0, None)


def std(code):
    return ("Std", code, 0, None)


def acc(code):
    return ("Acc", code, 0, None)


def sym(code, scale):
    return ("Sym", code, 0, scale)


def sym_move(code, numbers):
    return ("SymMove", code, 0, numbers)


def bitmap(digits):
    assert len(digits) == 20
    return ("Bitmap", 0, 0, digits)


def build_catalogue():
    """The recipe of every character the font can draw, by character."""
    cat = {}

    def add(ch, recipe):
        assert ch not in cat, ch
        cat[ch] = recipe

    for i, (name, ch) in enumerate(zip(ACCENT_NAMES, ACCENT_LETTERS, strict=True)):
        check_accent_name(name, ch)
        add(ch, acc(FIRST_ACCENT_CODE + i))

    for ch, code in (
            ("\u00ad", 45), ("‗", 61), ("¦", 124), ("¡", 161), ("¢", 162), ("£", 163),
            ("¥", 165), ("ƒ", 166), ("§", 167), ("¤", 168), ("«", 171), ("∙", 180),
            ("¶", 182), ("·", 183), ("»", 187), ("¿", 191), ("´", 194), ("¯", 197),
            ("˘", 198), ("˙", 199), ("¨", 200), ("°", 202), ("¸", 203), ("˝", 205),
            ("˛", 206), ("ˇ", 207), ("Æ", 225), ("ª", 227), ("Ł", 232), ("Ø", 233),
            ("º", 235), ("æ", 241), ("ł", 248), ("ø", 249)):
        add(ch, std(code))

    for chars, code, kind, params in (
            ("α", 97, "sym", ".83"), ("ß", 98, "move", ".83 .83 .1 0"),
            ("Γ", 71, "move", ".83 .83 .05 0"), ("π", 112, "sym", ".83"),
            ("Σ", 83, "sym", ".83"), ("σ", 115, "sym", ".83"), ("µ", 109, "sym", ".83"),
            ("τ", 103, "move", ".83 .83 .12 0"), ("Φ", 70, "sym", ".7"),
            ("Θ", 113, "move", ".9 .83 .09 0"), ("Ω", 87, "move", ".7 .83 .05 0"),
            ("δð", 100, "move", ".83 .83 .15 0"), ("∞", 165, "sym", ".75"),
            ("φ", 102, "move", ".83 .83 .1 0"), ("ε", 206, "move", ".83 .83 0 0"),
            ("∩", 199, "move", ".7 .83 .05 0"), ("≡", 186, "sym", ".83"),
            ("±", 177, "sym", ".83"), ("≥", 179, "sym", ".83"), ("≤", 163, "sym", ".83"),
            ("⌠", 243, "move", ".83 .83 0 -.23"), ("⌡", 245, "move", ".83 .83 0 .06"),
            ("÷", 184, "sym", ".83"), ("≈", 187, "sym", ".83"),
            ("√", 214, "move", ".83 .75 .07 0"), ("×", 180, "move", ".9 1 .05 0"),
            ("®", 210, "move", ".83 .83 0 0"), ("©", 211, "move", ".83 .83 0 0")):
        for ch in chars:
            add(ch, sym(code, params) if kind == "sym" else sym_move(code, params))

    for ch, digit in (("ⁿ", "n"), ("¹", "1"), ("²", "2"), ("³", "3")):
        add(ch, ("Sup", ord(digit), 0, None))
    for ch, num, den in (("½", "1", "2"), ("¼", "1", "4"), ("¾", "3", "4")):
        add(ch, ("Frac", ord(num), ord(den), None))

    # The peseta sign: a condensed P followed by a small t.
    add("₧", ("Raw", 0, 0, "gsave .7 1 scale/Courier findfont dup setfont 0 0 moveto(P)show"
                           " .6\nscalefont setfont .45 0 moveto(t)show grestore"))

    def composed(kind, accent, letters, offset=None):
        for base in letters:
            ch = unicodedata.normalize("NFC", base + COMBINING[accent])
            assert len(ch) == 1, (base, accent)
            add(ch, (kind, accent, ord(base), offset))

    composed("AcH", ACUTE, "CLlNRSYZ")
    composed("AcL", ACUTE, "cnrsyz")
    composed("AcH", CARON, "CDdELlNRTt")
    composed("AcL", CARON, "cenr")
    composed("AcH", BREVE, "A")
    composed("AcL", BREVE, "a")
    composed("AcH", RING, "U")
    composed("AcL", RING, "u")
    composed("AcH", HUNGARUMLAUT, "OU")
    composed("AcL", HUNGARUMLAUT, "ou")
    composed("AcH", DOTACCENT, "Z")
    composed("AcL", DOTACCENT, "z")
    composed("AcL", CEDILLA, "sTt")
    composed("AcL", OGONEK, "Ee")
    # The capital S with cedilla is drawn with the ogonek.
    add("Ş", ("AcL", OGONEK, ord("S"), None))
    composed("AcC", OGONEK, "Aa", ".1 0")
    # D and d with stroke: a hyphen across the stem.
    add("Đ", ("AcC", HYPHEN, ord("D"), "-.15 -.05"))
    add("Ð", ("AcC", HYPHEN, ord("D"), "-.15 -.05"))
    add("đ", ("AcC", HYPHEN, ord("d"), ".15 .17"))

    for ch, digits in (
            ("⌐", "00000000fcc0c0000000"), ("¬", "00000000fc0c0c000000"),
            ("░", "88228822882288228822"), ("▒", "aa55aa55aa55aa55aa55"),
            ("▓", "77dd77dd77dd77dd77dd"), ("│", "18181818181818181818"),
            ("┤", "1818181818f818181818"), ("╡", "181818f818f818181818"),
            ("╢", "3636363636f636363636"), ("╖", "0000000000fe36363636"),
            ("╕", "000000f818f818181818"), ("╣", "363636f606f636363636"),
            ("║", "36363636363636363636"), ("╗", "000000fe06f636363636"),
            ("╝", "363636f606fe00000000"), ("╜", "3636363636fe00000000"),
            ("╛", "181818f818f800000000"), ("┐", "0000000000f818181818"),
            ("└", "18181818181f00000000"), ("┴", "1818181818ff00000000"),
            ("┬", "0000000000ff18181818"), ("├", "18181818181f18181818"),
            ("─", "0000000000ff00000000"), ("┼", "1818181818ff18181818"),
            ("╞", "1818181f181f18181818"), ("╟", "36363636363736363636"),
            ("╚", "36363637303f00000000"), ("╔", "0000003f303736363636"),
            ("╩", "363636f700ff00000000"), ("╦", "000000ff00f736363636"),
            ("╠", "36363637303736363636"), ("═", "000000ff00ff00000000"),
            ("╬", "363636f700f736363636"), ("╧", "181818ff00ff00000000"),
            ("╨", "3636363636ff00000000"), ("╤", "000000ff00ff18181818"),
            ("╥", "0000000000ff36363636"), ("╙", "36363636363f00000000"),
            ("╘", "1818181f181f00000000"), ("╒", "0000001f181f18181818"),
            ("╓", "00000000003f36363636"), ("╫", "3636363636ff36363636"),
            ("╪", "181818ff18ff18181818"), ("┘", "1818181818f800000000"),
            ("┌", "00000000001f18181818"), ("█", "ffffffffffffffffffff"),
            ("▄", "0000000000ffffffffff"), ("▌", "f0f0f0f0f0f0f0f0f0f0"),
            ("▐", "0f0f0f0f0f0f0f0f0f0f"), ("▀", "ffffffffff0000000000"),
            ("■", "0000003c3c3c3c000000"), ("ı", "18181818000000000000"),
            ("þ", "00f0607c66667c60f000"), ("Þ", "f0607c666666667c60f0")):
        add(ch, bitmap(digits))

    add("\u00a0", empty())
    return cat


COMBINING = {ACUTE: "\u0301", CARON: "\u030c", BREVE: "\u0306", RING: "\u030a",
             HUNGARUMLAUT: "\u030b", DOTACCENT: "\u0307", CEDILLA: "\u0327", OGONEK: "\u0328"}

ACCENT_WORDS = {"acute": "ACUTE", "circumflex": "CIRCUMFLEX", "dieresis": "DIAERESIS",
                "grave": "GRAVE", "ring": "RING ABOVE", "tilde": "TILDE", "cedilla": "CEDILLA",
                "caron": "CARON"}


def check_accent_name(name, ch):
    """Guards the hand-typed letter list against its glyph names."""
    letter, accent = name[0], name[1:]
    case = "CAPITAL" if letter.isupper() else "SMALL"
    expected = f"LATIN {case} LETTER {letter.upper()} WITH {ACCENT_WORDS[accent]}"
    assert unicodedata.name(ch) == expected, (name, ch, unicodedata.name(ch))


# Codes that draw another glyph than their character's: 850 and 852 show ß as the Courier
# sharp s (437 shares the code with the Greek beta), 850 draws its cedilla as a bitmap and
# its middle dot as the dot accent, 852 its soft hyphen as a macron, and 863 its spacing
# acute and cedilla as the Courier quotes.
# Letters keep their own glyph (863 and 865 ù, 860 Í) and the 852 not sign keeps its bitmap:
# another letter, or nothing, in their place would change the text.
EXCEPTIONS = {
    (850, 225): std(251),
    (850, 247): bitmap("00004c3c000000000000"),
    (850, 250): std(199),
    (852, 225): std(251),
    (852, 240): std(197),
    (863, 161): std(39),
    (863, 165): std(184),
}


# Characters of today's text that no code page has: documents with Unicode input draw them
# from the glyph catalogue (tools/gen_glyph_catalogue.py), so no control-code slot carries one.
EXTRA_GLYPHS = ()
# The glyph of every character that neither the code page nor the catalogue has: a question
# mark in a box, standing for U+FFFD REPLACEMENT CHARACTER.
SUBSTITUTE_SLOT = 127
SUBSTITUTE = ("\ufffd", bitmap("7e5a464a4a424a7e0000"))
# Characters printed with the glyph of another one that looks the same where the catalogue
# does not draw them (file names in headers, other fonts).
ALIASES = (
    ("\u2010", "-"), ("\u2011", "-"), ("\u03bc", "µ"), ("\u2126", "Ω"), ("\u2211", "Σ"),
)


def cpp_string(text):
    out = []
    for ch in text:
        if ch == "\n":
            out.append("\\n")
        elif ch in "\\\"":
            out.append("\\" + ch)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def entry_text(recipe):
    kind, code, base, text = recipe
    return "{GlyphKind::%s, %d, %d, %s}" % (kind, code, base,
                                           "nullptr" if text is None else cpp_string(text))


def main():
    catalogue = build_catalogue()
    lines = [
        "// Generated by tools/gen_code_pages.py from the IBM definitions of the code pages;",
        "// edit the generator, not this file.",
        "",
        '#include "postscript/code_page_tables.h"',
        "",
        "namespace {",
        "",
        "// clang-format off",
    ]
    unlisted = []
    for cp in CODE_PAGES:
        lines.append(f"constexpr char16_t kCharacters{cp}[kHighGlyphCount] = {{")
        chars = [ord(bytes([code]).decode(f"cp{cp}")) for code in range(128, 256)]
        for row in range(0, 128, 8):
            lines.append("    " + " ".join("0x%04X," % c for c in chars[row:row + 8]))
        lines.append("};")
        lines.append("")
    lines.append("constexpr ExtraGlyph kExtraGlyphs[] = {")
    slots = set()
    for slot, ch, recipe in EXTRA_GLYPHS:
        assert 0 < slot < 32 and slot not in (9, 10, 12, 13, 26) and slot not in slots, slot
        slots.add(slot)
        lines.append(f"    {{{slot}, 0x{ord(ch):04X}, {entry_text(recipe)}}}, // "
                     f"{unicodedata.name(ch)}")
    lines.append(f"    {{{SUBSTITUTE_SLOT}, 0x{ord(SUBSTITUTE[0]):04X}, "
                 f"{entry_text(SUBSTITUTE[1])}}}, // {unicodedata.name(SUBSTITUTE[0])}")
    lines.append("};")
    lines.append("")
    lines.append("constexpr CharacterAlias kAliases[] = {")
    for ch, target in ALIASES:
        assert ord(target) < 128 or any(
            target in bytes(range(128, 256)).decode(f"cp{cp}") for cp in CODE_PAGES), target
        lines.append(f"    {{0x{ord(ch):04X}, 0x{ord(target):04X}}}, // {unicodedata.name(ch)}")
    lines.append("};")
    lines.append("")
    for cp in CODE_PAGES:
        lines.append(f"constexpr GlyphRecipe kCodePage{cp}[kHighGlyphCount] = {{")
        for code in range(128, 256):
            ch = bytes([code]).decode(f"cp{cp}")
            recipe = EXCEPTIONS.get((cp, code))
            if recipe is None:
                recipe = catalogue.get(ch)
            if recipe is None:
                recipe = empty()
                unlisted.append((cp, code, ch))
            name = unicodedata.name(ch, "")
            lines.append(f"    {entry_text(recipe)}, // {code} U+{ord(ch):04X} {name}")
        lines.append("};")
        lines.append("")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("} // namespace")
    lines.append("")
    lines.append("const GlyphRecipe* codePageTable(int codePage) {")
    lines.append("    switch (codePage) {")
    for cp in CODE_PAGES:
        lines.append(f"    case {cp}:")
        lines.append(f"        return kCodePage{cp};")
    lines.append("    default:")
    lines.append("        return nullptr;")
    lines.append("    }")
    lines.append("}")
    lines.append("")
    lines.append("const char16_t* codePageCharacters(int codePage) {")
    lines.append("    switch (codePage) {")
    for cp in CODE_PAGES:
        lines.append(f"    case {cp}:")
        lines.append(f"        return kCharacters{cp};")
    lines.append("    default:")
    lines.append("        return nullptr;")
    lines.append("    }")
    lines.append("}")
    lines.append("")
    lines.append("Span<ExtraGlyph> extraGlyphs() {")
    lines.append("    return {kExtraGlyphs, sizeof kExtraGlyphs / sizeof kExtraGlyphs[0]};")
    lines.append("}")
    lines.append("")
    lines.append("Span<CharacterAlias> characterAliases() {")
    lines.append("    return {kAliases, sizeof kAliases / sizeof kAliases[0]};")
    lines.append("}")
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else OUTPUT
    output.write_text("\n".join(lines) + "\n", encoding="utf-8")
    for cp, code, ch in unlisted:
        print(f"cp{cp} {code}: U+{ord(ch):04X} {unicodedata.name(ch, '?')} draws nothing",
              file=sys.stderr)


if __name__ == "__main__":
    main()
