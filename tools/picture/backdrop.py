"""Night sky behind the flowers: a violet gradient, a glow, a vignette and faint stars."""

import math

import cairo

from canvas import VIEW_HEIGHT, WIDTH, with_stops

SKY = [(0.0, (0.020, 0.024, 0.110)),
       (0.45, (0.070, 0.035, 0.190)),
       (0.80, (0.105, 0.040, 0.205)),
       (1.0, (0.050, 0.025, 0.110))]
GLOW = (0.36, 0.12, 0.42)
STAR = (0.80, 0.78, 0.95)
BOKEH = (0.62, 0.32, 0.70)
# Out-of-focus lights far behind the bouquet: x, y, radius, strength.
BOKEH_DISCS = [(34, 60, 13, 0.18), (292, 64, 10, 0.16), (122, 112, 8, 0.14), (206, 100, 11, 0.13),
               (300, 140, 9, 0.14), (18, 150, 10, 0.13), (248, 30, 7, 0.12), (72, 18, 8, 0.11)]


class Tint:
    """The backdrop's colours: the sky's gradient stops, the glow, the bokeh discs' light."""

    def __init__(self, sky=SKY, glow=GLOW, bokeh=BOKEH):
        self.sky, self.glow, self.bokeh = sky, glow, bokeh


LILIES = Tint()


def _sky(ctx, tint):
    gradient = with_stops(cairo.LinearGradient(0, 0, 0, VIEW_HEIGHT), tint.sky)
    ctx.set_source(gradient)
    ctx.paint()


def _glow(ctx, tint, x, y, radius, strength):
    gradient = cairo.RadialGradient(x, y, 0, x, y, radius)
    gradient.add_color_stop_rgba(0, *tint.glow, strength)
    gradient.add_color_stop_rgba(0.55, *tint.glow, strength * 0.35)
    gradient.add_color_stop_rgba(1, *tint.glow, 0)
    ctx.set_source(gradient)
    ctx.paint()


def _vignette(ctx):
    cx, cy = WIDTH / 2, VIEW_HEIGHT / 2
    gradient = cairo.RadialGradient(cx, cy, 90, cx, cy, 215)
    gradient.add_color_stop_rgba(0, 0, 0, 0.02, 0)
    gradient.add_color_stop_rgba(1, 0, 0, 0.02, 0.6)
    ctx.set_source(gradient)
    ctx.paint()


def _bokeh(ctx, tint):
    for x, y, radius, strength in BOKEH_DISCS:
        disc = cairo.RadialGradient(x, y, 0, x, y, radius)
        disc.add_color_stop_rgba(0, *tint.bokeh, strength * 0.6)
        disc.add_color_stop_rgba(0.85, *tint.bokeh, strength)
        disc.add_color_stop_rgba(1, *tint.bokeh, 0)
        ctx.set_source(disc)
        ctx.arc(x, y, radius, 0, 2 * math.pi)
        ctx.fill()


def _stars(ctx, count):
    # A fixed linear congruential sequence keeps the sky the same on every run.
    seed = 8031
    for _ in range(count):
        seed = (seed * 1103515245 + 12345) % 2**31
        x = seed % 3200 / 10
        seed = (seed * 1103515245 + 12345) % 2**31
        y = seed % 1500 / 10
        seed = (seed * 1103515245 + 12345) % 2**31
        brightness = 0.25 + (seed % 100) / 180
        ctx.set_source_rgba(*STAR, brightness)
        ctx.arc(x, y, 0.45 + brightness * 0.35, 0, 2 * math.pi)
        ctx.fill()


def sparkle(ctx, x, y, size, alpha=1.0):
    """A four-pointed twinkle: two thin diamonds and a soft core."""
    ctx.save()
    ctx.translate(x, y)
    for sx, sy in ((size, size * 0.16), (size * 0.16, size)):
        ctx.move_to(-sx, 0)
        ctx.line_to(0, -sy)
        ctx.line_to(sx, 0)
        ctx.line_to(0, sy)
        ctx.close_path()
        ctx.set_source_rgba(0.95, 0.88, 0.98, 0.85 * alpha)
        ctx.fill()
    core = cairo.RadialGradient(0, 0, 0, 0, 0, size * 0.5)
    core.add_color_stop_rgba(0, 1.0, 0.95, 1.0, 0.8 * alpha)
    core.add_color_stop_rgba(1, 0.8, 0.6, 1.0, 0)
    ctx.set_source(core)
    ctx.arc(0, 0, size * 0.5, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def draw(ctx, tint=LILIES):
    _sky(ctx, tint)
    _glow(ctx, tint, 160, 170, 175, 0.55)
    _glow(ctx, tint, 160, 55, 120, 0.22)
    _bokeh(ctx, tint)
    _vignette(ctx)
    _stars(ctx, 70)
