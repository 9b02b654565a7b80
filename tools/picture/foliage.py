"""Long lily leaves and stems, each shaded in two tones about its midline."""

import math

import cairo

LEAF_DARK = (0.06, 0.22, 0.12)
LEAF_MID = (0.16, 0.42, 0.20)
LEAF_LIGHT = (0.32, 0.60, 0.28)
LEAF_EDGE = (0.03, 0.12, 0.07)
STEM = (0.12, 0.34, 0.15)
STEM_LIGHT = (0.38, 0.64, 0.32)
SAMPLES = 48


def bezier(p0, p1, p2, p3, t):
    s = 1 - t
    return tuple(s * s * s * a + 3 * s * s * t * b + 3 * s * t * t * c + t * t * t * d
                 for a, b, c, d in zip(p0, p1, p2, p3))


def _spine(curve):
    """Points along the curve with their unit normals."""
    points = [bezier(*curve, i / SAMPLES) for i in range(SAMPLES + 1)]
    normals = []
    for i, _ in enumerate(points):
        a, b = points[max(i - 1, 0)], points[min(i + 1, SAMPLES)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        norm = math.hypot(dx, dy) or 1.0
        normals.append((-dy / norm, dx / norm))
    return points, normals


def _width(t, widest):
    # Lanceolate: swells quickly from the base and tapers long to a fine tip.
    return widest * math.sin(math.pi * t ** 0.75) * (1.05 - 0.35 * t)


def _half(ctx, points, normals, widest, side):
    ctx.move_to(*points[0])
    for i, (p, n) in enumerate(zip(points, normals)):
        w = _width(i / SAMPLES, widest) * side
        ctx.line_to(p[0] + n[0] * w, p[1] + n[1] * w)
    for p in reversed(points):
        ctx.line_to(*p)
    ctx.close_path()


def leaf(ctx, curve, widest, lit_side=1):
    """curve: four Bezier points from base to tip; lit_side picks the half facing the light."""
    points, normals = _spine(curve)
    base, tip = points[0], points[-1]
    for side, tones in ((-lit_side, (LEAF_DARK, LEAF_MID)), (lit_side, (LEAF_MID, LEAF_LIGHT))):
        _half(ctx, points, normals, widest, side)
        gradient = cairo.LinearGradient(*base, *tip)
        gradient.add_color_stop_rgb(0, *LEAF_DARK)
        gradient.add_color_stop_rgb(0.35, *tones[0])
        gradient.add_color_stop_rgb(0.75, *tones[1])
        gradient.add_color_stop_rgb(1, *tones[0])
        ctx.set_source(gradient)
        ctx.fill()
    ctx.move_to(*points[0])
    for p in points[1:-3]:
        ctx.line_to(*p)
    ctx.set_source_rgba(*LEAF_LIGHT, 0.55)
    ctx.set_line_width(0.55)
    ctx.stroke()
    _half(ctx, points, normals, widest, 1)
    _half(ctx, points, normals, widest, -1)
    ctx.set_source_rgba(*LEAF_EDGE, 0.7)
    ctx.set_line_width(0.5)
    ctx.stroke()


def stem(ctx, curve, width):
    ctx.move_to(*curve[0])
    ctx.curve_to(*curve[1], *curve[2], *curve[3])
    path = ctx.copy_path()
    ctx.set_source_rgb(*LEAF_EDGE)
    ctx.set_line_width(width + 0.8)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source_rgb(*STEM)
    ctx.set_line_width(width)
    ctx.stroke()
    ctx.save()
    ctx.translate(width * 0.25, -width * 0.15)
    ctx.append_path(path)
    ctx.restore()
    ctx.set_source_rgba(*STEM_LIGHT, 0.8)
    ctx.set_line_width(width * 0.3)
    ctx.stroke()
