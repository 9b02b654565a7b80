// A sound device that renders the chip on the main flow as the virtual clock passes, a little
// behind it, and plays the samples through an output of its own (the page's AudioWorklet). The
// device's gain is the one of this sound path: the renderer leaves the chip's samples as they
// are, and the device scales, counts and clips them as they leave.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "hosts/chip_renderer.h"
#include "hosts/sound_device.h"

namespace pc {

class MainFlowSound : public SoundDevice, private SampleSink {
 public:
  explicit MainFlowSound(int volume_tenths) : SoundDevice(volume_tenths), renderer_(*this, 0) {}

  void Push(const Instant& when, std::uint8_t reg, std::uint8_t value) override;
  void Silence() override;
  void Reached(std::uint64_t dot) override;

 protected:
  // The output: plays `count` samples after those before; falls silent; the times it ran dry.
  virtual void Play(const std::int16_t* samples, std::size_t count) = 0;
  virtual void Quiet() = 0;
  virtual std::uint64_t Underruns() = 0;

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override;

  ChipRenderer renderer_;
  bool silenced_ = false;
  std::array<std::int16_t, 4096> scaled_{};
};

}  // namespace pc
