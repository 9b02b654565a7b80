"""White lilies: six shaded Bezier tepals around a green throat, stamens, a pistil; and buds."""

import math

import cairo

import canvas

# Tepal shading from the throat outwards: green, cream, moonlit white, a lavender tip.
# The brightest tone stays below full white so the greeting text still reads over a petal.
TEPAL = [(0.00, (0.42, 0.58, 0.24)),
         (0.16, (0.64, 0.75, 0.42)),
         (0.36, (0.81, 0.80, 0.66)),
         (0.62, (0.81, 0.80, 0.85)),
         (1.00, (0.70, 0.68, 0.79))]
TEPAL_EDGE = (0.42, 0.36, 0.58)
TEPAL_SHADOW = (0.30, 0.25, 0.47)
VEIN = (0.64, 0.74, 0.48)
FILAMENT = (0.64, 0.75, 0.44)
ANTHER = (0.34, 0.13, 0.07)
POLLEN = (0.80, 0.42, 0.14)
STIGMA = (0.36, 0.52, 0.22)
# Light falls from the upper right.
LIGHT = (0.6, -0.8)


def _bent(length, bend, x, y):
    """Curls a tepal sideways, more towards its tip, as real lily tepals recurve."""
    return x, y + bend * length * (x / length) ** 2


def _tepal_path(ctx, length, half_width, bend):
    side = [((0.15, 0.50), (0.40, 1.05), (0.70, 0.88)),
            ((0.85, 0.72), (0.95, 0.28), (1.00, 0.00))]
    ctx.move_to(0, 0)
    for sign, segments in ((-1, side), (1, _reversed(side))):
        for segment in segments:
            points = [_bent(length, bend, fx * length, sign * fy * half_width)
                      for fx, fy in segment]
            ctx.curve_to(*points[0], *points[1], *points[2])
    ctx.close_path()


def _reversed(side):
    """The return trip along the other edge: the same control points in reverse order."""
    points = [(0.0, 0.0)] + [p for segment in side for p in segment]
    back = points[::-1]
    return [tuple(back[i + 1:i + 4]) for i in range(0, len(back) - 1, 3)]


def _tepal(ctx, length, half_width, bend, shade):
    _tepal_path(ctx, length, half_width, bend)
    path = ctx.copy_path()
    gradient = canvas.with_stops(cairo.LinearGradient(0, 0, length, 0), TEPAL)
    ctx.set_source(gradient)
    ctx.fill()
    _tepal_shadow(ctx, path, length, half_width, shade)
    _tepal_lines(ctx, path, length, bend)


def _tepal_shadow(ctx, path, length, half_width, shade):
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    # One half of the tepal turns away from the light along the midrib.
    across = cairo.LinearGradient(0, 0, 0, half_width * 1.1)
    across.add_color_stop_rgba(0, *TEPAL_SHADOW, 0.04 + shade * 0.22)
    across.add_color_stop_rgba(1, *TEPAL_SHADOW, 0.28 + shade * 0.30)
    ctx.set_source(across)
    ctx.rectangle(0, 0, length * 1.1, length)
    ctx.fill()
    ctx.set_source_rgba(*TEPAL_SHADOW, shade * 0.28)
    ctx.paint()
    ctx.restore()


def _tepal_lines(ctx, path, length, bend):
    """The midrib, then a fine edge that keeps overlapping tepals apart."""
    ctx.move_to(length * 0.04, 0)
    ctx.curve_to(*_bent(length, bend, length * 0.3, 0), *_bent(length, bend, length * 0.55, 0),
                 *_bent(length, bend, length * 0.78, 0))
    ctx.set_source_rgba(*VEIN, 0.75)
    ctx.set_line_width(0.7)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgba(*TEPAL_EDGE, 0.85)
    ctx.set_line_width(0.65)
    ctx.stroke()


def _shade(angle, rotation, tilt):
    """How far a tepal pointing at angle faces away from the light, 0..1."""
    dx, dy = math.cos(angle), math.sin(angle) * tilt
    x = dx * math.cos(rotation) - dy * math.sin(rotation)
    y = dx * math.sin(rotation) + dy * math.cos(rotation)
    norm = math.hypot(x, y) or 1.0
    facing = (x * LIGHT[0] + y * LIGHT[1]) / norm
    return (1 - facing) / 2


def _throat(ctx, size):
    gradient = cairo.RadialGradient(0, 0, 0, 0, 0, size * 0.3)
    gradient.add_color_stop_rgba(0, 0.55, 0.70, 0.25, 1)
    gradient.add_color_stop_rgba(0.5, 0.72, 0.82, 0.40, 0.6)
    gradient.add_color_stop_rgba(1, 0.80, 0.85, 0.50, 0)
    ctx.set_source(gradient)
    ctx.arc(0, 0, size * 0.3, 0, 2 * math.pi)
    ctx.fill()


