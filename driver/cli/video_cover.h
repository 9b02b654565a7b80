// The first frame of a video: the greeting's picture as the intro shows it fully faded in.
#pragma once

#include <cstdint>
#include <span>

#include "hosts/record/video_recorder.h"

namespace driver {

// From the intro's 320x200 BMP; no cover for a picture of another size.
pc::VideoCover VideoCover(std::span<const std::uint8_t> bmp);

}  // namespace driver
