#!/usr/bin/python3
"""Writes data/glyphs.txt, every 8x16 glyph a greeting of one's own may use, one line each:
"U+XXXX" and the 16 rows as 32 hex digits, row 0 first, bit 7 the leftmost pixel.

    /usr/bin/python3 tools/font/make_glyphs.py [OUT [COMPOSITIONS]]

It also writes data/compositions.txt: for each glyph of a letter with accents, the letter and
the combining marks it is made of in canonical order ("U+1EA5 U+0061 U+0302 U+0301"), so that a
text typed with combining marks finds the glyph.

Needs Debian's xfonts-terminus (the bold 16-pixel Terminus Font with Unicode coverage) and
unifont (GNU Unifont's glyphs as /usr/share/unifont/unifont.hex).
The glyphs are taken, first match wins, from:
  1. tools/font/symbols.txt, our own hearts, flowers, stars and faces;
  2. our own Vietnamese letters, Terminus's base letters with marks composed here, since no
     16-pixel Terminus has them;
  3. data/font.txt, the built-in font, for every character of code page 866, so a text of one's
     own shows those exactly as the built-in greeting does (and и, й as redrawn there);
  4. ter-u16b_unicode.pcf.gz: Latin with its diacritics, Greek, Cyrillic, punctuation, symbols;
  5. GNU Unifont for Georgian and Armenian, which Terminus lacks, made bold (each row ORed with
     itself one pixel to the right) to stand beside Terminus's bold letters.

The scroller keeps the bottom pixel row of the screen where a line is shorter than the one
before, so a glyph lit in its bottom row (row 15) would smear up the screen. Every glyph here has
row 15 clear: a mark below the baseline that reaches it (the comma of ș, ț, ģ) loses one of two
equal rows or moves up into a free row; what cannot be drawn that way is left out.
Box drawing and blocks that reach the bottom row are left out as they are (their strokes are
meant to meet the next cell's). Left out as well: control and formatting characters, combining
marks, private use, and Hebrew (the scroller writes left to right only).

Terminus Font is (c) 2010-2014 Dimitar Toshkov Zhekov, under the SIL Open Font License 1.1
(tools/font/OFL.txt); GNU Unifont is (c) 1998-2022 Roman Czyborra, Paul Hardy et al., under the
SIL Open Font License 1.1 since its version 13.0.04 (tools/font/OFL-Unifont.txt); the table is a
modified version of both under that licence.
"""
import gzip
import os
import re
import struct
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
from make_font import cp866_char  # noqa: E402  (the built-in font's byte -> character)

PCF = "/usr/share/fonts/X11/misc/ter-u16b_unicode.pcf.gz"
UNIFONT = "/usr/share/unifont/unifont.hex"
# Georgian (Mkhedruli, Mtavruli, Nuskhuri) and Armenian with its ligatures.
UNIFONT_RANGES = [(0x10A0, 0x10FF), (0x1C90, 0x1CBF), (0x2D00, 0x2D2F), (0x0530, 0x058F),
                  (0xFB13, 0xFB17)]
SYMBOLS = os.path.join(HERE, "symbols.txt")
BUILTIN = os.path.join(ROOT, "data", "font.txt")
DEFAULT_OUT = os.path.join(ROOT, "data", "glyphs.txt")
DEFAULT_COMPOSITIONS = os.path.join(ROOT, "data", "compositions.txt")
HEIGHT = 16
BOTTOM = HEIGHT - 1

# PCF table types and format bits.
PCF_METRICS, PCF_BITMAPS, PCF_ENCODINGS = 4, 8, 32
PCF_BYTE_MSB, PCF_BIT_MSB, PCF_COMPRESSED = 4, 8, 0x100


def fail(message):
    sys.exit(f"make_glyphs: {message}")


def grid_rows(lines, where):
    if len(lines) != HEIGHT or any(not re.fullmatch(r"[#.]{8}", r) for r in lines):
        fail(f"{where}: a glyph is 16 rows of 8 '#' or '.'")
    return [int(r.replace("#", "1").replace(".", "0"), 2) for r in lines]


