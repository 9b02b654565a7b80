// Records the sound of a run: the chip rendered straight into a WAV file, and the register
// writes into a VGM file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hosts/chip_renderer.h"
#include "hosts/record/rate_converter.h"
#include "hosts/record/vgm_writer.h"
#include "hosts/record/wav_writer.h"
#include "pc/clock.h"

namespace pc {

class SoundRecorder : public SampleSink {
 public:
  // Either path may be empty; the VGM file carries `tags`, the WAV file is recorded at
  // `volume_tenths` of a decibel and `wav_rate` samples a second (0: the chip's). False, with
  // a message naming the file, if one cannot be opened.
  bool Open(const std::string& wav_path, std::uint32_t wav_rate, const std::string& vgm_path,
            const Gd3Tags& tags, int volume_tenths, std::string& error);
  std::string ClippingReport() const { return renderer_ ? renderer_->ClippingReport() : ""; }
  // `tick` as the host is told it: the PIT tick that made the write, 0 outside one.
  void Write(const Instant& when, std::uint64_t tick, std::uint8_t reg, std::uint8_t value);
  // The VGM file loops from tick `from`: its first write starts the repeat. It ends at tick `to`
  // (whose instant the loop's last tick runs up to), or with `to` 0 where the music stops (the
  // first write outside a tick after the loop point); writes after that are left out, so the
  // chip's reset at the end is not part of the loop.
  void LoopVgm(std::uint64_t from, std::uint64_t to);
  // The files open now, each by its path.
  std::vector<std::string> OpenFiles() const;
  // Whether a write to either file has failed.
  bool failed() const {
    return (renderer_ != nullptr && renderer_->failed()) ||
           (vgm_ != nullptr && !vgm_->error().empty());
  }
  // Renders up to `end` and completes both files.
  bool Close(const Instant& end, std::string& error);

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override;  // into the WAV file

  std::string wav_path_;
  std::string vgm_path_;
  std::unique_ptr<WavWriter> wav_;
  std::unique_ptr<RateConverter> converter_;  // for a WAV file at another rate than the chip's
  std::vector<std::int16_t> converted_;
  std::unique_ptr<ChipRenderer> renderer_;
  std::unique_ptr<VgmWriter> vgm_;
  std::uint64_t loop_from_ = 0;  // 0: no loop
  std::uint64_t loop_to_ = 0;
  bool loop_marked_ = false;
  bool vgm_ended_ = false;
  std::uint64_t vgm_end_ = 0;  // in VGM samples, once ended
};

}  // namespace pc
