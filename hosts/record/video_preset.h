// The sizes a video is made in, the same natively and in the page: each keeps the PC's pixels
// sharp at 4:3 and says how fast and how well it is encoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

struct VideoPreset {
  const char* name;
  int width;
  int height;
  int retraces_per_frame;  // 1: every retrace (70.086 fps); 2: every second one (35.04 fps)
  // Natively: x264's constant quality, or 0 when the bitrate follows from the run's length.
  int crf;
  // The page's encoders take a bitrate: this one, or for a 0 the one from the length.
  std::uint32_t video_bits_per_second;
  std::uint32_t audio_bits_per_second;
};

// The preset of this name, or nullptr.
const VideoPreset* FindVideoPreset(std::string_view name);
// "message, hd or exact", for messages.
std::string VideoPresetNames();
// The video bitrate for a run of `seconds`: the preset's own, or for one sized for messengers
// the most that keeps the whole file under kMessageBytes.
std::uint32_t VideoBitrate(const VideoPreset& preset, double seconds);

// What messengers and mail take: 16 MB, of which the encoders are given a little less, since
// neither meets a bitrate exactly.
inline constexpr std::uint64_t kMessageBytes = 16'000'000;
// Below this the letters break up: a greeting that would need less is too long for a message.
inline constexpr std::uint32_t kLeastMessageBitrate = 200'000;

// Whether the preset's bitrate follows from the run's length (the one for messages).
inline bool SizedForMessages(const VideoPreset& preset) {
  return preset.crf == 0 && preset.video_bits_per_second == 0;
}

}  // namespace pc
