"""Tulips: cups of three shaded petals in reds and purples on tall stems with broad leaves,
against a dusky teal sky."""

import math

import backdrop
import foliage
import petal

TINT = backdrop.Tint(sky=[(0.0, (0.010, 0.040, 0.070)),
                          (0.45, (0.030, 0.090, 0.120)),
                          (0.80, (0.050, 0.110, 0.130)),
                          (1.0, (0.020, 0.040, 0.060))],
                     glow=(0.10, 0.28, 0.32), bokeh=(0.35, 0.60, 0.62))
SPARKLES = [(30, 26, 5.0), (292, 30, 4.5), (302, 96, 3.0), (20, 92, 3.0)]
# Each tulip's petal from base to rim: a dark heart, the body, the lit edge.
COLOURS = {
    "red": [(0.0, (0.30, 0.02, 0.06)), (0.45, (0.72, 0.06, 0.12)), (1.0, (0.90, 0.30, 0.32))],
    "crimson": [(0.0, (0.28, 0.01, 0.10)), (0.45, (0.62, 0.04, 0.22)), (1.0, (0.86, 0.28, 0.44))],
    "purple": [(0.0, (0.16, 0.03, 0.20)), (0.45, (0.42, 0.10, 0.50)), (1.0, (0.66, 0.36, 0.74))],
    "coral": [(0.0, (0.34, 0.06, 0.04)), (0.45, (0.78, 0.24, 0.12)), (1.0, (0.92, 0.46, 0.30))],
}
EDGE = (0.18, 0.0, 0.05, 0.8)
SHADOW = (0.10, 0.0, 0.06, 0.55)


def flower(ctx, x, y, size, lean, colour):
    """A tulip head whose base is at (x, y), leaning by `lean` from upright."""
    stops = COLOURS[colour]
    petal.at(ctx, x, y, lean)
    # The back petal, darker, then two at the sides, then the one in front.
    for angle, length, width, dark in ((0.0, 1.0, 0.62, 0.45), (-0.30, 0.96, 0.55, 0.15),
                                       (0.30, 0.96, 0.55, 0.30), (0.0, 0.92, 0.58, 0.0)):
        petal.at(ctx, 0, 0, petal.UP + angle)
        petal.path(ctx, size * length, size * width, widest=0.62, tip=0.35)
        shape = ctx.copy_path()
        petal.fill(ctx, size * length, stops, EDGE, 0.6)
        ctx.append_path(shape)
        petal.shade(ctx, SHADOW, 0, -size * width * 0.1, 0, size * width * 0.5)
        if dark:
            ctx.append_path(shape)
            ctx.set_source_rgba(*SHADOW[:3], dark)
            ctx.fill()
        ctx.restore()
    ctx.restore()


# Broad leaves: (base, control 1, control 2, tip), widest half-width, lit side.
LEAVES = [
    (((150, 250), (120, 200), (90, 180), (52, 176)), 12, -1),
    (((172, 250), (205, 205), (240, 186), (276, 188)), 12, 1),
    (((140, 250), (100, 226), (60, 220), (16, 232)), 10, -1),
    (((182, 250), (226, 228), (268, 222), (310, 236)), 10, 1),
    (((160, 250), (150, 215), (128, 190), (112, 160)), 9, 1),
    (((164, 250), (178, 220), (200, 196), (214, 168)), 9, -1),
]
# Stems from the bottom and the flowers at their tops: base, control, top; size, colour.
TULIPS = [
    ((150, 250), (110, 180), (70, 130), 40, "crimson"),
    ((170, 250), (210, 180), (252, 128), 40, "purple"),
    ((156, 250), (140, 184), (120, 124), 44, "red"),
    ((164, 250), (182, 184), (200, 128), 44, "coral"),
    ((160, 250), (160, 204), (160, 150), 46, "red"),
    ((146, 250), (80, 210), (34, 170), 34, "purple"),
    ((176, 250), (240, 210), (288, 172), 34, "crimson"),
]


def bouquet(ctx):
    for curve, widest, lit in LEAVES[:4]:
        foliage.leaf(ctx, curve, widest, lit)
    for base, control, top, size, colour in TULIPS:
        foliage.stem(ctx, (base, control, control, top), 2.4)
        lean = math.atan2(top[0] - control[0], control[1] - top[1]) * 0.8
        flower(ctx, *top, size * 0.8, lean, colour)
    for curve, widest, lit in LEAVES[4:]:
        foliage.leaf(ctx, curve, widest, lit)