def _stamen(ctx, size, angle, reach):
    tip_x, tip_y = math.cos(angle) * reach, math.sin(angle) * reach
    # Filaments arch forwards, out of the flower, before reaching their anthers.
    ctrl_x, ctrl_y = math.cos(angle - 0.25) * reach * 0.5, math.sin(angle - 0.25) * reach * 0.5
    ctx.move_to(0, 0)
    ctx.curve_to(ctrl_x, ctrl_y, ctrl_x, ctrl_y, tip_x, tip_y)
    ctx.set_source_rgb(*FILAMENT)
    ctx.set_line_width(max(0.7, size * 0.018))
    ctx.stroke()

    ctx.save()
    ctx.translate(tip_x, tip_y)
    ctx.rotate(angle + math.pi / 2)
    ctx.scale(size * 0.10, size * 0.038)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgb(*ANTHER)
    ctx.fill()
    ctx.arc(tip_x - size * 0.015, tip_y - size * 0.015, size * 0.018, 0, 2 * math.pi)
    ctx.set_source_rgba(*POLLEN, 0.9)
    ctx.fill()


def _pistil(ctx, size, angle):
    reach = size * 0.62
    tip_x, tip_y = math.cos(angle) * reach, math.sin(angle) * reach
    ctx.move_to(0, 0)
    ctx.curve_to(tip_x * 0.4, tip_y * 0.6, tip_x * 0.7, tip_y * 0.9, tip_x, tip_y)
    ctx.set_source_rgb(0.62, 0.76, 0.44)
    ctx.set_line_width(max(0.9, size * 0.026))
    ctx.stroke()
    for lobe in range(3):
        a = angle + (lobe - 1) * 2.1
        ctx.arc(tip_x + math.cos(a) * size * 0.02, tip_y + math.sin(a) * size * 0.02,
                size * 0.028, 0, 2 * math.pi)
        ctx.set_source_rgb(*STIGMA)
        ctx.fill()


def flower(ctx, x, y, size, rotation, tilt, turn=0.0):
    """An open lily facing the viewer, tilted back by tilt (1 = straight on)."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(rotation)
    ctx.scale(1, tilt)
    # Outer tepals are narrower and sit behind the broader inner three.
    for whorl, length, half_width in ((0, 1.0, 0.25), (1, 0.92, 0.33)):
        for k in range(3):
            angle = turn + (2 * k + whorl) * math.pi / 3 - math.pi / 2
            ctx.save()
            ctx.rotate(angle)
            bend = 0.10 if k % 2 else -0.10
            _tepal(ctx, size * length, size * half_width, bend, _shade(angle, rotation, tilt))
            ctx.restore()
    _throat(ctx, size)
    for k in range(6):
        angle = turn + k * math.pi / 3 - math.pi / 2 + 0.45
        _stamen(ctx, size, angle, size * (0.50 + 0.06 * (k % 3)))
    _pistil(ctx, size, turn - math.pi / 2 + 0.2)
    ctx.restore()


def _bud_path(ctx, length, width):
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.30, -width * 0.6, length * 0.55, -width * 1.3, length * 0.80, -width)
    ctx.curve_to(length * 0.92, -width * 0.7, length * 0.98, -width * 0.2, length, 0)
    ctx.curve_to(length * 0.98, width * 0.2, length * 0.92, width * 0.7, length * 0.80, width)
    ctx.curve_to(length * 0.55, width * 1.3, length * 0.30, width * 0.6, 0, 0)
    ctx.close_path()


def _bud_shading(ctx, path, length, width):
    gradient = cairo.LinearGradient(0, 0, length, 0)
    gradient.add_color_stop_rgb(0, 0.30, 0.48, 0.22)
    gradient.add_color_stop_rgb(0.40, 0.66, 0.78, 0.48)
    gradient.add_color_stop_rgb(0.80, 0.88, 0.88, 0.80)
    gradient.add_color_stop_rgb(1, 0.80, 0.78, 0.88)
    ctx.append_path(path)
    ctx.set_source(gradient)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    shadow = cairo.LinearGradient(0, -width, 0, width * 1.2)
    shadow.add_color_stop_rgba(0, *TEPAL_SHADOW, 0)
    shadow.add_color_stop_rgba(1, *TEPAL_SHADOW, 0.6)
    ctx.set_source(shadow)
    ctx.paint()
    ctx.restore()


def bud(ctx, x, y, length, angle):
    """A closed lily bud: a spindle greening towards its stalk, with seams between tepals."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    width = length * 0.20
    _bud_path(ctx, length, width)
    path = ctx.copy_path()
    ctx.new_path()
    _bud_shading(ctx, path, length, width)
    for seam in (-0.35, 0.3):
        ctx.move_to(length * 0.25, width * seam * 0.5)
        ctx.curve_to(length * 0.55, width * seam * 1.2, length * 0.8, width * seam, length * 0.99, 0)
        ctx.set_source_rgba(*TEPAL_EDGE, 0.6)
        ctx.set_line_width(0.5)
        ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgba(*TEPAL_EDGE, 0.8)
    ctx.set_line_width(0.6)
    ctx.stroke()
    ctx.restore()
