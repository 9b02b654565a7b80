// The browser's sound device: the chip is rendered on the main flow as the virtual clock passes,
// with the same ChipRenderer and StreamSynth as every recording, and the samples go to the page's
// AudioWorklet (web/sound.js), which plays them at the chip's rate and counts the times it ran
// dry.
#include <emscripten.h>

#include "hosts/main_flow_sound.h"

namespace pc {
namespace {

EM_JS(void, vesna_sound_start, (), { Module.vesna.startClock(); });
EM_JS(void, vesna_sound_samples, (const std::int16_t* samples, int count),
      { Module.vesna.sound(samples, count); });
EM_JS(void, vesna_sound_silence, (), { Module.vesna.silence(); });
EM_JS(double, vesna_sound_underruns, (), { return Module.vesna.underruns(); });

class BrowserSound : public MainFlowSound {
 public:
  using MainFlowSound::MainFlowSound;
  void StartClock(std::chrono::steady_clock::time_point) override { vesna_sound_start(); }

 private:
  void Play(const std::int16_t* samples, std::size_t count) override {
    vesna_sound_samples(samples, static_cast<int>(count));
  }
  void Quiet() override { vesna_sound_silence(); }
  std::uint64_t Underruns() override { return static_cast<std::uint64_t>(vesna_sound_underruns()); }
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(int volume_tenths, std::string&) {
  return std::make_unique<BrowserSound>(volume_tenths);
}

}  // namespace pc
