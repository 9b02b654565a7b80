// The browser's sound device: the chip is rendered on the main flow as the virtual clock passes,
// with the same ChipRenderer and StreamSynth as every recording, and the samples go to the page's
// AudioWorklet (web/sound.js), which plays them at 49,716 Hz and counts the times it ran dry.
#include <emscripten.h>

#include "pc/hosts/chip_renderer.h"
#include "pc/hosts/sound_device.h"

namespace pc {
namespace {

EM_JS(void, vesna_sound_start, (), { Module.vesna.startClock(); });
EM_JS(void, vesna_sound_samples, (const std::int16_t* samples, int count),
      { Module.vesna.sound(samples, count); });
EM_JS(void, vesna_sound_silence, (), { Module.vesna.silence(); });
EM_JS(double, vesna_sound_underruns, (), { return Module.vesna.underruns(); });

// Writes stamped up to this long before the clock's position may still come, from a tick that
// waited for interrupts to be enabled: rendering keeps that far behind (5 ms).
constexpr std::uint64_t kBehind = kDotClock / 200;

class BrowserSound : public SoundDevice, public SampleSink {
 public:
  // The renderer applies the volume, as it does for a recording.
  explicit BrowserSound(int volume_tenths)
      : SoundDevice(volume_tenths), renderer_(*this, volume_tenths) {}
  void StartClock(std::chrono::steady_clock::time_point) override { vesna_sound_start(); }
  void Push(const Instant& when, std::uint8_t reg, std::uint8_t value) override {
    if (!silenced_) renderer_.Write(when, reg, value);
  }
  void Silence() override {
    silenced_ = true;
    vesna_sound_silence();
  }
  void Reached(std::uint64_t dot) override {
    if (silenced_ || dot < kBehind) return;
    renderer_.RenderUntil(DotInstant(dot - kBehind).OplSample());
    const auto underruns = static_cast<std::uint64_t>(vesna_sound_underruns());
    while (late_callbacks() < underruns) CountLateCallback();
  }

 private:
  bool Take(const std::int16_t* samples, std::size_t count) override {
    vesna_sound_samples(samples, static_cast<int>(count));
    return true;
  }

  ChipRenderer renderer_;
  bool silenced_ = false;
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSoundDevice(int volume_tenths, std::string&) {
  return std::make_unique<BrowserSound>(volume_tenths);
}

}  // namespace pc
