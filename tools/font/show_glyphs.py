#!/usr/bin/python3
"""Draws lines of text in the greeting glyphs of data/glyphs.txt as a PNG, white on dark
violet, each pixel a 4x5 block (the screen's pixels are that much taller than wide).

    /usr/bin/python3 tools/font/show_glyphs.py docs/glyphs.png

With no lines given it draws docs/greeting.md's picture: our own symbols and emoji, the
Vietnamese letters with stacked marks, and greetings in some of the languages the glyphs cover.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data", "glyphs.txt")
SCALE_X, SCALE_Y = 4, 5
BACKGROUND, INK = (40, 20, 60), (255, 255, 255)

DEFAULT_LINES = [
    "♥ ♡ ❤ ❣ ★ ☺ ✿ ❀ 🌷 🌸 🌹",
    "🌺 🌼 💐 🙂 😊 😘 😍 💖 💕 💗",
    "ấ ầ ẩ ẫ ậ ắ ằ ẳ ẵ ặ ế ề ể ễ ệ ố ồ ổ ỗ ộ",
    "ớ ờ ở ỡ ợ ứ ừ ử ữ ự ả ạ ẻ ẹ ỉ ị ỏ ọ ủ ụ",
    "Ấ Ầ Ẩ Ẫ Ậ Ắ Ằ Ẳ Ẵ Ặ Ế Ề Ể Ễ Ệ Ố Ồ Ổ Ỗ Ộ",
    "Ớ Ờ Ở Ỡ Ợ Ứ Ừ Ử Ữ Ự Ỳ Ỷ Ỹ Ỵ ỳ ỷ ỹ ỵ Đ đ",
    "",
    "Chúc mừng ngày Quốc tế Phụ nữ 8/3! 🌷",
    "Wszystkiego najlepszego, Dzień Kobiet ♥",
    "Auguri per la festa della donna! 💐",
    "З 8 Березня — весни та любові! 🌸",
    "Χρόνια πολλά για την Ημέρα της Γυναίκας",
    "Құттықтаймын, анашым! Сүйемін ❤",
]


def load_table():
    glyphs = {}
    with open(TABLE, encoding="ascii") as f:
        for line in f:
            if line.startswith("U+"):
                code, rows = line.split()
                glyphs[int(code[2:], 16)] = bytes.fromhex(rows)
    return glyphs


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(row) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: show_glyphs.py OUT.png [LINE ...]")
    lines = sys.argv[2:] or DEFAULT_LINES
    glyphs = load_table()
    missing = sorted({c for line in lines for c in line if ord(c) not in glyphs})
    if missing:
        sys.exit("show_glyphs: no glyph for " + " ".join(f"U+{ord(c):04X}" for c in missing))
    columns = max(len(line) for line in lines) + 2
    width, height = columns * 8 * SCALE_X, (len(lines) + 2) * 16 * SCALE_Y
    pixels = [[BACKGROUND] * (columns * 8) for _ in range((len(lines) + 2) * 16)]
    for y, line in enumerate(lines):
        for x, ch in enumerate(line):
            for r, bits in enumerate(glyphs[ord(ch)]):
                for b in range(8):
                    if bits & (0x80 >> b):
                        pixels[(y + 1) * 16 + r][(x + 1) * 8 + b] = INK
    rows = []
    for row in pixels:
        wide = [channel for pixel in row for channel in pixel * SCALE_X]
        rows.extend([wide] * SCALE_Y)
    write_png(sys.argv[1], width, height, rows)


if __name__ == "__main__":
    main()
