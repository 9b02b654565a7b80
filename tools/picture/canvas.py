"""A supersampled Cairo canvas drawn in square units, read back as 320x200 float RGB; and the
gradients drawn on it, made from their colour stops."""

import cairo
import numpy as np

WIDTH = 320
HEIGHT = 200
# The 320x200 frame is shown at 4:3, so a square unit is 1.2 pixels tall:
# drawing on a 320x240 grid and squeezing it keeps circles round on screen.
VIEW_HEIGHT = 240
SUPERSAMPLE = 4


class Canvas:
    def __init__(self):
        self.surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH * SUPERSAMPLE,
                                          HEIGHT * SUPERSAMPLE)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(SUPERSAMPLE, SUPERSAMPLE * HEIGHT / VIEW_HEIGHT)
        self.ctx.set_antialias(cairo.ANTIALIAS_BEST)

    def pixels(self):
        """Box-filtered down to 320x200; float RGB in 0..1, top row first."""
        self.surface.flush()
        stride = self.surface.get_stride()
        raw = np.frombuffer(self.surface.get_data(), dtype=np.uint8)
        rows = raw.reshape(HEIGHT * SUPERSAMPLE, stride // 4, 4)[:, :WIDTH * SUPERSAMPLE]
        # RGB24 is stored as native-endian 0xXXRRGGBB: bytes B, G, R, X here.
        rgb = rows[:, :, 2::-1].astype(np.float64) / 255.0
        blocks = rgb.reshape(HEIGHT, SUPERSAMPLE, WIDTH, SUPERSAMPLE, 3)
        return blocks.mean(axis=(1, 3))


def with_stops(gradient, stops):
    """The Cairo gradient given, its colour stops (offset, (r, g, b)) added."""
    for offset, rgb in stops:
        gradient.add_color_stop_rgb(offset, *rgb)
    return gradient
