#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "data/builtin.h"
#include "greeting/picture.h"
#include "greeting/picture_contrast.h"

namespace greeting {
namespace {

using Rgb = std::array<std::uint8_t, 3>;

std::uint32_t Get32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The 6-bit DAC colour the intro shows at screen pixel (x, y).
Rgb Shown(const std::vector<std::uint8_t>& bmp, int x, int y) {
  const std::uint8_t index = bmp[1078 + (199 - y) * 320 + x];
  const std::uint8_t* entry = &bmp[54 + 4 * index];
  return {static_cast<std::uint8_t>(entry[2] >> 2), static_cast<std::uint8_t>(entry[1] >> 2),
          static_cast<std::uint8_t>(entry[0] >> 2)};
}

// A test card: mid grey, with 1/10-of-a-side squares in the corners: red top left, green top
// right, blue bottom left, yellow bottom right.
std::vector<std::uint8_t> TestCard(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool left = x < w / 10, right = x >= w - w / 10;
      const bool top = y < h / 10, bottom = y >= h - h / 10;
      Rgb c = {128, 128, 128};
      if (top && left) c = {255, 0, 0};
      if (top && right) c = {0, 255, 0};
      if (bottom && left) c = {0, 0, 255};
      if (bottom && right) c = {255, 255, 0};
      std::copy(c.begin(), c.end(), &px[(static_cast<std::size_t>(y) * w + x) * 3]);
    }
  }
  return px;
}

// A photograph's worth of colours: smooth gradients with a little noise.
std::vector<std::uint8_t> Gradients(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 3);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525 + 1013904223;
      const int noise = static_cast<int>(seed >> 29) - 4;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(std::clamp(x * 255 / w + noise, 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(y * 255 / h + noise, 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp((x + y) * 255 / (w + h) - noise, 0, 255));
    }
  }
  return px;
}

TEST(PictureTest, HeaderWhiteEntryAndColours) {
  for (const Dither dither : {Dither::kDiffusion, Dither::kNone}) {
    const auto bmp = MakePicture(640, 480, Gradients(640, 480), 3,
                                 {Fit::kCrop, dither, Style::kReadable, std::nullopt});
    ASSERT_EQ(bmp.size(), 65'078u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const std::pair<std::size_t, std::uint32_t> fields32[] = {
        {2, 65'078}, {6, 0}, {10, 1078}, {14, 40}, {18, 320}, {22, 200}, {30, 0}, {34, 64'000}};
    for (auto [at, value] : fields32) EXPECT_EQ(Get32(bmp, at), value) << "offset " << at;
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 8);
    for (std::size_t at = 38; at < 54; ++at) EXPECT_EQ(bmp[at], 0) << at;
    EXPECT_EQ(bmp[54 + 4 * 255], 255);
    EXPECT_EQ(bmp[54 + 4 * 255 + 1], 255);
    EXPECT_EQ(bmp[54 + 4 * 255 + 2], 255);
    const std::set<std::uint8_t> used(bmp.begin() + 1078, bmp.end());
    EXPECT_FALSE(used.contains(255));
    EXPECT_GT(used.size(), 200u);  // a photograph's gradients get most of the palette
    std::set<Rgb> colours;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) colours.insert(Shown(bmp, x, y));
    EXPECT_EQ(colours.size(), used.size());  // entries in use are distinct colours
    EXPECT_EQ(CheckPicture(bmp), "");
  }
}

// The same pixels give the same bytes on every machine: a fixed small input and the CRC-32
// of what it must become. The natural style gives the bytes pictures had before the tone
// curve came.
TEST(PictureTest, DeterministicBytes) {
  const auto px = Gradients(48, 40);
  const auto natural =
      MakePicture(48, 40, px, 3, {.style = Style::kNatural, .focus = std::nullopt});
  const auto plain =
      MakePicture(48, 40, px, 3, {Fit::kPad, Dither::kNone, Style::kNatural, std::nullopt});
  const auto readable = MakePicture(48, 40, px, 3);
  EXPECT_EQ(crc32(0, natural.data(), natural.size()), 0xb1be4475u);
  EXPECT_EQ(crc32(0, plain.data(), plain.size()), 0x1b176b37u);
  EXPECT_EQ(crc32(0, readable.data(), readable.size()), 0x0e64722fu);
  EXPECT_EQ(MakePicture(48, 40, px, 3), readable);
}

