// A frame of the PC's screen as a video encoder takes it: scaled to the preset's size by
// nearest neighbour (every pixel a sharp block) and turned into 4:2:0 YUV, BT.709 at limited
// range, as players expect of an HD video. The same routine runs natively and in the page, so
// both make the same pixels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/vga.h"

namespace pc {

class VideoFrameMaker {
 public:
  // `width` and `height` even.
  VideoFrameMaker(int width, int height);
  std::size_t bytes() const { return frame_.size(); }
  // The Y plane, then Cb, then Cr, of the screen's pixels coloured by the 6-bit DAC.
  std::span<const std::uint8_t> Make(std::span<const std::uint8_t, kScreenBytes> screen,
                                     const std::array<std::uint8_t, 768>& dac);

 private:
  int width_;
  int height_;
  std::vector<int> source_x_;  // the screen column of each column of the frame
  std::vector<int> source_y_;  // the screen row of each row
  std::vector<std::uint8_t> frame_;
};

}  // namespace pc
