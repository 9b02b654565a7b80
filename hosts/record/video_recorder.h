// Records a run as a video with its sound. The frames follow the virtual clock, one for each
// retrace (or each second one) whether or not the intro waited for it, so picture and sound stay
// together through scenes that compute for a while, and both tracks end at the same instant.
// The first frame is the cover, the still that messengers and file managers show; the sound
// is levelled to the loudness phones play at.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/chip_renderer.h"
#include "hosts/record/loudness.h"
#include "hosts/record/video_frame.h"
#include "hosts/record/video_output.h"
#include "pc/clock.h"
#include "pc/vga.h"

namespace pc {

class Machine;

// The first frame: a screen and the DAC it is shown with.
struct VideoCover {
  std::vector<std::uint8_t> screen;  // kScreenBytes, or empty for none
  std::array<std::uint8_t, 768> dac{};
  // Held for a second, in silence, before the run starts; else in place of the run's first
  // frame, which is black.
  bool held = false;
};

struct VideoSettings {
  std::string path;
  const VideoPreset* preset = nullptr;  // none: message
  int volume_tenths = 0;                // the listener's volume, on top of the levelling
  double levelling_db = 0;              // brings the run's sound to kVideoLoudness
  std::uint64_t retraces = 0;           // the run's length, for the bitrate and the progress
  VideoCover cover;
  std::uint32_t video_bits_per_second = 0;  // 0: the preset's, or from the length
};

class VideoRecorder : public SampleSink {
 public:
  // Starts the output (.mp4 or .webm). False with a message when it cannot start.
  bool Start(const VideoSettings& settings, std::string& error);
  void Write(const Instant& when, std::uint8_t reg, std::uint8_t value);
  // Takes the frame on screen now, at a retrace the intro waited for.
  void Frame(const Machine& m);
  // Whether the output has stopped taking the streams; the recording is then over.
  bool failed() const { return output_ == nullptr || output_->failed(); }
  // Ends both streams at `end`, rounded up to a whole frame, and completes the file. False with
  // a message if anything failed.
  bool Finish(const Instant& end, std::string& error);
  // What has been recorded: frames, the cover's included, and their length in dots.
  std::uint64_t frames() const { return cover_frames_ + frames_; }
  std::uint64_t dots() const { return frames() * FrameDots(); }
  const VideoPreset& preset() const { return *preset_; }
  std::uint32_t video_bits_per_second() const { return video_bits_per_second_; }

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override;
  // Makes the frames due before retrace `slot`, each showing the latest screen taken, and sends
  // them with their sound.
  void SendFramesBefore(std::uint64_t slot);
  void SendFrame();  // the oldest held back
  void SendHeldCover();
  std::uint64_t FrameDots() const { return kDotsPerFrame * preset_->retraces_per_frame; }

  const VideoPreset* preset_ = nullptr;
  std::uint32_t video_bits_per_second_ = 0;
  std::unique_ptr<VideoOutput> output_;
  std::unique_ptr<ChipRenderer> renderer_;
  std::unique_ptr<Leveller> leveller_;
  std::vector<std::int16_t> levelled_;
  VideoCover cover_;
  std::array<std::uint8_t, kScreenBytes> screen_{};  // the latest screen taken, black at first
  std::array<std::uint8_t, 768> dac_{};
  static constexpr std::uint64_t kHeldFrames = 3;
  struct HeldFrame {
    std::array<std::uint8_t, kScreenBytes> screen;
    std::array<std::uint8_t, 768> dac;
  };
  std::vector<HeldFrame> held_;  // not yet sent, by frame number
  std::uint64_t made_ = 0;
  std::uint64_t frames_ = 0;        // of the run, sent so far
  std::uint64_t cover_frames_ = 0;  // held before the run
};

// The run's sound measured ahead of the recording, for its levelling.
class LoudnessProbe : public SampleSink {
 public:
  LoudnessProbe() : renderer_(*this, 0), meter_(kOplRate) {}
  void Write(const Instant& when, std::uint8_t reg, std::uint8_t value) {
    renderer_.Write(when, reg, value);
  }
  // The integrated loudness of the sound up to `end`.
  double Integrated(const Instant& end);
  static constexpr double kOplRate = double(kOplClock) / double(kOplCyclesPerSample);

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override {
    meter_.Add(samples, count);
    return true;
  }

  ChipRenderer renderer_;
  LoudnessMeter meter_;
};

}  // namespace pc
