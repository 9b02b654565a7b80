"""Mimosa, the flower of 8 March: sprays of fluffy golden balls among feathery grey-green leaves,
on a deep blue night that sets the gold off."""

import math

import cairo

import backdrop
import foliage

TINT = backdrop.Tint(sky=[(0.0, (0.010, 0.030, 0.100)),
                          (0.45, (0.030, 0.060, 0.170)),
                          (0.80, (0.050, 0.070, 0.190)),
                          (1.0, (0.020, 0.030, 0.090))],
                     glow=(0.14, 0.20, 0.46), bokeh=(0.40, 0.45, 0.75))
SPARKLES = [(26, 28, 5.0), (298, 24, 4.5), (300, 104, 3.0), (18, 100, 3.0)]
# The balls' gold, from the shaded underside to the lit top; kept dark enough that white text
# still reads over most of it, the brightest tone only in the small highlights.
BALL = [(0.0, (0.50, 0.30, 0.02)), (0.6, (0.78, 0.54, 0.05)), (1.0, (0.88, 0.68, 0.12))]
FLUFF = (0.92, 0.74, 0.18)
TWIG = (0.22, 0.26, 0.16)
LEAFLET_DARK = (0.16, 0.28, 0.20)
LEAFLET_LIGHT = (0.34, 0.48, 0.34)
SAMPLES = 40


def _seeded(seed):
    """A fixed linear congruential sequence in 0..1, the same on every run."""
    while True:
        seed = (seed * 1103515245 + 12345) % 2**31
        yield seed / 2**31


def ball(ctx, x, y, radius, random):
    """A mimosa flower head: a shaded sphere with a fringe of stamens round its edge."""
    gradient = cairo.RadialGradient(x - radius * 0.35, y - radius * 0.4, 0, x, y, radius)
    for offset, rgb in reversed(BALL):
        gradient.add_color_stop_rgb(1 - offset, *rgb)
    ctx.set_source(gradient)
    ctx.arc(x, y, radius, 0, 2 * math.pi)
    ctx.fill()
    for _ in range(10):
        a = next(random) * 2 * math.pi
        r = radius * (0.85 + next(random) * 0.35)
        ctx.arc(x + math.cos(a) * r, y + math.sin(a) * r, radius * 0.16, 0, 2 * math.pi)
        ctx.set_source_rgba(*FLUFF, 0.55)
        ctx.fill()


def _point(curve, t):
    return foliage.bezier(*curve, t)


def frond(ctx, curve, length, random):
    """A bipinnate leaf: a twig with pairs of fine leaflets combed towards its tip."""
    ctx.move_to(*curve[0])
    ctx.curve_to(*curve[1], *curve[2], *curve[3])
    ctx.set_source_rgb(*TWIG)
    ctx.set_line_width(0.9)
    ctx.stroke()
    for i in range(2, SAMPLES):
        t = i / SAMPLES
        (x0, y0), (x1, y1) = _point(curve, t), _point(curve, min(1.0, t + 0.02))
        heading = math.atan2(y1 - y0, x1 - x0)
        reach = length * math.sin(math.pi * (0.15 + 0.85 * t)) * (0.8 + next(random) * 0.2)
        for side in (-1, 1):
            a = heading + side * 1.05
            ctx.move_to(x0, y0)
            ctx.line_to(x0 + math.cos(a) * reach, y0 + math.sin(a) * reach)
            ctx.set_source_rgb(*(LEAFLET_LIGHT if side < 0 else LEAFLET_DARK))
            ctx.set_line_width(1.5)
            ctx.stroke()


def spray(ctx, curve, count, radius, random):
    """Flower heads in clusters along a twig, smaller towards its tip."""
    ctx.move_to(*curve[0])
    ctx.curve_to(*curve[1], *curve[2], *curve[3])
    ctx.set_source_rgb(*TWIG)
    ctx.set_line_width(1.1)
    ctx.stroke()
    for i in range(count):
        t = 0.15 + 0.85 * i / max(1, count - 1)
        x, y = _point(curve, t)
        for _ in range(5):
            a = next(random) * 2 * math.pi
            d = radius * (1.2 + next(random) * 1.4)
            r = radius * (1.05 - 0.35 * t) * (0.8 + next(random) * 0.4)
            ball(ctx, x + math.cos(a) * d, y + math.sin(a) * d, r, random)


# Leaves behind, then sprays: (base, control 1, control 2, tip).
FRONDS = [
    (((160, 250), (120, 200), (70, 170), (20, 150)), 9),
    (((162, 250), (200, 200), (260, 175), (306, 146)), 9),
    (((158, 250), (150, 210), (120, 170), (96, 120)), 8),
    (((164, 250), (178, 205), (214, 170), (236, 118)), 8),
    (((150, 250), (110, 230), (60, 222), (8, 228)), 8),
    (((170, 250), (210, 232), (262, 222), (314, 226)), 8),
]
SPRAYS = [
    (((160, 250), (130, 200), (80, 160), (42, 118)), 9, 3.6),
    (((162, 250), (190, 200), (240, 160), (280, 112)), 9, 3.6),
    (((160, 250), (158, 200), (150, 150), (148, 104)), 9, 3.8),
    (((158, 250), (120, 220), (80, 205), (30, 196)), 7, 3.2),
    (((164, 250), (205, 220), (250, 205), (296, 192)), 7, 3.2),
    (((161, 250), (170, 210), (196, 170), (206, 136)), 6, 3.4),
    (((159, 250), (148, 214), (118, 180), (102, 150)), 6, 3.4),
]


def bouquet(ctx):
    random = _seeded(308)
    for curve, length in FRONDS:
        frond(ctx, curve, length, random)
    for curve, count, radius in SPRAYS:
        spray(ctx, curve, count, radius, random)
