// The JPEG reader on files written here with libjpeg: every camera orientation gives the
// upright picture to the bit (rows and columns add up alike), and CMYK and YCCK files give the
// colours their inks mean.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "greeting/native/image_file.h"
#include "greeting/picture.h"
#include "tests/support/jpeg_writer.h"

namespace greeting {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Image {
  int width = 0, height = 0, components = 3;
  Bytes pixels;
};

struct Writing {
  J_COLOR_SPACE in = JCS_RGB;
  J_COLOR_SPACE stored = JCS_YCbCr;
  bool adobe_marker = false;
  int orientation = 0;  // 0: no EXIF block
};

// An EXIF block holding only the orientation tag.
void WriteOrientation(jpeg_compress_struct& c, int orientation) {
  const std::uint8_t exif[] = {'E', 'x',  'i', 'f', 0,
                               0,   'I',  'I', 42,  0,
                               8,   0,    0,   0,   1,
                               0,   0x12, 1,   3,   0,
                               1,   0,    0,   0,   static_cast<std::uint8_t>(orientation),
                               0,   0,    0,   0,   0,
                               0,   0};
  jpeg_write_marker(&c, JPEG_APP0 + 1, exif, sizeof exif);
}

// Quality 100, no subsampling: flat 8x8 blocks come back exactly.
Bytes Encode(const Image& image, const Writing& how) {
  const std::size_t stride = static_cast<std::size_t>(image.width) * image.components;
  const auto configure = [&how](jpeg_compress_struct& c) {
    jpeg_set_colorspace(&c, how.stored);
    for (int k = 0; k < c.num_components; ++k)
      c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
    c.write_Adobe_marker = how.adobe_marker ? TRUE : FALSE;
  };
  const auto markers = [&how](jpeg_compress_struct& c) {
    if (how.orientation != 0) WriteOrientation(c, how.orientation);
  };
  return test_support::WriteJpeg(
      {.width = image.width,
       .height = image.height,
       .components = image.components,
       .in = how.in,
       .quality = 100,
       .configure = configure,
       .markers = markers},
      [&](int y) { return &image.pixels[static_cast<std::size_t>(y) * stride]; });
}

// Blocks of 8x8 in colours that tell every corner and side apart, larger than the screen and
// not 4:3, so that it is shrunk and cropped.
Image Upright() {
  Image image{656, 488, 3, {}};
  image.pixels.resize(std::size_t{656} * 488 * 3);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 3];
      p[0] = static_cast<std::uint8_t>(37 * (x / 8));
      p[1] = static_cast<std::uint8_t>(23 * (y / 8));
      p[2] = static_cast<std::uint8_t>((x / 8 + y / 8) % 2 == 0 ? 200 : 20);
    }
  }
  return image;
}

// What a camera stores for `upright` when it writes orientation `o`: the stored pixel (sx, sy)
// is shown at the (x, y) of the EXIF rules.
Image Stored(const Image& upright, int o) {
  const bool transpose = o >= 5;
  const bool flip_x = o == 2 || o == 3 || o == 7 || o == 8;
  const bool flip_y = o == 3 || o == 4 || o == 6 || o == 7;
  Image s{transpose ? upright.height : upright.width, transpose ? upright.width : upright.height, 3,
          Bytes(upright.pixels.size())};
  for (int y = 0; y < upright.height; ++y) {
    for (int x = 0; x < upright.width; ++x) {
      const int a = transpose ? y : x, b = transpose ? x : y;
      const int sx = flip_x ? s.width - 1 - a : a, sy = flip_y ? s.height - 1 - b : b;
      for (int c = 0; c < 3; ++c)
        s.pixels[(static_cast<std::size_t>(sy) * s.width + sx) * 3 + c] =
            upright.pixels[(static_cast<std::size_t>(y) * upright.width + x) * 3 + c];
    }
  }
  return s;
}

Bytes Picture(const Bytes& file, const PictureOptions& options = {}) {
  Bytes bmp;
  std::string problem;
  EXPECT_TRUE(PictureFromImageFile(file, options, bmp, problem)) << problem;
  return bmp;
}

TEST(Jpeg, EveryOrientationGivesTheUprightPictureToTheBit) {
  const Image upright = Upright();
  const Bytes expected = Picture(Encode(upright, {}));
  for (int o = 1; o <= 8; ++o)
    EXPECT_EQ(Picture(Encode(Stored(upright, o), {.orientation = o})), expected) << o;
}

// Inks are stored inverted, as Adobe's programs write them (and as browsers read every CMYK
// JPEG): 255 is no ink. Red is full magenta and yellow.
TEST(Jpeg, CmykAndYcckShowTheColoursOfTheirInks) {
  const std::array<std::uint8_t, 4> red = {255, 0, 0, 255}, grey = {255, 255, 255, 128};
  Image inks{16, 16, 4, {}};
  for (int i = 0; i < 16 * 16; ++i) {
    const auto& ink = i % 16 < 8 ? red : grey;
    inks.pixels.insert(inks.pixels.end(), ink.begin(), ink.end());
  }
  Image rgb{16, 16, 3, {}};
  for (int i = 0; i < 16 * 16; ++i) {
    const bool left = i % 16 < 8;
    const std::uint8_t g = 128;  // 255 x 128 / 255
    rgb.pixels.insert(rgb.pixels.end(), {left ? std::uint8_t{255} : g, left ? std::uint8_t{0} : g,
                                         left ? std::uint8_t{0} : g});
  }
  PictureOptions natural;
  natural.style = Style::kNatural;
  const Bytes expected = MakePicture(16, 16, rgb.pixels, 3, natural);
  for (const Writing how : {Writing{JCS_CMYK, JCS_CMYK, true}, Writing{JCS_CMYK, JCS_CMYK, false},
                            Writing{JCS_CMYK, JCS_YCCK, true}}) {
    EXPECT_EQ(Picture(Encode(inks, how), natural), expected) << how.stored << how.adobe_marker;
  }
}

}  // namespace
}  // namespace greeting
