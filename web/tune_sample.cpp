// What the maker's play buttons call: the first seconds of a tune, played from its start by the
// intro's own player on the emulated PC and rendered by the same chip and renderer as the
// greeting's sound, so a tune sounds here as it will in the greeting.
#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "data/builtin.h"
#include "hosts/chip_renderer.h"
#include "music/loader.h"
#include "music/player.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "platform/platform.h"

namespace {

constexpr int kLongestSample = 30;  // seconds

class Samples final : public pc::SampleSink {
 public:
  std::vector<std::int16_t> taken;
  bool Take(const std::int16_t* samples, std::size_t count) override {
    taken.insert(taken.end(), samples, samples + count);
    return true;
  }
};

// A PC whose only output is its chip.
class ChipOnly final : public pc::Host {
 public:
  explicit ChipOnly(pc::ChipRenderer& chip) : chip_(chip) {}
  void OplWrite(const pc::Instant& when, std::uint64_t, std::uint8_t reg,
                std::uint8_t value) override {
    chip_.Write(when, reg, value);
  }

 private:
  pc::ChipRenderer& chip_;
};

}  // namespace

extern "C" {

// The first `seconds` (1-30) of the module (size 0: the built-in tune) as the chip's 16-bit
// samples, *count of them; null, with *count 0, for a module the player refuses.
EMSCRIPTEN_KEEPALIVE const std::int16_t* vesna_tune_sample(const std::uint8_t* module, int size,
                                                           int seconds, int* count) {
  static Samples sound;
  sound.taken.clear();
  *count = 0;
  const std::span<const std::uint8_t> tune =
      size > 0 ? std::span<const std::uint8_t>(module, static_cast<std::size_t>(size))
               : data::Tune();
  pc::ChipRenderer chip(sound, 0);
  ChipOnly host(chip);
  pc::Machine machine(host);
  auto p = std::make_unique<platform::Platform>(machine);
  auto player = std::make_unique<music::Player>();
  p->player = player.get();
  if (seconds < 1 || seconds > kLongestSample || !music::MusicInit(*player, *p, tune))
    return nullptr;
  platform::TimerHook(*p);
  const std::uint64_t end = static_cast<std::uint64_t>(seconds) * pc::kDotClock;
  for (std::uint64_t tick = 1; pc::TickDueDot(tick) <= end; ++tick)
    machine.RunUntil(pc::TickDueDot(tick));
  platform::TimerUnhook(*p);
  chip.RenderUntil(pc::DotInstant(end).OplSample());
  *count = static_cast<int>(sound.taken.size());
  return sound.taken.data();
}

}  // extern "C"