// A sunny sky of gradients: white text fails 3:1 over most of it as it is, and over less than
// a twentieth of it after the tone curve, with or without dither; a picture dark enough
// already keeps its bytes; a flat colour keeps its hue.
TEST(PictureTest, ReadableStyleMakesWhiteTextStandOut) {
  auto bright = Gradients(160, 120);
  for (std::uint8_t& v : bright) v = static_cast<std::uint8_t>(128 + v / 2);
  for (const Dither dither : {Dither::kDiffusion, Dither::kNone}) {
    const auto natural = MakePicture(
        160, 120, bright, 3, {.dither = dither, .style = Style::kNatural, .focus = std::nullopt});
    const auto readable =
        MakePicture(160, 120, bright, 3, {.dither = dither, .focus = std::nullopt});
    EXPECT_GT(LowContrastShare(natural), 0.9);
    EXPECT_LT(LowContrastShare(readable), 0.05);
  }
  auto dark = Gradients(160, 120);
  for (std::uint8_t& v : dark) v = static_cast<std::uint8_t>(v / 3);
  EXPECT_EQ(MakePicture(160, 120, dark, 3),
            MakePicture(160, 120, dark, 3, {.style = Style::kNatural, .focus = std::nullopt}));

  const std::vector<std::uint8_t> peach = {255, 200, 150};
  const Rgb toned = Shown(MakePicture(1, 1, peach, 3), 0, 0);
  EXPECT_LT(toned[0], 63);
  // In linear light the components keep their ratios (to a DAC level's rounding).
  auto linear = [](double level) { return std::pow((level / 63 + 0.055) / 1.055, 2.4); };
  const double r = linear(toned[0]);
  EXPECT_NEAR(linear(toned[1]) / r, std::pow((200 / 255.0 + 0.055) / 1.055, 2.4), 0.04);
  EXPECT_NEAR(linear(toned[2]) / r, std::pow((150 / 255.0 + 0.055) / 1.055, 2.4), 0.04);
}

TEST(PictureTest, LowContrastShareCountsPixelsTooBrightForWhiteText) {
  // Grey 36 of 63 is the brightest level white text keeps 3:1 on (luminance 0.286; 37 is 0.304).
  for (const auto& [grey, share] : {std::pair{36, 0.0}, std::pair{37, 1.0}}) {
    const auto v = static_cast<std::uint8_t>((grey * 255 + 31) / 63);
    const std::vector<std::uint8_t> px = {v, v, v};
    const auto bmp = MakePicture(1, 1, px, 3, {.style = Style::kNatural, .focus = std::nullopt});
    ASSERT_EQ(Shown(bmp, 0, 0), (Rgb{std::uint8_t(grey), std::uint8_t(grey), std::uint8_t(grey)}));
    EXPECT_EQ(LowContrastShare(bmp), share) << grey;
  }
  EXPECT_EQ(LowContrastShare(std::vector<std::uint8_t>(100)), 1);
}

