// Where a recorded video goes: natively into ffmpeg (video_ffmpeg.cpp), in the page into the
// browser's own encoders (video_page.cpp). Frames come as the PC's screen with its DAC, each
// output making them 4:2:0 YUV of the format's size (video_frame.h); the sound as 16-bit mono
// at the chip's rate; each in time order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "hosts/record/video_preset.h"
#include "pc/vga.h"

namespace pc {

struct VideoFormat {
  std::string path;  // .mp4 or .webm
  bool webm = false;
  const VideoPreset* preset = nullptr;
  std::uint64_t frames = 0;  // how many the run will have, for the page's progress
  std::uint32_t video_bits_per_second = 0;
};

class VideoOutput {
 public:
  virtual ~VideoOutput() = default;
  // False once the output has failed; the recording is then over.
  virtual bool TakeFrame(std::span<const std::uint8_t, kScreenBytes> screen,
                         const std::array<std::uint8_t, 768>& dac) = 0;
  virtual bool TakeSound(const std::int16_t* samples, std::size_t count) = 0;
  virtual bool failed() const = 0;
  // Ends both streams and completes the file. False with a message naming it if anything failed.
  virtual bool Close(std::string& error) = 0;
};

// Starts the output; nullptr with a message when it cannot.
std::unique_ptr<VideoOutput> OpenVideoOutput(const VideoFormat& format, std::string& error);

}  // namespace pc
