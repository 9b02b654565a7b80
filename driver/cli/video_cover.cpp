#include "driver/cli/video_cover.h"

#include <algorithm>
#include <memory>

#include "greeting/picture.h"
#include "platform/platform.h"
#include "scenes/scroller.h"

namespace driver {
namespace {

// The BMP's palette follows its 54-byte headers; its rows, bottom-up, its 1,024-byte palette.
constexpr std::size_t kPaletteOffset = 54;
constexpr std::size_t kPixelOffset = kPaletteOffset + 1024;

// The scroller's steps that bring the first line with words up to row 88, so about seven lines
// stand over the lower half of the picture and its upper half stays clear.
constexpr int kCoverSteps = 112;

// The start of the first line that draws anything: the empty lines a text opens with would
// leave the still without a word.
std::size_t FirstWords(std::span<const std::uint8_t> text) {
  std::size_t line = 0;
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    if (text[i] < ' ')
      line = i + 1;
    else if (text[i] != ' ')
      return line;
  }
  return 0;
}

void DrawWords(const IntroData& in_use, std::vector<std::uint8_t>& screen) {
  auto text_layer = std::make_unique<platform::Plane>();
  auto picture = std::make_unique<platform::Plane>();
  auto composite = std::make_unique<platform::Plane>();
  text_layer->fill(0);
  std::copy(screen.begin(), screen.end(), picture->begin());
  scenes::Scroller state;
  state.Text = in_use.greeting;
  state.Font = in_use.font;
  state.TextPointer = FirstWords(in_use.greeting);
  for (int step = 0; step < kCoverSteps; ++step)
    scenes::ScrollTextRow(*text_layer, state, state.Text, state.Font);
  scenes::CompositeText(*composite, *text_layer, *picture);
  std::copy_n(composite->begin(), screen.size(), screen.begin());
}

}  // namespace

pc::VideoCover VideoCover(const IntroData& in_use, CoverStyle style) {
  pc::VideoCover cover;
  const std::span<const std::uint8_t> bmp = in_use.picture;
  if (bmp.size() != greeting::kPictureBytes) return cover;
  platform::ConvertBmpPalette(bmp.data() + kPaletteOffset, cover.dac);
  cover.screen.resize(pc::kScreenBytes);
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    const std::uint8_t* row =
        bmp.data() + kPixelOffset + (pc::kScreenHeight - 1 - y) * pc::kScreenWidth;
    std::copy_n(row, pc::kScreenWidth, cover.screen.begin() + y * pc::kScreenWidth);
  }
  cover.held = style == CoverStyle::kWords;
  if (cover.held) DrawWords(in_use, cover.screen);
  return cover;
}

}  // namespace driver
