"""Snowdrops, the first flowers of spring: white bells hanging from arching stems over the last
snow, under a cold clear night."""

import math

import cairo

import backdrop
import canvas
import foliage
import petal

TINT = backdrop.Tint(sky=[(0.0, (0.010, 0.020, 0.080)),
                          (0.45, (0.030, 0.060, 0.150)),
                          (0.80, (0.050, 0.090, 0.180)),
                          (1.0, (0.030, 0.050, 0.110))],
                     glow=(0.20, 0.30, 0.52), bokeh=(0.50, 0.60, 0.85))
SPARKLES = [(30, 28, 5.0), (294, 24, 4.5), (304, 98, 3.0), (16, 96, 3.0), (200, 98, 2.5)]
# The outer tepals from their top at the stalk to their tip: moonlit white, kept a little
# below white so text still reads where a bell is.
TEPAL = [(0.0, (0.55, 0.60, 0.70)), (0.5, (0.80, 0.83, 0.90)), (1.0, (0.70, 0.74, 0.84))]
TEPAL_EDGE = (0.30, 0.34, 0.50, 0.8)
INNER = (0.62, 0.70, 0.66)
INNER_MARK = (0.16, 0.46, 0.22)
OVARY = (0.20, 0.44, 0.22)
STEM = (0.20, 0.40, 0.26)
LEAF = ((0.08, 0.22, 0.16), (0.24, 0.42, 0.32))
SNOW = [(0.0, (0.30, 0.36, 0.52)), (0.5, (0.22, 0.27, 0.42)), (1.0, (0.12, 0.15, 0.28))]


def bell(ctx, x, y, size, swing):
    """A snowdrop hanging from (x, y): a green ovary, the inner tepals' green-marked cup, and
    three outer tepals, the middle one in front."""
    petal.at(ctx, x, y, swing)
    ctx.arc(0, size * 0.1, size * 0.14, 0, 2 * math.pi)
    ctx.set_source_rgb(*OVARY)
    ctx.fill()
    ctx.save()
    ctx.translate(0, size * 0.2)
    # The inner cup, showing between the outer tepals.
    ctx.move_to(-size * 0.2, 0)
    ctx.curve_to(-size * 0.24, size * 0.4, -size * 0.14, size * 0.62, 0, size * 0.64)
    ctx.curve_to(size * 0.14, size * 0.62, size * 0.24, size * 0.4, size * 0.2, 0)
    ctx.close_path()
    ctx.set_source_rgb(*INNER)
    ctx.fill()
    ctx.arc(0, size * 0.56, size * 0.09, 0, math.pi)
    ctx.set_source_rgb(*INNER_MARK)
    ctx.fill()
    for angle, length, width in ((0.42, 0.86, 0.36), (-0.42, 0.86, 0.36), (0.0, 0.92, 0.42)):
        petal.at(ctx, 0, 0, math.pi / 2 + angle)
        petal.path(ctx, size * length, size * width, widest=0.6, tip=0.6)
        petal.fill(ctx, size * length, TEPAL, TEPAL_EDGE, 0.5)
        ctx.restore()
    ctx.restore()
    ctx.restore()


def plant(ctx, base, top, size, bend):
    """A stem rising from `base` and arching over at `top` to hang its bell."""
    (bx, by), (tx, ty) = base, top
    ctx.move_to(bx, by)
    ctx.curve_to(bx, by - (by - ty) * 0.6, tx, ty - 4, tx + bend * size * 0.35, ty)
    ctx.set_source_rgb(*STEM)
    ctx.set_line_width(1.3)
    ctx.stroke()
    bell(ctx, tx + bend * size * 0.35, ty, size, -bend * 0.35)


def drift(ctx, left, right, top, bottom):
    """A bank of snow: a soft hump, lit from above."""
    ctx.move_to(left, bottom)
    ctx.curve_to(left + (right - left) * 0.2, top, left + (right - left) * 0.7, top,
                 right, bottom)
    ctx.close_path()
    gradient = canvas.with_stops(cairo.LinearGradient(0, top, 0, bottom), SNOW)
    ctx.set_source(gradient)
    ctx.fill()


LEAVES = [
    (((120, 236), (116, 200), (108, 176), (100, 150)), 3.5, 1),
    (((128, 236), (136, 206), (144, 186), (150, 164)), 3.5, -1),
    (((188, 236), (186, 206), (180, 186), (172, 160)), 3.5, 1),
    (((196, 236), (204, 200), (214, 180), (224, 158)), 3.5, -1),
    (((60, 238), (56, 212), (46, 194), (36, 176)), 3.0, 1),
    (((262, 238), (268, 212), (276, 196), (286, 176)), 3.0, -1),
]
# Base, arch top, bell size, which way it bends.
PLANTS = [
    ((124, 236), (110, 124), 24, -1), ((136, 236), (134, 156), 20, 1),
    ((190, 236), (178, 120), 24, -1), ((194, 236), (214, 130), 22, 1),
    ((160, 238), (160, 108), 26, 1), ((58, 238), (44, 152), 20, -1),
    ((264, 238), (280, 150), 20, 1), ((92, 240), (84, 170), 18, -1),
    ((230, 240), (240, 168), 18, 1),
]


def bouquet(ctx):
    drift(ctx, -20, 200, 200, 240)
    drift(ctx, 130, 340, 196, 240)
    for curve, widest, lit in LEAVES:
        foliage.leaf(ctx, curve, widest, lit)
    for base, top, size, bend in PLANTS:
        plant(ctx, base, top, size, bend)
    drift(ctx, -30, 120, 222, 244)
    drift(ctx, 90, 250, 226, 244)
    drift(ctx, 210, 350, 220, 244)
