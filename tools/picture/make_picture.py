"""Draws the intro's opening picture, or another of its pictures, and writes it as a BMP.

usage: make_picture.py [OUT.bmp] [--preview OUT.png] [--bare BARE.bmp] [--scene NAME]
"""

import argparse
import os
import sys

# Run from the source tree: leave no bytecode caches in it.
sys.dont_write_bytecode = True

import numpy as np

import bmp
import caption
import preview
import quantise
import scene

WHITE = 255
# Index 255 is kept for the white greeting text, so the picture gets the other 255.
PICTURE_COLOURS = 255
# Where the flowers and caption differ from the bare sky, detail matters more than smoothness.
FOREGROUND_STEP = 0.02
FOREGROUND_IMPORTANCE = 4.0
SKY_DITHER = 1.6
FOREGROUND_DITHER = 0.0
DEFAULT_OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "picture.bmp")


def _to_register(level):
    """6-bit DAC level to the 8-bit byte whose top six bits are that level."""
    return level * 4 + (level >> 4)


def _remap(picture, sky, levels):
    foreground = np.abs(picture - sky).max(axis=2) > FOREGROUND_STEP
    dither = np.where(foreground, FOREGROUND_DITHER, SKY_DITHER)
    return quantise.remap(quantise.to_dac(picture), levels, dither).astype(np.uint8)


def build(name="lilies"):
    """Returns the 256x3 palette, the 200x320 pixel indices, and the same picture without its
    caption in that palette (whose rose and outline colours a title drawn there uses)."""
    picture, sky = scene.render(name=name)
    foreground = np.abs(picture - sky).max(axis=2) > FOREGROUND_STEP
    dac = quantise.to_dac(picture)
    importance = np.where(foreground, FOREGROUND_IMPORTANCE, 1.0)
    levels = quantise.palette(dac, importance, PICTURE_COLOURS)
    pixels = _remap(picture, sky, levels)
    bare, _ = scene.render(with_caption=False, name=name)
    bare_pixels = _remap(bare, sky, levels)

    palette = np.zeros((bmp.COLOURS, 3), dtype=np.uint8)
    palette[:len(levels)] = _to_register(levels)
    palette[WHITE] = 255
    return palette, pixels, bare_pixels


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=DEFAULT_OUT)
    parser.add_argument("--preview", help="also write a 960x720 PNG of what the screen shows")
    parser.add_argument("--bare", help="also write the picture without its caption")
    parser.add_argument("--scene", default="lilies", choices=sorted(scene.LAYOUTS),
                        help="which picture (default: the intro's own lilies)")
    args = parser.parse_args(argv)
    try:
        caption.check_font()
    except caption.FontMissing as e:
        print(f"make_picture: {e}", file=sys.stderr)
        return 1
    palette, pixels, bare_pixels = build(args.scene)
    try:
        bmp.write(args.out, palette, pixels)
        if args.bare:
            bmp.write(args.bare, palette, bare_pixels)
        if args.preview:
            preview.write_png(args.preview, preview.view(palette, pixels))
    except OSError as e:
        print(f"make_picture: cannot write: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
