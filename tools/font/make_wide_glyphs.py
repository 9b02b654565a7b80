#!/usr/bin/python3
"""Writes data/wide_glyphs.txt, the 16x16 glyphs of the characters two cells wide that a greeting
of one's own may use (Chinese, Japanese and Korean), one line each: "U+XXXX" and the 16 rows as
64 hex digits, row 0 first, each row's left byte then its right byte, bit 7 the leftmost pixel.
A text gives each such character two codes of its font, the left half and the right half.

    /usr/bin/python3 tools/font/make_wide_glyphs.py [OUT]

Needs Debian's unifont (GNU Unifont's glyphs as /usr/share/unifont/unifont.hex).

The scroller keeps the bottom pixel row of the screen where a line is shorter than the one
before, so every glyph must leave row 15 clear; GNU Unifont's ideographs fill all 16 rows. Such a
glyph loses one row: of two neighbouring rows, the pair that differ in the fewest pixels are
drawn as one (in a stroke running down they are the same row twice), and the rows below move up.

GNU Unifont is (c) 1998-2022 Roman Czyborra, Paul Hardy, Qianqian Fang, Andrew Miller, Johnnie
Weaver, David Corbett, Nils Moskopp, Rebecca Bettencourt et al., licensed under the SIL Open Font
License 1.1 (since version 13.0.04, as well as the GNU GPL 2+ with the font embedding
exception); the table is a modified version under the OFL (tools/font/OFL-Unifont.txt).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
HEX = "/usr/share/unifont/unifont.hex"
DEFAULT_OUT = os.path.join(ROOT, "data", "wide_glyphs.txt")
HEIGHT = 16
BOTTOM = HEIGHT - 1

# The blocks of characters two cells wide: CJK punctuation, kana, the ideographs of the Basic
# Multilingual Plane (extension A included), Hangul syllables, compatibility ideographs and
# the full-width forms.
WIDE = [
    (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF), (0x3100, 0x312F), (0x3130, 0x318F),
    (0x31F0, 0x31FF), (0x3200, 0x32FF), (0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xAC00, 0xD7A3),
    (0xF900, 0xFAFF), (0xFF01, 0xFF60), (0xFFE0, 0xFFE6),
]


def load_hex(path):
    glyphs = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            code, bitmap = line.strip().split(":")
            glyphs[int(code, 16)] = bitmap
    return glyphs


def fit_above_bottom(rows):
    """The rows with row 15 clear: two neighbouring rows merged where that loses least."""
    if not rows[BOTTOM]:
        return rows
    best = min(range(BOTTOM), key=lambda y: (bin(rows[y] ^ rows[y + 1]).count("1"), -y))
    return rows[:best] + [rows[best] | rows[best + 1]] + rows[best + 2:] + [0]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_OUT
    unifont = load_hex(HEX)
    lines = [
        "; The 16x16 glyphs of the characters two cells wide, made by tools/font/make_wide_glyphs.py:",
        "; the code point, then rows 0-15 as hex, left byte then right byte; row 15 always clear.",
        "; A modified version of GNU Unifont, under the SIL Open Font License 1.1",
        "; (tools/font/OFL-Unifont.txt).",
    ]
    for first, last in WIDE:
        for code in range(first, last + 1):
            bitmap = unifont.get(code)
            if bitmap is None or len(bitmap) != 64:
                continue
            rows = fit_above_bottom([int(bitmap[4 * y:4 * y + 4], 16) for y in range(HEIGHT)])
            if not any(rows):
                continue
            lines.append(f"U+{code:04X} " + "".join(f"{r:04X}" for r in rows))
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    print(f"make_wide_glyphs: {len(lines) - 4} glyphs")


if __name__ == "__main__":
    main()
