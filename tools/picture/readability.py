"""How well white text reads over a picture: the share of its pixels on which white has less
than 3:1 contrast (WCAG 2), as vesna measures a photo.

usage: readability.py PICTURE.bmp...
"""

import sys

sys.dont_write_bytecode = True

import numpy as np

import bmp

WEIGHTS = np.array([0.2126, 0.7152, 0.0722])
# The brightest luminance white text still has 3:1 on.
TEXT_LUMINANCE = 1.05 / 3 - 0.05


def low_contrast_share(palette, pixels):
    encoded = (palette.astype(np.float64) // 4) / 63
    linear = np.where(encoded <= 0.04045, encoded / 12.92, ((encoded + 0.055) / 1.055) ** 2.4)
    luminance = linear @ WEIGHTS
    return float((luminance[pixels] > TEXT_LUMINANCE).mean())


def main(argv):
    for path in argv:
        palette, pixels = bmp.read(path)
        print(f"{path}: {low_contrast_share(palette, pixels) * 100:.1f} % below 3:1")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
