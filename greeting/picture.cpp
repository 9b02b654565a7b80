#include "greeting/picture.h"

#include <algorithm>

#include "greeting/picture_contrast.h"
#include "greeting/quantiser.h"
#include "greeting/resampler.h"

namespace greeting {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr std::size_t kPaletteOffset = 54;
constexpr std::size_t kPixelOffset = 1078;
constexpr std::size_t kTextEntry = 255;
constexpr std::size_t kPictureColours = 255;  // entries 0-254; 255 is the text's
constexpr Level kBlack = {0, 0, 0};

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

// The header fields ShowPicture's layout fixes; everything else stays 0.
std::vector<std::uint8_t> EmptyBmp() {
  std::vector<std::uint8_t> bmp(kPictureBytes, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  Put32(bmp, 2, kPictureBytes);
  Put32(bmp, 10, kPixelOffset);
  Put32(bmp, 14, 40);
  Put32(bmp, 18, kWidth);
  Put32(bmp, 22, kHeight);
  Put16(bmp, 26, 1);
  Put16(bmp, 28, 8);
  Put32(bmp, 34, kWidth * kHeight);
  return bmp;
}

// A 6-bit level stored so that the reader's >> 2 gives it back and 63 is stored as 255.
std::uint8_t Stored(std::uint8_t level) {
  return static_cast<std::uint8_t>(level * 4 + (level >> 4));
}

void PutPalette(std::vector<std::uint8_t>& bmp, std::span<const Level> palette) {
  for (std::size_t i = 0; i < palette.size(); ++i) {
    std::uint8_t* entry = &bmp[kPaletteOffset + 4 * i];
    entry[0] = Stored(palette[i][2]);
    entry[1] = Stored(palette[i][1]);
    entry[2] = Stored(palette[i][0]);
  }
  std::uint8_t* white = &bmp[kPaletteOffset + 4 * kTextEntry];
  white[0] = white[1] = white[2] = 255;
}

}  // namespace

std::string CheckPictureSize(std::uint64_t width, std::uint64_t height) {
  if (width == 0 || height == 0) return "the picture has no pixels";
  if (width > kMaxSide || height > kMaxSide || width * height > kMaxPixels) {
    return std::to_string(width) + "x" + std::to_string(height) + " pixels is too large (at most " +
           std::to_string(kMaxSide) + " a side and " + std::to_string(kMaxPixels / 1'000'000) +
           " megapixels)";
  }
  return {};
}

Focus DefaultFocus(int width, int height) {
  // A third of the way down: for a phone's upright photo the crop then starts near the top.
  return height > width ? Focus{0.5, 1.0 / 3} : Focus{};
}

PictureMaker::PictureMaker(int width, int height, PictureOptions options, bool make)
    : options_(options),
      resampler_(std::make_unique<Resampler>(
          width, height, options.fit, options.focus.value_or(DefaultFocus(width, height)), make)) {}

PictureMaker::~PictureMaker() = default;

bool PictureMaker::Wants(int y) const {
  return resampler_->Wants(y);
}

void PictureMaker::AddRow(int y, std::span<const std::uint8_t> pixels, int channels) {
  resampler_->AddRow(y, pixels, channels);
}

bool PictureMaker::WantsColumn(int x) const {
  return resampler_->WantsColumn(x);
}

void PictureMaker::AddColumn(int x, std::span<const std::uint8_t> pixels, int channels) {
  resampler_->AddColumn(x, pixels, channels);
}

std::vector<std::uint8_t> PictureMaker::Finish() {
  const Rect& target = resampler_->target();
  std::vector<Colour> colours = resampler_->Result();
  if (options_.style == Style::kReadable) ToneForText(colours);
  const bool padded = target.width < kWidth || target.height < kHeight;
  std::vector<Level> palette = ChoosePalette(colours, kPictureColours - (padded ? 1 : 0));
  if (padded && (palette.empty() || palette[0] != kBlack)) palette.insert(palette.begin(), kBlack);
  const std::vector<std::uint8_t> indices =
      MapToPalette(colours, target.width, target.height, palette, options_.dither);

  std::vector<std::uint8_t> bmp = EmptyBmp();
  PutPalette(bmp, palette);
  // Rows are stored bottom-up; the bars are entry 0, black.
  for (int y = 0; y < target.height; ++y) {
    std::copy_n(&indices[static_cast<std::size_t>(y) * target.width], target.width,
                &bmp[kPixelOffset + static_cast<std::size_t>(kHeight - 1 - target.y - y) * kWidth +
                     target.x]);
  }
  return bmp;
}

std::vector<std::uint8_t> MakePicture(int width, int height, std::span<const std::uint8_t> pixels,
                                      int channels, PictureOptions options) {
  PictureMaker maker(width, height, options);
  const std::size_t row = static_cast<std::size_t>(width) * channels;
  for (int y = 0; y < height && (y + 1) * row <= pixels.size(); ++y)
    maker.AddRow(y, pixels.subspan(y * row, row), channels);
  return maker.Finish();
}

std::string CheckPicture(std::span<const std::uint8_t> bmp) {
  if (bmp.size() != kPictureBytes)
    return "the picture is " + std::to_string(bmp.size()) + " bytes, not " +
           std::to_string(kPictureBytes);
  const std::vector<std::uint8_t> layout = EmptyBmp();
  if (!std::equal(bmp.begin(), bmp.begin() + kPaletteOffset, layout.begin()))
    return "the picture's header is not that of a 320x200 BMP with 256 colours";
  const std::uint8_t* white = &bmp[kPaletteOffset + 4 * kTextEntry];
  if (white[0] != 255 || white[1] != 255 || white[2] != 255)
    return "the picture's entry 255 is not white";
  if (std::find(bmp.begin() + kPixelOffset, bmp.end(), kTextEntry) != bmp.end())
    return "the picture uses entry 255, which is the text's: the text would not show there";
  return {};
}

}  // namespace greeting
