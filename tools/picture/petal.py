"""Shapes the flowers share: a petal along +x from its base, shaded by a gradient along it."""

import math

import cairo

import canvas


def path(ctx, length, width, widest=0.6, tip=0.25):
    """A petal from (0, 0) to (length, 0), widest at `widest` of its length; tip 0 is pointed,
    1 is round."""
    w = width / 2
    ctx.move_to(0, 0)
    ctx.curve_to(length * widest * 0.3, -w * 0.9, length * widest * 0.8, -w,
                 length * widest, -w)
    ctx.curve_to(length * (widest + (1 - widest) * 0.6), -w, length, -w * tip, length, 0)
    ctx.curve_to(length, w * tip, length * (widest + (1 - widest) * 0.6), w, length * widest, w)
    ctx.curve_to(length * widest * 0.8, w, length * widest * 0.3, w * 0.9, 0, 0)
    ctx.close_path()


def fill(ctx, length, stops, edge=None, edge_width=0.5):
    """Fills the current path with `stops` from base to tip, then strokes its edge."""
    shape = ctx.copy_path()
    gradient = canvas.with_stops(cairo.LinearGradient(0, 0, length, 0), stops)
    ctx.set_source(gradient)
    ctx.fill()
    if edge is not None:
        ctx.append_path(shape)
        ctx.set_source_rgba(*edge)
        ctx.set_line_width(edge_width)
        ctx.stroke()


def shade(ctx, rgba, x0, y0, x1, y1):
    """Darkens the current path from nothing at (x0, y0) to `rgba` at (x1, y1)."""
    ctx.save()
    ctx.clip_preserve()
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    gradient.add_color_stop_rgba(0, *rgba[:3], 0)
    gradient.add_color_stop_rgba(1, *rgba)
    ctx.set_source(gradient)
    ctx.paint()
    ctx.restore()
    ctx.new_path()


def at(ctx, x, y, angle):
    """Moves the origin to (x, y) turned by angle; undone by ctx.restore()."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)


UP = -math.pi / 2
