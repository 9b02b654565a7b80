// Renders the chip from stamped register writes as the virtual clock passes them, handing the
// samples to a sink as it goes. It uses the same StreamSynth as the sound device, so every
// recording hears what the speakers do.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/gain.h"
#include "pc/clock.h"
#include "pc/opl2/stream.h"

namespace pc {

class SampleSink {
 public:
  virtual ~SampleSink() = default;
  // False when the samples could not be taken; rendering then stops.
  virtual bool Take(const std::int16_t* samples, std::size_t count) = 0;
};

class ChipRenderer {
 public:
  // `volume_tenths`: the gain in tenths of a decibel (see Gain).
  ChipRenderer(SampleSink& sink, int volume_tenths) : sink_(sink), gain_(volume_tenths) {}
  void Write(const Instant& when, std::uint8_t reg, std::uint8_t value);
  // Renders every sample before `sample`.
  void RenderUntil(std::uint64_t sample);
  bool failed() const { return failed_; }
  // "" unless the volume drove samples past full scale.
  std::string ClippingReport() const { return gain_.ClippingReport(synth_->position()); }

 private:
  SampleSink& sink_;
  Gain gain_;
  std::unique_ptr<opl2::StreamSynth> synth_ = std::make_unique<opl2::StreamSynth>();
  std::vector<opl2::StampedWrite> pending_;  // writes the rendering has not reached yet
  bool failed_ = false;
  std::array<std::int16_t, 4096> buffer_{};
};

}  // namespace pc