def load_grids(path, header):
    """Glyph grids: a header line matching `header` (its group 1 names the glyph), 16 rows."""
    glyphs, name, rows = {}, None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split(";")[0].strip()
            match = re.fullmatch(header, line)
            if match:
                name, rows = match.group(1), []
            elif line and name is not None:
                rows.append(line)
                if len(rows) == HEIGHT:
                    glyphs[name] = grid_rows(rows, f"{path}: {name}")
                    name = None
    return glyphs


def load_pcf(path):
    """The glyphs of an 8-pixel-wide PCF font, placed in a 16-row cell, keyed by code point."""
    try:
        data = gzip.open(path).read()
    except OSError as error:
        fail(f"{path}: {error} (Debian's xfonts-terminus installs it)")
    if data[:4] != b"\x01fcp":
        fail(f"{path}: not a PCF font")
    (count,) = struct.unpack_from("<i", data, 4)
    offsets = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<4i", data, 8 + 16 * i)
        offsets[kind] = offset

    def table(kind):
        (fmt,) = struct.unpack_from("<i", data, offsets[kind])
        return offsets[kind] + 4, fmt, ">" if fmt & PCF_BYTE_MSB else "<"

    at, fmt, order = table(PCF_METRICS)
    metrics = []
    if fmt & PCF_COMPRESSED:
        (n,) = struct.unpack_from(order + "h", data, at)
        for i in range(n):
            left, right, _, ascent, descent = (b - 0x80 for b in data[at + 2 + 5 * i:at + 7 + 5 * i])
            metrics.append((left, right, ascent, descent))
    else:
        (n,) = struct.unpack_from(order + "i", data, at)
        for i in range(n):
            left, right, _, ascent, descent = struct.unpack_from(order + "5h", data, at + 4 + 12 * i)
            metrics.append((left, right, ascent, descent))

    at, fmt, order = table(PCF_BITMAPS)
    (n,) = struct.unpack_from(order + "i", data, at)
    starts = struct.unpack_from(order + f"{n}i", data, at + 4)
    bitmaps = data[at + 4 + 4 * n + 16:]
    pad, msb_first = 1 << (fmt & 3), fmt & PCF_BIT_MSB

    at, fmt, order = table(PCF_ENCODINGS)
    first2, last2, first1, last1, _ = struct.unpack_from(order + "5h", data, at)
    columns = last2 - first2 + 1
    indices = struct.unpack_from(order + f"{columns * (last1 - first1 + 1)}H", data, at + 10)

    glyphs = {}
    for k, index in enumerate(indices):
        if index == 0xFFFF:
            continue
        left, right, ascent, descent = metrics[index]
        if left < 0 or right > 8 or ascent > 12 or descent > 4:
            fail(f"{path}: glyph {index} does not fit an 8x16 cell")
        stride = (right - left + 7) // 8
        stride = (stride + pad - 1) // pad * pad
        rows = [0] * HEIGHT
        for y in range(ascent + descent):
            bits = bitmaps[starts[index] + y * stride]
            if not msb_first:
                bits = int(f"{bits:08b}"[::-1], 2)
            rows[12 - ascent + y] = bits >> left
        glyphs[(first1 + k // columns) * 256 + first2 + k % columns] = rows
    return glyphs


def load_unifont(path):
    """The one-cell glyphs of UNIFONT_RANGES, made bold."""
    glyphs = {}
    try:
        lines = open(path, encoding="ascii").read().split()
    except OSError as error:
        fail(f"{path}: {error} (Debian's unifont installs it)")
    for line in lines:
        code, bitmap = line.split(":")
        code = int(code, 16)
        if len(bitmap) != 32 or not any(a <= code <= b for a, b in UNIFONT_RANGES):
            continue
        rows = [int(bitmap[2 * y:2 * y + 2], 16) for y in range(HEIGHT)]
        glyphs[code] = [r | (r >> 1) for r in rows]
    return glyphs


def load_builtin():
    glyphs = load_grids(BUILTIN, r"glyph ([0-9A-F]{2})")
    return {ord(cp866_char(int(byte, 16))): rows for byte, rows in glyphs.items()
            if int(byte, 16) != 0}


def bits(*rows):
    return [int(r.replace("#", "1").replace(".", "0"), 2) for r in rows]


# Marks for Vietnamese, each a list of rows. Bold two-row marks stand over a small letter (in
# rows 2-3, or 0-1 above a circumflex or breve) or alone over a capital (rows 0-1).
TONES = {
    "\u0300": bits("..##....", "...##..."),  # grave
    "\u0301": bits("...##...", "..##...."),  # acute
    "\u0303": bits(".###.##.", "##.###.."),  # tilde
    "\u0309": bits("..###...", "....##.."),  # hook above
}
# A small letter's hook above with no mark under it has room for three rows.
TALL_HOOK = bits("..###...", "....##..", "...##...")
# Over a capital with a circumflex or breve there are only rows 0-1: thin marks, side by side,
# the circumflex or breve on the left and the tone on the right as Vietnamese type sets them.
THIN_MODIFIERS = {"\u0302": bits("..#.....", ".#.#...."), "\u0306": bits(".#..#...", "..##....")}
THIN_TONES = {
    "\u0300": bits(".....#..", "......#."),
    "\u0301": bits("......#.", ".....#.."),
    "\u0303": bits(".....#.#", "....#.#."),
    "\u0309": bits(".....##.", "......#."),
}
DOT_BELOW = bits("...##...", "...##...")
DOT_BELOW_ROW = 13
MODIFIER_LETTERS = {"\u0302": {"a": "â", "e": "ê", "o": "ô", "A": "Â", "E": "Ê", "O": "Ô"},
                    "\u0306": {"a": "ă", "A": "Ă"}}
# A capital's body one row shorter, below a mark: taken from Terminus's own accented capitals.
ACCENTED_CAPITAL = {"A": "À", "E": "È", "I": "Ì", "O": "Ò", "U": "Ù", "Y": "Ý"}


def with_rows(glyph, top, rows):
    out = list(glyph)
    for k, r in enumerate(rows):
        out[top + k] |= r
    return out


def cleared(glyph, first, last):
    return [0 if first <= y <= last else r for y, r in enumerate(glyph)]


def add_horn(glyph, small):
    """The horn of ơ, ư: a stroke out of the letter's top right corner."""
    top = next(y for y, r in enumerate(glyph) if r and y > (3 if small else 1))
    out = list(glyph)
    out[top - 1] |= 0b00000011
    out[top] |= 0b00000011 if out[top] & 0b00000100 else 0b00000110
    return out


def compose_vietnamese(ch, font):
    """Our own glyph of a Vietnamese letter: a Terminus base and marks drawn here."""
    parts = unicodedata.normalize("NFD", ch)
    base, marks = parts[0], parts[1:]
    small = base.islower()
    modifier = next((m for m in marks if m in MODIFIER_LETTERS), None)
    horn = "\u031b" in marks
    tone = next((m for m in marks if m in TONES), None)
    dot = "\u0323" in marks
    if small:
        letter = MODIFIER_LETTERS[modifier][base] if modifier else ("ı" if base == "i" and tone else base)
        glyph = list(font[ord(letter)])
        if horn:
            glyph = add_horn(glyph, True)
        if tone == "\u0309" and not modifier:
            glyph = with_rows(glyph, 1, TALL_HOOK)
        elif tone:
            glyph = with_rows(glyph, 0 if modifier else 2, TONES[tone])
    else:
        above = modifier or tone
        glyph = list(font[ord(ACCENTED_CAPITAL[base])]) if above else list(font[ord(base)])
        glyph = cleared(glyph, 0, 2) if above else glyph
        if horn:
            glyph = add_horn(glyph, False)
        if modifier and tone:
            glyph = with_rows(with_rows(glyph, 0, THIN_MODIFIERS[modifier]), 0, THIN_TONES[tone])
        elif modifier:
            glyph = list(font[ord(MODIFIER_LETTERS[modifier][base])])
        elif tone:
            glyph = with_rows(glyph, 0, TONES[tone])
    if dot:
        if base == "y":
            glyph = with_rows(glyph, DOT_BELOW_ROW - 1, bits("##......", "##......"))
        else:
            glyph = with_rows(glyph, DOT_BELOW_ROW, DOT_BELOW)
    return glyph


def vietnamese_letters():
    """The letters of Vietnamese beyond the basic Latin ones: Latin Extended Additional's
    Vietnamese range and the horned letters."""
    return [chr(c) for c in range(0x1EA0, 0x1EFA)] + ["Ơ", "ơ", "Ư", "ư"]


def clear_bottom(glyph):
    """The glyph with row 15 clear, or None when that cannot be done without changing it."""
    if not glyph[BOTTOM]:
        return glyph
    below = list(range(12, HEIGHT))
    for y in reversed(below[:-1]):  # two equal lit rows in the mark below: keep one
        if glyph[y] and glyph[y] == glyph[y + 1]:
            return glyph[:y] + glyph[y + 1:] + [0]
    for y in below[:-1]:  # a free row under the letter: the mark moves up into it
        if not glyph[y]:
            return glyph[:y] + glyph[y + 1:] + [0]
    return None


def squeezed(glyph):
    """The glyph one row shorter, row 15 clear: of two neighbouring rows, the pair that differ in
    the fewest pixels drawn as one. For Unifont's letters whose tails reach the bottom row."""
    best = min(range(BOTTOM), key=lambda y: (bin(glyph[y] ^ glyph[y + 1]).count("1"), -y))
    return glyph[:best] + [glyph[best] | glyph[best + 1]] + glyph[best + 2:] + [0]


def left_out(code):
    category = unicodedata.category(chr(code))
    return category in ("Cc", "Cf", "Co", "Mn", "Me", "Zl", "Zp") or 0x0590 <= code <= 0x05FF


def is_box_drawing(code):
    """Box drawing and blocks: their strokes meet the next cell's, so they are kept as drawn."""
    return 0x2500 <= code <= 0x259F


def write_compositions(path, codes):
    """The letter and combining marks of every glyph that is a letter with accents."""
    lines = [
        "; The glyphs of data/glyphs.txt that are a letter with accents, made by",
        "; tools/font/make_glyphs.py: the glyph's code point, its letter's and its combining marks'",
        "; in canonical order.",
    ]
    for code in codes:
        parts = unicodedata.normalize("NFD", chr(code))
        marks = parts[1:]
        if marks and len(marks) <= 2 and ord(parts[0]) in codes and all(
                unicodedata.combining(m) for m in marks):
            lines.append(" ".join(f"U+{ord(ch):04X}" for ch in chr(code) + parts))
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    compositions = sys.argv[2] if len(sys.argv) > 2 else DEFAULT_COMPOSITIONS
    terminus = load_pcf(PCF)
    builtin = load_builtin()
    symbols = {int(name[2:], 16): rows for name, rows in load_grids(SYMBOLS, r"glyph (U\+[0-9A-F]{4,6})").items()}
    unifont = load_unifont(UNIFONT)
    font = dict(terminus)
    font.update(builtin)
    vietnamese = {ord(ch): compose_vietnamese(ch, font) for ch in vietnamese_letters()
                  if ord(ch) not in terminus}
    table = {}
    for source in (unifont, terminus, builtin, vietnamese, symbols):  # later sources win
        table.update(source)
    lines = [
        "; Every 8x16 glyph a greeting of one's own may use, made by tools/font/make_glyphs.py:",
        "; the code point, then rows 0-15 as hex, bit 7 the leftmost pixel; row 15 always clear.",
        "; A modified version of Terminus Font, (c) 2010-2014 Dimitar Toshkov Zhekov, licensed",
        "; under the SIL Open Font License 1.1 (tools/font/OFL.txt), with glyphs drawn for vesna",
        "; and Georgian and Armenian from GNU Unifont (OFL 1.1, tools/font/OFL-Unifont.txt).",
    ]
    dropped = []
    for code in sorted(table):
        if left_out(code):
            continue
        glyph = table[code] if is_box_drawing(code) and table[code][BOTTOM] else clear_bottom(table[code])
        if glyph is None and code in unifont and code not in terminus:
            glyph = squeezed(table[code])
        glyph = None if glyph is not None and glyph[BOTTOM] else glyph
        if glyph is None:
            dropped.append(code)
            continue
        lines.append(f"U+{code:04X} " + "".join(f"{r:02X}" for r in glyph))
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    write_compositions(compositions, {int(line[2:].split()[0], 16) for line in lines[5:]})
    print(f"make_glyphs: {len(lines) - 5} glyphs")
    if dropped:
        print("make_glyphs: lit in the bottom row, left out: "
              + " ".join(f"U+{c:04X}" for c in dropped))


if __name__ == "__main__":
    main()