TEST(PictureTest, CropAndPadGeometry) {
  constexpr Rgb kRed = {63, 0, 0}, kGreen = {0, 63, 0}, kBlue = {0, 0, 63}, kYellow = {63, 63, 0},
                kGrey = {32, 32, 32}, kBlack = {0, 0, 0};
  const struct {
    int w, h;
    Fit fit;
    std::vector<std::pair<std::array<int, 2>, Rgb>> expect;  // screen point and its colour
    std::optional<Focus> focus = std::nullopt;
  } cases[] = {
      // 4:3 fills the screen exactly: every corner square is in its corner.
      {400,
       300,
       Fit::kCrop,
       {{{2, 2}, kRed},
        {{317, 2}, kGreen},
        {{2, 197}, kBlue},
        {{317, 197}, kYellow},
        {{160, 100}, kGrey}}},
      {400, 300, Fit::kPad, {{{2, 2}, kRed}, {{317, 197}, kYellow}}},
      // 8:3: the crop keeps the middle half across, so the corner squares are gone ...
      {800, 300, Fit::kCrop, {{{2, 2}, kGrey}, {{317, 197}, kGrey}, {{160, 10}, kGrey}}},
      // ... and the pad shows it all in rows 50-149, black above and below.
      {800,
       300,
       Fit::kPad,
       {{{2, 52}, kRed},
        {{317, 52}, kGreen},
        {{2, 147}, kBlue},
        {{317, 147}, kYellow},
        {{160, 48}, kBlack},
        {{160, 151}, kBlack},
        {{160, 100}, kGrey}}},
      // 3:8 upright: the crop keeps the middle rows; the pad the middle 90 columns.
      {300, 800, Fit::kCrop, {{{2, 2}, kGrey}, {{317, 197}, kGrey}}},
      {300,
       800,
       Fit::kPad,
       {{{117, 2}, kRed},
        {{202, 2}, kGreen},
        {{117, 197}, kBlue},
        {{202, 197}, kYellow},
        {{113, 100}, kBlack},
        {{206, 100}, kBlack}}},
      // A focus at an edge keeps that edge; one past the middle as far as the photo goes.
      {800, 300, Fit::kCrop, {{{2, 2}, kRed}, {{2, 197}, kBlue}, {{317, 2}, kGrey}}, Focus{0, 0.5}},
      {800, 300, Fit::kCrop, {{{317, 2}, kGreen}, {{317, 197}, kYellow}}, Focus{0.9, 0.1}},
      {300, 800, Fit::kCrop, {{{2, 197}, kBlue}, {{317, 197}, kYellow}}, Focus{0.5, 1}},
      {300, 800, Fit::kPad, {{{117, 2}, kRed}, {{202, 197}, kYellow}}, Focus{0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << (c.fit == Fit::kPad ? " pad" : " crop") << " focus "
                 << (c.focus ? c.focus->x : -1) << "," << (c.focus ? c.focus->y : -1));
    const auto bmp = MakePicture(c.w, c.h, TestCard(c.w, c.h), 3,
                                 {c.fit, Dither::kNone, Style::kNatural, c.focus});
    for (const auto& [point, colour] : c.expect) {
      const Rgb shown = Shown(bmp, point[0], point[1]);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(shown[k], colour[k], 1) << "at " << point[0] << "," << point[1];
    }
  }
}

// An upright photo of a person, as a phone takes it (9:16): a face of skin colour in rows 20-40 %
// of the height, grey around. The default crop keeps the face whole; the centre would cut it.
TEST(PictureTest, UprightPhotoKeepsItsUpperPart) {
  constexpr int kW = 450, kH = 800;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 3, 90);
  auto face = [](int x, int y) {
    const double dx = (x - kW / 2.0) / 110, dy = (y - 0.3 * kH) / 80;
    return dx * dx + dy * dy <= 1;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (face(x, y))
        std::copy_n(std::array<std::uint8_t, 3>{200, 140, 110}.data(), 3, &px[(y * kW + x) * 3]);
  auto skin = [](const std::vector<std::uint8_t>& bmp, int y) {
    return Shown(bmp, 160, y)[0] > 40;
  };
  const auto kept = MakePicture(
      kW, kH, px, 3, {.dither = Dither::kNone, .style = Style::kNatural, .focus = std::nullopt});
  // The crop shows source rows 98-435 of the 800, the face rows 160-320 on screen rows 37-131.
  for (const int y : {40, 80, 128}) EXPECT_TRUE(skin(kept, y)) << y;
  for (const int y : {0, 30, 140, 199}) EXPECT_FALSE(skin(kept, y)) << y;
  const auto centred = MakePicture(
      kW, kH, px, 3, {.dither = Dither::kNone, .style = Style::kNatural, .focus = Focus{}});
  EXPECT_TRUE(skin(centred, 0));  // the centre crop starts at row 231: the head is cut off
  EXPECT_EQ(DefaultFocus(kW, kH).y, 1.0 / 3);
  EXPECT_EQ(DefaultFocus(kH, kW).y, 0.5);
  EXPECT_EQ(DefaultFocus(kW, kW).y, 0.5);
}

TEST(PictureTest, OnePixelAndRgbaSources) {
  const std::vector<std::uint8_t> orange = {255, 128, 0};
  const auto bmp = MakePicture(1, 1, orange, 3, {.style = Style::kNatural, .focus = std::nullopt});
  const std::set<std::uint8_t> used(bmp.begin() + 1078, bmp.end());
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(Shown(bmp, 0, 0), (Rgb{63, 32, 0}));
  // Alpha lays the pixel over black: half-transparent white is mid grey.
  const auto grey = MakePicture(1, 1, std::vector<std::uint8_t>{255, 255, 255, 128}, 4,
                                {.style = Style::kNatural, .focus = std::nullopt});
  EXPECT_EQ(Shown(grey, 160, 100), (Rgb{32, 32, 32}));
}

TEST(PictureTest, RowsInAnyOrderGiveTheSameBytes) {
  const auto px = Gradients(90, 70);
  PictureMaker maker(90, 70);
  for (int y = 69; y >= 0; --y) maker.AddRow(y, std::span(px).subspan(y * 270, 270), 3);
  EXPECT_EQ(maker.Finish(), MakePicture(90, 70, px, 3));
}

TEST(PictureTest, SizeLimits) {
  EXPECT_EQ(CheckPictureSize(1, 1), "");
  EXPECT_EQ(CheckPictureSize(10'000, 10'000), "");
  EXPECT_EQ(CheckPictureSize(0, 5), "the picture has no pixels");
  EXPECT_EQ(CheckPictureSize(70'000, 10),
            "70000x10 pixels is too large (at most 65535 a side and 200 megapixels)");
  EXPECT_NE(CheckPictureSize(20'000, 20'000), "");
}

TEST(PictureTest, CheckPictureRefusesOtherLayouts) {
  const auto builtin = data::Picture();
  std::vector<std::uint8_t> good(builtin.begin(), builtin.end());
  EXPECT_EQ(CheckPicture(good), "");
  auto short_one = good;
  short_one.pop_back();
  EXPECT_EQ(CheckPicture(short_one), "the picture is 65077 bytes, not 65078");
  auto wide = good;
  wide[18] = 0x80;
  EXPECT_EQ(CheckPicture(wide),
            "the picture's header is not that of a 320x200 BMP with 256 colours");
  auto grey = good;
  grey[54 + 4 * 255 + 1] = 200;
  EXPECT_EQ(CheckPicture(grey), "the picture's entry 255 is not white");
}

}  // namespace
}  // namespace greeting
