#include "hosts/record/video_preset.h"

#include <algorithm>
#include <array>

namespace pc {
namespace {

// message: 800x600 is 2.5 x 3 of the PC's pixels, small enough to send. Every row of the PC is
// exactly 3 rows high, so the scroller's step of one row (every 4 retraces, every second frame
// here, as smooth as at the full rate) moves the letters by a whole 3 rows, a move an encoder
// predicts exactly; at a height of 720 (3.6 rows each) every step reshaped the letters and the
// page's encoder spent some 60 % more than the length allowed.
// hd: 1440x1080 at the PC's rate, for keeping. exact: every pixel a 5x6 block.
constexpr std::array<VideoPreset, 3> kPresets = {{
    {"message", 800, 600, 2, 0, 0, 96'000},
    {"hd", 1440, 1080, 1, 20, 8'000'000, 160'000},
    {"exact", 1600, 1200, 1, 18, 12'000'000, 192'000},
}};

// Of kMessageBytes, the share the streams' bitrates are sized for: the rest is the container's
// and the encoders' overshoot.
constexpr double kMessageShare = 0.88;
// Even a short run is not given more than this: more would not show.
constexpr std::uint32_t kMostMessageBitrate = 3'000'000;

}  // namespace

const VideoPreset* FindVideoPreset(std::string_view name) {
  for (const VideoPreset& p : kPresets)
    if (name == p.name) return &p;
  return nullptr;
}

std::string VideoPresetNames() {
  return "message, hd or exact";
}

std::uint32_t VideoBitrate(const VideoPreset& preset, double seconds) {
  if (preset.video_bits_per_second != 0) return preset.video_bits_per_second;
  const double budget = kMessageBytes * 8 * kMessageShare / std::max(seconds, 1.0);
  const double video = budget - preset.audio_bits_per_second;
  return static_cast<std::uint32_t>(
      std::clamp<double>(video, kLeastMessageBitrate, kMostMessageBitrate));
}

}  // namespace pc
