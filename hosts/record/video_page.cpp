// The page's video output: frames and sound go to the script that runs the program in a Worker
// (web/video/worker.js), which encodes them with the browser's own encoders and writes the file
// in the container they allow, whatever the name's extension.
// A frame waits while the encoder is busy, so the run goes as fast as the device encodes and no
// more frames are held than a few.
#include <emscripten.h>

#include "hosts/record/video_frame.h"
#include "hosts/record/video_output.h"

namespace pc {
namespace {

EM_ASYNC_JS(int, vesna_video_start,
            (int width, int height, int retraces_per_frame, double frames, double video_bits,
             double audio_bits),
            {
              const format = {
                width,
                height,
                retracesPerFrame : retraces_per_frame,
                frames,
                videoBits : video_bits,
                audioBits : audio_bits
              };
              return (await Module.vesna.videoStart(format)) ? 1 : 0;
            });
EM_ASYNC_JS(int, vesna_video_frame, (const std::uint8_t* yuv, int size),
            { return (await Module.vesna.videoFrame(yuv, size)) ? 1 : 0; });
EM_JS(int, vesna_video_sound, (const std::int16_t* samples, int count),
      { return Module.vesna.videoSound(samples, count) ? 1 : 0; });
EM_ASYNC_JS(int, vesna_video_end, (), { return (await Module.vesna.videoEnd()) ? 1 : 0; });

class PageOutput : public VideoOutput {
 public:
  explicit PageOutput(const VideoPreset& p) : maker_(p.width, p.height) {}
  bool TakeFrame(std::span<const std::uint8_t, kScreenBytes> screen,
                 const std::array<std::uint8_t, 768>& dac) override {
    const auto yuv = maker_.Make(screen, dac);
    failed_ = failed_ || vesna_video_frame(yuv.data(), static_cast<int>(yuv.size())) == 0;
    return !failed_;
  }
  bool TakeSound(const std::int16_t* samples, std::size_t count) override {
    failed_ = failed_ || vesna_video_sound(samples, static_cast<int>(count)) == 0;
    return !failed_;
  }
  bool failed() const override { return failed_; }
  bool Close(std::string& error) override {
    if (vesna_video_end() != 0 && !failed_) return true;
    error = "the browser's encoders failed; the video is incomplete";
    return false;
  }

 private:
  VideoFrameMaker maker_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<VideoOutput> OpenVideoOutput(const VideoFormat& f, std::string& error) {
  const VideoPreset& p = *f.preset;
  if (vesna_video_start(p.width, p.height, p.retraces_per_frame, static_cast<double>(f.frames),
                        f.video_bits_per_second, p.audio_bits_per_second) == 0) {
    error = "this browser cannot encode a video";
    return nullptr;
  }
  return std::make_unique<PageOutput>(p);
}

}  // namespace pc
