"""Lily of the valley: rows of small white bells hanging from arching stalks between broad
leaves, in a deep green night."""

import math

import cairo

import backdrop
import canvas
import foliage

TINT = backdrop.Tint(sky=[(0.0, (0.010, 0.035, 0.050)),
                          (0.45, (0.025, 0.075, 0.090)),
                          (0.80, (0.035, 0.095, 0.090)),
                          (1.0, (0.015, 0.040, 0.040))],
                     glow=(0.12, 0.32, 0.30), bokeh=(0.45, 0.70, 0.62))
SPARKLES = [(28, 28, 5.0), (294, 26, 4.5), (302, 100, 3.0), (20, 98, 3.0)]
# The bells: lit from the upper right, their mouths in shadow; below full white.
BELL = [(0.0, (0.74, 0.78, 0.76)), (0.6, (0.58, 0.64, 0.64)), (1.0, (0.36, 0.42, 0.44))]
BELL_EDGE = (0.20, 0.30, 0.28, 0.8)
STALK = (0.22, 0.42, 0.20)
LEAF_DARK = (0.04, 0.18, 0.08)
LEAF_MID = (0.12, 0.36, 0.16)
LEAF_LIGHT = (0.26, 0.52, 0.24)
LEAF_VEIN = (0.30, 0.56, 0.28)


def bell(ctx, x, y, size):
    """A bell hanging from (x, y): a round cup whose rim turns out in six small points."""
    ctx.save()
    ctx.translate(x, y + size * 0.5)
    ctx.move_to(-size * 0.45, size * 0.15)
    ctx.curve_to(-size * 0.55, -size * 0.55, size * 0.55, -size * 0.55, size * 0.45, size * 0.15)
    for i in range(6, -1, -1):
        px = -size * 0.5 + size * i / 6
        ctx.line_to(px, size * (0.34 if i % 2 else 0.22))
    ctx.close_path()
    gradient = canvas.with_stops(
        cairo.RadialGradient(size * 0.2, -size * 0.3, 0, 0, 0, size * 0.7), BELL)
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(*BELL_EDGE)
    ctx.set_line_width(0.5)
    ctx.stroke()
    ctx.restore()


def stalk(ctx, curve, count, size):
    """An arching stalk with its bells, each on a short curved stem, smaller towards the tip."""
    ctx.move_to(*curve[0])
    ctx.curve_to(*curve[1], *curve[2], *curve[3])
    ctx.set_source_rgb(*STALK)
    ctx.set_line_width(1.4)
    ctx.stroke()
    for i in range(count):
        t = 0.42 + 0.58 * i / max(1, count - 1)
        x, y = foliage.bezier(*curve, t)
        s = size * (1.1 - 0.45 * t)
        ctx.move_to(x, y)
        ctx.curve_to(x, y + s * 0.3, x + s * 0.1, y + s * 0.5, x + s * 0.1, y + s * 0.7)
        ctx.set_source_rgb(*STALK)
        ctx.set_line_width(0.7)
        ctx.stroke()
        bell(ctx, x + s * 0.1, y + s * 0.6, s)


def broad_leaf(ctx, curve, widest, lit):
    """The plant's two broad, pointed leaves with veins along them."""
    foliage.leaf(ctx, curve, widest, lit)
    for offset in (-0.5, 0.5):
        points = [foliage.bezier(*curve, i / 20) for i in range(21)]
        ctx.move_to(*points[1])
        for i, (px, py) in enumerate(points[2:-2], start=2):
            t = i / 20
            ax, ay = points[i + 1][0] - px, points[i + 1][1] - py
            norm = math.hypot(ax, ay) or 1.0
            w = widest * offset * math.sin(math.pi * t ** 0.75)
            ctx.line_to(px - ay / norm * w, py + ax / norm * w)
        ctx.set_source_rgba(*LEAF_VEIN, 0.45)
        ctx.set_line_width(0.45)
        ctx.stroke()


LEAVES = [
    (((118, 250), (84, 200), (60, 160), (50, 112)), 19, -1),
    (((202, 250), (236, 200), (260, 160), (270, 112)), 19, 1),
    (((150, 250), (128, 206), (110, 170), (104, 134)), 15, 1),
    (((170, 250), (192, 206), (210, 170), (216, 134)), 15, -1),
]
STALKS = [
    (((150, 250), (140, 170), (120, 120), (84, 108)), 8, 14),
    (((170, 250), (180, 170), (200, 124), (236, 110)), 8, 14),
    (((160, 250), (160, 190), (158, 150), (140, 134)), 6, 12),
    (((96, 250), (90, 212), (60, 186), (30, 186)), 6, 12),
    (((224, 250), (230, 212), (260, 186), (290, 186)), 6, 12),
]


def bouquet(ctx):
    for curve, widest, lit in LEAVES[:2]:
        broad_leaf(ctx, curve, widest, lit)
    for curve, count, size in STALKS:
        stalk(ctx, curve, count, size)
    for curve, widest, lit in LEAVES[2:]:
        broad_leaf(ctx, curve, widest, lit)
