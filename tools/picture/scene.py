"""The pictures' layouts: the caption above, a bouquet rising from below. The lilies are the
intro's own; the other flowers are laid out in their own modules."""

import backdrop
import caption
import daffodil
import foliage
import lily
import lily_of_the_valley
import mimosa
import rose
import snowdrop
import tulip
from canvas import Canvas

# Leaves behind the stems: (base, control 1, control 2, tip), widest half-width, lit side.
BACK_LEAVES = [
    (((150, 250), (120, 200), (60, 175), (8, 182)), 7.5, -1),
    (((170, 250), (205, 200), (265, 170), (314, 168)), 7.5, 1),
    (((152, 250), (130, 215), (95, 205), (40, 225)), 6.5, -1),
]
FRONT_LEAVES = [
    (((160, 250), (150, 215), (110, 170), (58, 118)), 6.0, 1),
    (((165, 250), (180, 215), (230, 185), (292, 200)), 6.5, 1),
    (((158, 250), (170, 225), (205, 215), (250, 236)), 5.5, -1),
]
STEMS = [
    ((160, 250), (150, 215), (110, 185), (92, 152)),
    ((162, 250), (175, 210), (205, 170), (218, 140)),
    ((161, 250), (160, 235), (158, 220), (158, 202)),
    ((156, 250), (120, 190), (70, 150), (46, 126)),
    ((166, 250), (215, 195), (260, 150), (278, 116)),
]
# Open lilies, back to front: centre x, centre y, size, rotation, tilt, turn.
FLOWERS = [
    (86, 154, 54, -0.30, 0.76, 0.10),
    (230, 144, 56, 0.28, 0.70, -0.12),
    (156, 202, 50, 0.04, 0.82, 0.30),
]
# Buds at the ends of the outer stems: base x, base y, length, angle.
BUDS = [
    (46, 127, 30, -2.35),
    (278, 117, 30, -0.85),
]
SPARKLES = [(28, 30, 5.5), (300, 22, 4.5), (268, 92, 3.5), (52, 96, 3.0), (186, 16, 3.0)]


def _caption(ctx, fill):
    caption.draw(ctx, centre_x=160, baseline=78, digit_size=84, month_size=54, gap=10, fill=fill)


def _bouquet(ctx):
    for curve, widest, lit in BACK_LEAVES:
        foliage.leaf(ctx, curve, widest, lit)
    for curve in STEMS:
        foliage.stem(ctx, curve, 2.2)
    for curve, widest, lit in FRONT_LEAVES:
        foliage.leaf(ctx, curve, widest, lit)
    for x, y, length, angle in BUDS:
        lily.bud(ctx, x, y, length, angle)
    for x, y, size, rotation, tilt, turn in FLOWERS:
        lily.flower(ctx, x, y, size, rotation, tilt, turn)


class Layout:
    def __init__(self, tint, bouquet, sparkles, fill=caption.DEEP_FILL):
        self.tint, self.bouquet, self.sparkles, self.fill = tint, bouquet, sparkles, fill


# Each picture by the name vesna knows it by.
LAYOUTS = {
    "lilies": Layout(backdrop.LILIES, _bouquet, SPARKLES, caption.FILL),
    "mimosa": Layout(mimosa.TINT, mimosa.bouquet, mimosa.SPARKLES),
    "tulips": Layout(tulip.TINT, tulip.bouquet, tulip.SPARKLES),
    "roses": Layout(rose.TINT, rose.bouquet, rose.SPARKLES),
    "snowdrops": Layout(snowdrop.TINT, snowdrop.bouquet, snowdrop.SPARKLES),
    "daffodils": Layout(daffodil.TINT, daffodil.bouquet, daffodil.SPARKLES),
    "lily-of-the-valley": Layout(lily_of_the_valley.TINT, lily_of_the_valley.bouquet,
                                 lily_of_the_valley.SPARKLES),
}


def render(with_caption=True, name="lilies"):
    """Returns (picture, backdrop alone), both 200x320x3 float RGB; the picture without its
    caption when asked, for a title of one's own drawn in its place."""
    layout = LAYOUTS[name]
    sky = Canvas()
    backdrop.draw(sky.ctx, layout.tint)
    card = Canvas()
    backdrop.draw(card.ctx, layout.tint)
    layout.bouquet(card.ctx)
    if with_caption:
        _caption(card.ctx, layout.fill)
    for x, y, size in layout.sparkles:
        backdrop.sparkle(card.ctx, x, y, size)
    return card.pixels(), sky.pixels()
