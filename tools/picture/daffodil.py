"""Daffodils: golden stars of six petals round a deeper trumpet, nodding on tall stems with
strap leaves, under an evening sky of deep blue."""

import math

import cairo

import backdrop
import canvas
import foliage
import petal

TINT = backdrop.Tint(sky=[(0.0, (0.015, 0.020, 0.090)),
                          (0.45, (0.040, 0.050, 0.160)),
                          (0.80, (0.060, 0.060, 0.170)),
                          (1.0, (0.025, 0.025, 0.080))],
                     glow=(0.22, 0.22, 0.48), bokeh=(0.55, 0.50, 0.80))
SPARKLES = [(26, 30, 5.0), (296, 26, 4.5), (302, 100, 3.0), (18, 96, 3.0)]
# Yellow is the brightest of colours: the petals are a deep gold so that white text still
# reads over them, and the trumpet a warmer orange gold.
PERIANTH = [(0.0, (0.47, 0.355, 0.033)), (0.5, (0.68, 0.52, 0.065)), (1.0, (0.755, 0.585, 0.115))]
PERIANTH_EDGE = (0.36, 0.24, 0.02, 0.8)
TRUMPET = [(0.0, (0.44, 0.20, 0.02)), (0.7, (0.78, 0.44, 0.04)), (1.0, (0.86, 0.56, 0.10))]
TRUMPET_RIM = (0.92, 0.64, 0.16)
TRUMPET_EDGE = (0.40, 0.16, 0.02, 0.9)


def flower(ctx, x, y, size, turn, tilt):
    """A daffodil facing the viewer, tilted by `tilt`: six petals, then the trumpet with its
    frilled rim and its shadowed throat."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, tilt)
    for k in range(6):
        petal.at(ctx, 0, 0, turn + k * math.pi / 3)
        width = 0.52 if k % 2 else 0.58
        petal.path(ctx, size, size * width, widest=0.55, tip=0.3)
        petal.fill(ctx, size, PERIANTH, PERIANTH_EDGE, 0.6)
        ctx.move_to(size * 0.1, 0)
        ctx.line_to(size * 0.8, 0)
        ctx.set_source_rgba(*PERIANTH_EDGE[:3], 0.4)
        ctx.set_line_width(0.5)
        ctx.stroke()
        ctx.restore()
    radius = size * 0.42
    gradient = canvas.with_stops(cairo.RadialGradient(0, 0, 0, 0, 0, radius), TRUMPET)
    frills = 12
    for i in range(frills * 4 + 1):
        a = i / (frills * 4) * 2 * math.pi
        r = radius * (1 + 0.08 * math.sin(a * frills))
        ctx.line_to(math.cos(a) * r, math.sin(a) * r)
    ctx.close_path()
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(*TRUMPET_EDGE)
    ctx.set_line_width(0.7)
    ctx.stroke()
    ctx.arc(0, 0, radius * 0.85, 0, 2 * math.pi)
    ctx.set_source_rgba(*TRUMPET_RIM, 0.5)
    ctx.set_line_width(0.6)
    ctx.stroke()
    ctx.arc(0, 0, radius * 0.35, 0, 2 * math.pi)
    ctx.set_source_rgba(*TRUMPET[0][1], 0.9)
    ctx.fill()
    ctx.restore()


# Strap leaves: (base, control 1, control 2, tip), widest half-width, lit side.
LEAVES = [
    (((150, 250), (136, 200), (116, 170), (100, 134)), 5.5, -1),
    (((170, 250), (184, 200), (204, 168), (222, 136)), 5.5, 1),
    (((144, 250), (110, 214), (70, 196), (30, 188)), 5.0, -1),
    (((176, 250), (210, 214), (252, 198), (292, 186)), 5.0, 1),
    (((160, 250), (158, 210), (150, 180), (140, 150)), 4.5, 1),
]
# Stems: base, control, top; then the flower there: size, turn, tilt.
FLOWERS = [
    ((152, 250), (120, 190), (78, 146), 30, 0.2, 0.80),
    ((168, 250), (200, 190), (242, 142), 30, 0.6, 0.78),
    ((160, 250), (160, 210), (162, 176), 32, 0.0, 0.86),
    ((148, 250), (90, 220), (40, 200), 24, 0.4, 0.76),
    ((172, 250), (230, 220), (282, 198), 24, 0.9, 0.76),
]


def bouquet(ctx):
    for curve, widest, lit in LEAVES:
        foliage.leaf(ctx, curve, widest, lit)
    for base, control, top, size, turn, tilt in FLOWERS:
        foliage.stem(ctx, (base, control, control, top), 2.2)
        flower(ctx, *top, size, turn, tilt)
