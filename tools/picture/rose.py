"""Roses: deep red heads of petals wound round a tight heart, among dark toothed leaves, on a
wine-dark sky."""

import math

import cairo

import backdrop
import foliage
import petal

TINT = backdrop.Tint(sky=[(0.0, (0.060, 0.010, 0.050)),
                          (0.45, (0.140, 0.025, 0.090)),
                          (0.80, (0.170, 0.030, 0.090)),
                          (1.0, (0.070, 0.010, 0.040))],
                     glow=(0.42, 0.08, 0.20), bokeh=(0.75, 0.30, 0.45))
SPARKLES = [(28, 30, 5.0), (296, 26, 4.5), (300, 100, 3.0), (22, 98, 3.0)]
# Petals from their base in the heart to the rolled-back rim.
PETAL = [(0.0, (0.26, 0.00, 0.04)), (0.55, (0.62, 0.04, 0.12)), (1.0, (0.86, 0.22, 0.28))]
HEART = (0.20, 0.00, 0.04)
EDGE = (0.22, 0.0, 0.04, 0.9)
RIM = (0.95, 0.45, 0.50, 0.55)
LEAF_DARK = (0.04, 0.16, 0.08)
LEAF_LIGHT = (0.18, 0.40, 0.18)


def _whorl(ctx, size, count, turn, stops, cup):
    """`count` broad round petals from the heart outwards; `cup` darkens their bases, as the
    inner petals stand up and shade one another."""
    for k in range(count):
        petal.at(ctx, 0, 0, turn + k * 2 * math.pi / count)
        petal.path(ctx, size, size * 1.05, widest=0.68, tip=1.0)
        shape = ctx.copy_path()
        petal.fill(ctx, size, stops)
        ctx.append_path(shape)
        petal.shade(ctx, (*HEART, cup), size * 0.9, 0, size * 0.2, 0)
        # The rolled-back rim catches the light.
        ctx.arc(size * 0.62, 0, size * 0.40, -1.1, 1.1)
        ctx.set_source_rgba(*RIM)
        ctx.set_line_width(0.8)
        ctx.stroke()
        ctx.append_path(shape)
        ctx.set_source_rgba(*EDGE)
        ctx.set_line_width(0.55)
        ctx.stroke()
        ctx.restore()


def _heart(ctx, size, turn):
    """The tight bud at the middle: a dark spiral of petal edges."""
    ctx.arc(0, 0, size, 0, 2 * math.pi)
    ctx.set_source_rgb(*PETAL[1][1])
    ctx.fill()
    ctx.new_path()
    steps = 60
    for i in range(steps + 1):
        a = turn + i / steps * 4.2 * math.pi
        r = size * (1 - i / steps * 0.9)
        ctx.line_to(math.cos(a) * r, math.sin(a) * r)
    ctx.set_source_rgba(*EDGE)
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.arc(0, 0, size * 0.25, 0, 2 * math.pi)
    ctx.set_source_rgb(*HEART)
    ctx.fill()


def flower(ctx, x, y, size, turn, tilt=0.85):
    """A rose seen from above and a little in front: three whorls of petals, each smaller,
    darker at its base and turned between the last one's, round a spiral heart."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, tilt)
    for scale, count, offset, cup in ((1.0, 5, 0.0, 0.25), (0.74, 5, 0.63, 0.45),
                                      (0.50, 4, 0.2, 0.6)):
        _whorl(ctx, size * scale, count, turn + offset, PETAL, cup)
    _heart(ctx, size * 0.28, turn)
    ctx.restore()


def leaflet(ctx, x, y, length, angle, lit):
    """A rose leaflet: a pointed oval with a toothed edge and a pale midrib."""
    petal.at(ctx, x, y, angle)
    w = length * 0.55
    ctx.move_to(0, 0)
    teeth = 7
    for side in (-1, 1):
        for i in range(1, teeth + 1):
            t = i / teeth if side < 0 else 1 - i / teeth
            half = w / 2 * math.sin(math.pi * min(1.0, t * 1.1)) ** 0.8
            tooth = 1.18 if i % 2 else 1.0
            ctx.line_to(length * t, side * half * tooth)
    ctx.close_path()
    gradient = cairo.LinearGradient(0, -w / 2, 0, w / 2)
    gradient.add_color_stop_rgb(0, *(LEAF_LIGHT if lit > 0 else LEAF_DARK))
    gradient.add_color_stop_rgb(1, *(LEAF_DARK if lit > 0 else LEAF_LIGHT))
    ctx.set_source(gradient)
    ctx.fill_preserve()
    ctx.set_source_rgba(*foliage.LEAF_EDGE, 0.8)
    ctx.set_line_width(0.5)
    ctx.stroke()
    ctx.move_to(0, 0)
    ctx.line_to(length * 0.85, 0)
    ctx.set_source_rgba(*LEAF_LIGHT, 0.7)
    ctx.set_line_width(0.5)
    ctx.stroke()
    ctx.restore()


# Stems: (base, control 1, control 2, top); then the heads at their tops: size, turn.
STEMS = [
    ((158, 250), (140, 200), (100, 170), (84, 150)),
    ((162, 250), (180, 200), (220, 165), (236, 146)),
    ((160, 250), (160, 220), (158, 196), (158, 176)),
    ((156, 250), (110, 210), (60, 200), (40, 196)),
    ((164, 250), (210, 210), (262, 200), (282, 194)),
]
HEADS = [(84, 146, 27, 0.3), (236, 142, 27, 1.7), (40, 194, 22, 2.6), (282, 190, 22, 0.9),
         (158, 172, 30, 1.1)]
LEAFLETS = [(112, 180, 26, -2.6, 1), (124, 198, 24, 2.5, -1), (206, 178, 26, -0.5, -1),
            (194, 202, 24, 0.6, 1), (70, 214, 24, -2.9, 1), (252, 214, 24, -0.2, -1),
            (140, 224, 26, 2.2, 1), (180, 226, 26, 0.9, -1), (100, 236, 24, 2.9, -1),
            (224, 238, 24, 0.1, 1), (56, 152, 20, -2.3, -1), (264, 150, 20, -0.8, 1)]


def bouquet(ctx):
    for curve in STEMS:
        foliage.stem(ctx, curve, 2.3)
    for x, y, length, angle, lit in LEAFLETS:
        leaflet(ctx, x, y, length, angle, lit)
    for x, y, size, turn in HEADS:
        flower(ctx, x, y, size, turn)
