"""The "8 Марта" caption: bold italic Bookman with a rose gradient, outline and drop shadow."""

import subprocess

import cairo

import canvas

FAMILY = "URW Bookman"
STYLE = "Demi Italic"
FONT_FILE = "URWBookman-DemiItalic.otf"
DIGIT = "8"
MONTH = "Марта"
FILL = [(0.00, (1.00, 0.86, 0.93)),
        (0.42, (0.96, 0.52, 0.74)),
        (0.58, (0.84, 0.28, 0.58)),
        (1.00, (0.98, 0.62, 0.80))]
# The same rose a shade deeper, for the pictures after the lilies: the caption then leaves
# white text readable over nearly all of the screen.
DEEP_FILL = [(0.00, (0.96, 0.68, 0.83)),
             (0.30, (0.86, 0.42, 0.64)),
             (0.58, (0.70, 0.18, 0.46)),
             (1.00, (0.88, 0.46, 0.68))]
OUTLINE = (0.30, 0.03, 0.22)
SHADOW = (0.01, 0.00, 0.04)
SHINE = (1.0, 0.94, 0.97)


class FontMissing(Exception):
    pass


def check_font():
    """Cairo's toy API silently substitutes a missing face; refuse to draw with a stand-in."""
    try:
        found = subprocess.run(["fc-match", f"{FAMILY}:style={STYLE}", "--format=%{file}"],
                               capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise FontMissing(f"fc-match failed: {e}") from e
    if not found.endswith(FONT_FILE):
        raise FontMissing(f"{FAMILY} {STYLE} not installed (got {found or 'nothing'}); "
                          "apt-get install fonts-urw-base35")


def _select(ctx, size):
    ctx.select_font_face(FAMILY, cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)


def _text_path(ctx, centre_x, baseline, digit_size, month_size, gap):
    _select(ctx, digit_size)
    digit = ctx.text_extents(DIGIT)
    _select(ctx, month_size)
    month = ctx.text_extents(MONTH)
    width = digit.x_advance + gap + month.x_bearing + month.width
    left = centre_x - width / 2
    _select(ctx, digit_size)
    ctx.move_to(left, baseline)
    ctx.text_path(DIGIT)
    _select(ctx, month_size)
    ctx.move_to(left + digit.x_advance + gap, baseline)
    ctx.text_path(MONTH)
    return ctx.copy_path(), baseline - digit.height * 1.05, baseline


def draw(ctx, centre_x, baseline, digit_size, month_size, gap, fill=FILL):
    ctx.new_path()
    path, top, bottom = _text_path(ctx, centre_x, baseline, digit_size, month_size, gap)
    ctx.new_path()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    _shadow(ctx, path)
    _body(ctx, path, top, bottom, fill)
    # Bevels: a light rim on the upper-left edges, a darker one lower right.
    _bevel(ctx, path, 0.9, 1.1, (*SHINE, 0.85))
    _bevel(ctx, path, -0.8, -1.0, (*OUTLINE, 0.45))


def _shadow(ctx, path):
    ctx.save()
    ctx.translate(2.2, 2.6)
    ctx.append_path(path)
    ctx.restore()
    ctx.set_source_rgba(*SHADOW, 0.75)
    ctx.set_line_width(4.0)
    ctx.stroke_preserve()
    ctx.fill()


def _body(ctx, path, top, bottom, fill):
    ctx.append_path(path)
    ctx.set_source_rgb(*OUTLINE)
    ctx.set_line_width(3.2)
    ctx.stroke_preserve()
    gradient = canvas.with_stops(cairo.LinearGradient(0, top, 0, bottom), fill)
    ctx.set_source(gradient)
    ctx.fill()


def _bevel(ctx, path, dx, dy, rgba):
    """Fills the part of the letters not covered by themselves shifted by (dx, dy)."""
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    ctx.rectangle(-1000, -1000, 3000, 3000)
    ctx.translate(dx, dy)
    ctx.append_path(path)
    ctx.translate(-dx, -dy)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source_rgba(*rgba)
    ctx.fill()
    ctx.restore()
